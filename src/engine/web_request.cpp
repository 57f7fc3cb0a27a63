/*
 * Carries requests over one libcurl multi handle, created by the first Send and kept across
 * resets. Send configures an easy handle and files it in a map that shares ownership of the
 * request's state. Poll, run by a frame system, then moves the transfers along: OnData collects
 * the answer, and Finish turns libcurl's result into ok or error and frees the handles. Abort, a
 * reset and dropping the last handle end a request early. All of this shares unguarded static
 * state, so it has to stay on one thread.
 */
#include "engine/web_request.h"

#include <map>

#include "engine/curl_library.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/web_request_result.h"

namespace Engine {

struct WebRequest::State : WebRequestResult {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Set by OnData so that Finish can name the size cap as the cause; libcurl itself reports just
    // a write error.
    bool tooLarge = false;
    // libcurl writes its detailed message here, so the buffer must live as long as the easy
    // handle. It stays empty when there is no detail.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    explicit State(WebRequestResult asked) : WebRequestResult(std::move(asked)) {}
    ~State() override { Release(); }
    void Release();
    void Finish(CURLcode code);
};

namespace {
struct Multi {
    CURLM* handle = nullptr;
    // Keyed by easy handle, because that is what libcurl's completion messages carry.
    std::map<CURL*, std::shared_ptr<WebRequest::State>> running;
    int systemId = 0;
};
Multi& M() {
    static Multi m;
    return m;
}

void AbortAll() {
    // The requests are moved out first, so the map is already empty while they are released.
    auto running = std::move(M().running);
    M().running.clear();
    for (auto& [easy, state] : running) {
        state->error = "aborted";
        state->done = true;
        state->Release();
    }
}

// Null when libcurl cannot be loaded.
CURLM* MultiHandle() {
    const CurlLibrary* curl = Curl();
    if (!curl) return nullptr;
    Multi& m = M();
    if (!m.handle) {
        m.handle = curl->multiInit();
        static const bool hooked = [] {
            Runtime::AddResetHook([] {
                AbortAll();
                if (M().systemId != 0) Runtime::RemoveSystem(M().systemId);
                M().systemId = 0;
            });
            return true;
        }();
        (void)hooked;
    }
    // A reset sets the id back to 0 but keeps the multi handle, so the next Send only has to
    // register polling again.
    if (m.systemId == 0)
        m.systemId = Runtime::AddSystem(FramePhase::Input, [] { WebRequest::Poll(); });
    return m.handle;
}

// Called by libcurl for each piece of the body. With a cap of 1000 and 900 bytes held, a piece of
// 100 is appended and a piece of 101 stops the transfer; the 900 stay in text.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<WebRequest::State*>(user);
    size_t bytes = size * count;
    if (state->text.size() + bytes > state->options.maxAnswerBytes) {
        state->tooLarge = true;
        return 0;  // stops the transfer
    }
    state->text.append(data, bytes);
    return bytes;
}

}  // namespace

// The easy handle leaves the multi handle before its cleanup, as libcurl requires, and the header
// list goes last because the easy handle refers to it. Both pointers are nulled, so calling this
// again is harmless.
void WebRequest::State::Release() {
    // Handles exist only once libcurl is loaded.
    if (easy) {
        if (M().handle) Curl()->multiRemoveHandle(M().handle, easy);
        Curl()->easyCleanup(easy);
        easy = nullptr;
    }
    if (headers) Curl()->slistFreeAll(headers);
    headers = nullptr;
}

// Reads the status first, since Release destroys the handle that knows it. The size cap is tested
// before the code because stopping in OnData also makes the code an error.
void WebRequest::State::Finish(CURLcode code) {
    Curl()->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (tooLarge) {
        error = "answer larger than " + std::to_string(options.maxAnswerBytes) + " bytes";
    } else if (code != CURLE_OK) {
        error = errorBuffer[0] ? errorBuffer : Curl()->easyStrerror(code);
    } else if (status >= 400) {
        error = "HTTP status " + std::to_string(status);
    } else {
        ok = true;
    }
    done = true;
    Release();
}

std::shared_ptr<WebRequest::State> WebRequest::NewState(WebRequestResult asked) {
    return std::make_shared<State>(std::move(asked));
}

