// WebRequest's request forms and its form encoding, the same over either transport;
// each transport only turns the asked-for parts into its own State (NewState).
#include <cstdio>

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

// Percent-encodes all but the unreserved characters (RFC 3986), as form fields need.
std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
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
        if (!out.empty()) out.push_back('&');
        out += Escape(name) + "=" + Escape(value);
    }
    return out;
}

}  // namespace Engine
