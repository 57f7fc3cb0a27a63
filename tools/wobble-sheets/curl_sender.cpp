/*
 * Performs one HTTP request on a fresh libcurl handle and returns either the body text or an error
 * message with empty text. Received blocks pass through Collect into a Sink on SendBlocking's
 * stack, which must outlive the transfer, as must the header list and the request body. Afterwards
 * the size flag, curl's result code and the HTTP status are checked in that order.
 */
#include "curl_sender.h"

#include <curl/curl.h>

#include <memory>

namespace WobbleSheets {

namespace {

constexpr std::size_t kMaxAnswerBytes = 32u * 1024 * 1024;
constexpr long kTimeoutSeconds = 60;

struct Sink {
    std::string text;
    bool tooLarge = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so text never grows past 33,554,432 bytes; an answer of exactly
    // that size still passes.
    if (sink->text.size() + bytes > kMaxAnswerBytes) {
        sink->tooLarge = true;
        return 0;  // ends the transfer
    }
    sink->text.append(data, bytes);
    return bytes;
}

}  // namespace

Tavo::Modules::SheetWebAnswer SendBlocking(const Tavo::Modules::SheetWebRequest& request) {
    Tavo::Modules::SheetWebAnswer answer;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {"cannot start a web request", ""};
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
    for (const auto& [name, value] : request.headers) {
        curl_slist* grown = curl_slist_append(headers.get(), (name + ": " + value).c_str());
        if (!grown) return {"cannot prepare the request headers", ""};
        (void)headers.release();
        // curl_slist_append returns the head of the list, which after the first header is the
        // pointer already held; releasing it first keeps reset from freeing the list just grown.
        headers.reset(grown);
    }
    Sink sink;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    if (request.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
        // libcurl reads the body through the caller's pointer, and the explicit size lets it
        // contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    const CURLcode result = curl_easy_perform(c);
    // Tested before result, because the stopped transfer also shows up there as a generic write
    // error.
    if (sink.tooLarge)
        return {"answer larger than " + std::to_string(kMaxAnswerBytes) + " bytes", ""};
    if (result != CURLE_OK) return {curl_easy_strerror(result), ""};
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) return {"HTTP " + std::to_string(status), ""};
    answer.text = std::move(sink.text);
    return answer;
}

}  // namespace WobbleSheets
