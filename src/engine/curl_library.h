#pragma once
// libcurl, opened on the first web request rather than at start (see
// shared_library.h): a run that sends nothing never loads it or the TLS, SSH,
// LDAP and Kerberos libraries behind it. Private to the desktop web requests.

#include <curl/curl.h>

#include <string>

namespace Engine {

// The functions of libcurl the web requests use (curl's own names, without the prefix).
struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiPerform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* left) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL* easy) = nullptr;
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    curl_slist* (*slistAppend)(curl_slist* list, const char* text) = nullptr;
    void (*slistFreeAll)(curl_slist* list) = nullptr;
};

// libcurl, opened and initialised on the first call. Null when it cannot be opened
// (said once in a warning that web requests are off, with the reason in
// CurlLibraryError()); every later call answers the same without trying again.
const CurlLibrary* Curl();
// Why Curl() answered null ("" while it has not, or has not been asked).
const std::string& CurlLibraryError();
// The file Curl() opens ("libcurl.so.4"); setting it forgets what was opened, so
// a test can run without the library.
void SetCurlLibraryFile(const std::string& file);

}  // namespace Engine
