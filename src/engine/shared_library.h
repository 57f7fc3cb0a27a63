#pragma once
// A shared library opened while the game runs rather than at process start: the
// web, notification and window libraries pull dozens of others behind them (TLS,
// Kerberos, D-Bus, sound servers...), whose pages and start-up work every run would
// pay even when it never sends a request or opens a window. A feature opens its
// library on first use and turns itself off, with a log line, when that fails.
//
//   std::string error;
//   auto lib = Engine::SharedLibrary::Open("libcurl.so.4", error);
//   if (lib && lib->Bind(curlInit, "curl_global_init", error)) ...

#include <memory>
#include <string>

namespace Engine {

class SharedLibrary {
public:
    // Opens `name` (a file name searched the usual way, or a path) with every
    // symbol bound now, so a missing one shows here rather than mid-frame. Null,
    // with `error` naming the library and why, when it cannot be opened.
    static std::unique_ptr<SharedLibrary> Open(const std::string& name, std::string& error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    const std::string& name() const { return m_name; }
    // The address of `symbol` (searched in this library and the ones it needs);
    // null, with `error` naming both, when there is none.
    void* Symbol(const char* symbol, std::string& error) const;
    // Sets `out` to the function `symbol`; false (see Symbol) when it is missing.
    template <class Function>
    bool Bind(Function*& out, const char* symbol, std::string& error) const {
        out = reinterpret_cast<Function*>(Symbol(symbol, error));
        return out != nullptr;
    }

private:
    SharedLibrary(void* handle, std::string name) : m_handle(handle), m_name(std::move(name)) {}
    void* m_handle;
    std::string m_name;
};

}  // namespace Engine
