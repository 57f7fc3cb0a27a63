#include "engine/shared_library.h"

#include <dlfcn.h>

namespace Engine {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& name, std::string& error) {
    // Local: the library's symbols stay out of the search of every later lookup.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load " + name + (why ? std::string(": ") + why : std::string());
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
