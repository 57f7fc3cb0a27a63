// WebRequest's request forms and its form encoding, the same over either transport;
// each transport only turns the asked-for parts into its own State (NewState).
#include <utility>

#include "engine/web_request_result.h"

namespace Engine {

namespace {
WebRequestResult Asked(const std::string& url, const char* method, WebRequestOptions options,
                       std::string body = {}, const char* contentType = "") {
    WebRequestResult asked;
    asked.url = url;
    asked.method = method;
    asked.options = options;
    asked.body = std::move(body);
    asked.contentType = contentType;
    return asked;
}

// Percent-encodes every byte but letters, digits and "-._~", as curl_easy_escape
// does; our own, so that the browser encodes as the desktop does and building a
// form never loads libcurl.
void AppendEscaped(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}
}  // namespace

WebRequest WebRequest::Get(const std::string& url, Options options) {
    return WebRequest(NewState(Asked(url, "GET", options)));
}

WebRequest WebRequest::PostForm(const std::string& url, const Fields& fields, Options options) {
    return WebRequest(NewState(
        Asked(url, "POST", options, EncodeForm(fields), "application/x-www-form-urlencoded")));
}

WebRequest WebRequest::PostJson(const std::string& url, std::string json, Options options) {
    return WebRequest(NewState(Asked(url, "POST", options, std::move(json), "application/json")));
}

std::string WebRequest::EncodeForm(const Fields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        AppendEscaped(out, name);
        out += '=';
        AppendEscaped(out, value);
    }
    return out;
}

}  // namespace Engine