void WebRequest::Send() {
    if (!m_state || m_state->started) return;
    State& s = *m_state;
    s.started = true;
    CURLM* multi = MultiHandle();
    // A request that cannot start still ends as done, so code waiting on IsDone goes on and finds
    // the error.
    if (!multi) {
        s.error = "web requests are off (" + CurlLibraryError() + ")";
        s.done = true;
        return;
    }
    const CurlLibrary& curl = *Curl();
    s.easy = curl.easyInit();
    if (!s.easy) {
        s.error = "cannot create a request";
        s.done = true;
        return;
    }
    curl.easySetopt(s.easy, CURLOPT_URL, s.url.c_str());
    curl.easySetopt(s.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(s.easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With maxRedirects at 0 a redirect is itself the answer: a 302 ends as ok, being below 400.
    curl.easySetopt(s.easy, CURLOPT_FOLLOWLOCATION, s.options.maxRedirects > 0 ? 1L : 0L);
    curl.easySetopt(s.easy, CURLOPT_MAXREDIRS, static_cast<long>(s.options.maxRedirects));
    curl.easySetopt(s.easy, CURLOPT_CONNECTTIMEOUT_MS, s.options.connectTimeoutMs);
    curl.easySetopt(s.easy, CURLOPT_TIMEOUT_MS, s.options.totalTimeoutMs);
    curl.easySetopt(s.easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easySetopt(s.easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl.easySetopt(s.easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(s.easy, CURLOPT_WRITEFUNCTION, &OnData);
    curl.easySetopt(s.easy, CURLOPT_WRITEDATA, &s);
    curl.easySetopt(s.easy, CURLOPT_ERRORBUFFER, s.errorBuffer);
    curl.easySetopt(s.easy, CURLOPT_USERAGENT, "WobbleDrop");
    if (s.method == "POST") {
        curl.easySetopt(s.easy, CURLOPT_POST, 1L);
        // libcurl keeps the pointer and does not copy the body, so the body must stay unchanged in
        // the state until the transfer ends. The explicit size lets it contain zero bytes.
        curl.easySetopt(s.easy, CURLOPT_POSTFIELDS, s.body.c_str());
        curl.easySetopt(s.easy, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(s.body.size()));
        const std::string header = "Content-Type: " + s.contentType;
        s.headers = curl.slistAppend(s.headers, header.c_str());
        curl.easySetopt(s.easy, CURLOPT_HTTPHEADER, s.headers);
    }
    curl.multiAddHandle(multi, s.easy);
    // This share keeps the state, and with it the buffers libcurl points to, alive until the
    // request ends. The transfer first moves at the next Poll.
    M().running[s.easy] = m_state;
}

void WebRequest::Abort() {
    if (!m_state || m_state->done) return;
    // Must come before Release, which nulls the key. A request that was not sent has no easy
    // handle and no entry.
    if (m_state->easy) M().running.erase(m_state->easy);
    m_state->Release();
    m_state->error = "aborted";
    m_state->done = true;
}

int WebRequest::Poll() {
    Multi& m = M();
    if (!m.handle || m.running.empty()) return 0;
    // A request nobody holds any more is aborted.
    for (auto it = m.running.begin(); it != m.running.end();) {
        // A count of 1 means that only the map still holds the request, so no one can read its
        // answer.
        if (it->second.use_count() == 1) {
            it->second->Release();
            it = m.running.erase(it);
        } else {
            ++it;
        }
    }
    int still = 0;
    const CurlLibrary& curl = *Curl();
    curl.multiPerform(m.handle, &still);
    int left = 0;
    while (CURLMsg* msg = curl.multiInfoRead(m.handle, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = m.running.find(msg->easy_handle);
        if (it == m.running.end()) continue;
        // Keeps the state alive past the erase. The result is passed to Finish by value, because
        // msg is no longer valid once Release removes the handle.
        std::shared_ptr<State> state = it->second;
        m.running.erase(it);
        state->Finish(msg->data.result);
    }
    return static_cast<int>(m.running.size());
}

int WebRequest::RunningCount() {
    return static_cast<int>(M().running.size());
}

const WebRequestResult* WebRequest::Result() const {
    return m_state.get();
}

}  // namespace Engine
