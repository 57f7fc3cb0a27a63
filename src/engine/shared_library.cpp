#include "engine/shared_library.h"

#include <dlfcn.h>

namespace Engine {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& name, std::string& error) {
    // Local: the library's symbols stay out of the search of every later lookup.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* said = dlerror();
        std::string why = said ? said : "";
        // The loader's text usually names the file first already.
        if (why.rfind(name + ": ", 0) == 0) why.erase(0, name.size() + 2);
        error = "cannot load " + name + (why.empty() ? "" : ": " + why);
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, name));
}

SharedLibrary::~SharedLibrary() {
    dlclose(m_handle);
}

void* SharedLibrary::Symbol(const char* symbol, std::string& error) const {
    dlerror();
    void* address = dlsym(m_handle, symbol);
    if (!address) error = m_name + " has no " + symbol;
    return address;
}

}  // namespace Engine
