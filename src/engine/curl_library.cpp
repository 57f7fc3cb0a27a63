/*
 * Opens libcurl at run time and hands out a table of its functions. The state sits in one Loaded
 * record: the first Curl() call opens the file, binds the symbols and runs curl_global_init, and
 * later calls only read the stored outcome. Choosing another file resets the record, so the next
 * Curl() tries again.
 */
#include "engine/curl_library.h"

#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/shared_library.h"

namespace Engine {

namespace {
struct Loaded {
    std::string file = "libcurl.so.4";
    bool tried = false;
    std::unique_ptr<SharedLibrary> library;
    CurlLibrary functions;
    std::string error;
};
// Never destroyed: requests held by other statics may be released after it.
Loaded& L() {
    static Loaded* loaded = new Loaded;
    return *loaded;
}

// Stops at the first symbol that does not bind, which can leave the table half filled. Curl() then
// drops the library and answers null, so callers do not receive that table.
bool BindAll(const SharedLibrary& lib, CurlLibrary& f, std::string& error) {
    return lib.Bind(f.globalInit, "curl_global_init", error) &&
           lib.Bind(f.multiInit, "curl_multi_init", error) &&
           lib.Bind(f.multiAddHandle, "curl_multi_add_handle", error) &&
           lib.Bind(f.multiRemoveHandle, "curl_multi_remove_handle", error) &&
           lib.Bind(f.multiPerform, "curl_multi_perform", error) &&
           lib.Bind(f.multiInfoRead, "curl_multi_info_read", error) &&
           lib.Bind(f.easyInit, "curl_easy_init", error) &&
           lib.Bind(f.easyCleanup, "curl_easy_cleanup", error) &&
           lib.Bind(f.easySetopt, "curl_easy_setopt", error) &&
           lib.Bind(f.easyGetinfo, "curl_easy_getinfo", error) &&
           lib.Bind(f.easyStrerror, "curl_easy_strerror", error) &&
           lib.Bind(f.slistAppend, "curl_slist_append", error) &&
           lib.Bind(f.slistFreeAll, "curl_slist_free_all", error);
}
}  // namespace

const CurlLibrary* Curl() {
    Loaded& l = L();
    if (!l.tried) {
        l.tried = true;
        l.library = SharedLibrary::Open(l.file, l.error);
        if (l.library && !BindAll(*l.library, l.functions, l.error)) l.library.reset();
        if (l.library && l.functions.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            l.error = l.file + " did not start";
            l.library.reset();
        }
        if (!l.library) Debug::LogWarning("Web requests are off: " + l.error);
    }
    return l.library ? &l.functions : nullptr;
}

const std::string& CurlLibraryError() {
    return L().error;
}

void SetCurlLibraryFile(const std::string& file) {
    // The library stays open: handles made with it may still be alive.
    static std::vector<std::unique_ptr<SharedLibrary>> kept;
    Loaded& l = L();
    if (l.library) kept.push_back(std::move(l.library));
    // The library has to be moved out first, or this assignment would close it. The table is
    // cleared in place: a pointer from an earlier Curl() now sees null functions until a later
    // call binds them again.
    l = Loaded{};
    l.file = file;
}

}  // namespace Engine
