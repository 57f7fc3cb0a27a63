#pragma once
// WebRequest: HTTP(S) requests that never block the frame. Requests run on one
// libcurl multi handle that the frame loop polls once per frame (Input phase), on
// the main thread; answers are read from the request handle once IsDone.
//
//   auto req = Engine::WebRequest::Get("https://host/path");
//   req.Send();
//   co_await Engine::WaitUntil([&] { return req.IsDone(); });
//   if (req.Succeeded()) use(req.Text());
//
// Forms: Get, PostForm (application/x-www-form-urlencoded, fields in order) and
// PostJson (application/json). Every request has a connect timeout, a total
// timeout, a cap on the answer's size and a limit on redirects (only to http and
// https); HTTPS peers and host names are always verified. A request that fails in
// any of these ways ends with Succeeded() false and a readable Error(). An HTTP
// status of 400 or above is a failure too (the body is still kept in Text()).
//
// The handle is cheap to copy; copies share one request. Dropping every handle of a
// running request aborts it. Runtime::Reset aborts everything.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

struct WebRequestResult;

// Limits of one request.
struct WebRequestOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxAnswerBytes = 1 << 20;
    int maxRedirects = 3;
};

class WebRequest {
public:
    using Options = WebRequestOptions;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static WebRequest Get(const std::string& url, Options options = Options());
    static WebRequest PostForm(const std::string& url, const Fields& fields,
                               Options options = Options());
    static WebRequest PostJson(const std::string& url, std::string json,
                               Options options = Options());

    WebRequest() = default;
    // Starts the request (once; later calls do nothing).
    void Send();
    // Stops a running request; it ends as failed with the error "aborted".
    void Abort();

    bool IsDone() const;
    bool Succeeded() const;
    long StatusCode() const;
    const std::string& Text() const;
    const std::string& Error() const;
    const std::string& Url() const;

    // The form text of fields ("a=1&b=x%20y"); exposed for tests.
    static std::string EncodeForm(const Fields& fields);
    // Polls the running requests (the frame loop does this; tools without a frame
    // loop may call it in their own loop). Returns how many are still running.
    static int Poll();
    static int RunningCount();

    struct State;

private:
    explicit WebRequest(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    // The transport's State for a request asked as given (not sent yet).
    static std::shared_ptr<State> NewState(WebRequestResult asked);
    // The request's asked-for and answered parts (null for an empty handle); each
    // transport's State is one.
    const WebRequestResult* Result() const;
    std::shared_ptr<State> m_state;
};

}  // namespace Engine
