#include "engine/shared_library.h"

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace Engine {

namespace {
// Why the ELF file at `path` is cut off (shorter than its own headers say); empty
// when it is whole or not an ELF file of this machine (the loader then says what is
// wrong). The loader maps a cut-off library and the process dies of a bus error on
// its first read past the end, so this is checked before.
std::string WhyCutOff(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const auto size = static_cast<std::uint64_t>(in.tellg());
    Elf64_Ehdr header{};
    in.seekg(0);
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    if (in.gcount() < SELFMAG ||
        std::char_traits<char>::compare(reinterpret_cast<const char*>(header.e_ident), ELFMAG,
                                        SELFMAG) != 0)
        return {};
    if (in.gcount() < static_cast<std::streamsize>(sizeof header))
        return "it is cut off inside its ELF header";
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr))
        return {};
    std::uint64_t needed = header.e_phoff + std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (header.e_shoff)
        needed = std::max(needed, header.e_shoff + std::uint64_t{header.e_shnum} *
                                                       std::uint64_t{header.e_shentsize});
    if (needed <= size) {
        std::vector<Elf64_Phdr> segments(header.e_phnum);
        in.seekg(static_cast<std::streamoff>(header.e_phoff));
        if (!in.read(reinterpret_cast<char*>(segments.data()),
                     static_cast<std::streamsize>(segments.size() * sizeof(Elf64_Phdr))))
            return "it is cut off inside its program headers";
        for (const Elf64_Phdr& segment : segments)
            if (segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC)
                needed = std::max(needed, segment.p_offset + segment.p_filesz);
    }
    if (needed <= size) return {};
    return "it is cut off (" + std::to_string(size) + " bytes of " + std::to_string(needed) + ")";
}
}  // namespace

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& name, std::string& error) {
    if (name.find('/') != std::string::npos) {
        if (std::string why = WhyCutOff(name); !why.empty()) {
            error = "cannot load " + name + ": " + why;
            return nullptr;
        }
    }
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
