#pragma once
// Private to the two WebRequest transports (libcurl on the desktop, the browser's
// fetch in a page): what a request was asked and how it ended. Each transport's
// WebRequest::State derives from it and adds its own handles, so the accessors
// (web_request_result.cpp) and the request forms (web_request_forms.cpp) are one
// piece for both.

#include <string>

#include "engine/web_request.h"

namespace Engine {

struct WebRequestResult {
    // What was asked.
    std::string url;
    std::string method = "GET";
    std::string body;
    std::string contentType;  // the header's value ("application/json"), empty for none
    WebRequestOptions options;
    // How it ended.
    bool started = false;
    bool done = false;
    bool ok = false;
    long status = 0;
    std::string text;
    std::string error;

    WebRequestResult() = default;
    WebRequestResult(const WebRequestResult&) = default;
    WebRequestResult(WebRequestResult&&) = default;
    WebRequestResult& operator=(const WebRequestResult&) = default;
    WebRequestResult& operator=(WebRequestResult&&) = default;
    virtual ~WebRequestResult() = default;
};

}  // namespace Engine
