// WebRequest in a browser page: the browser's fetch carries the request (same
// timeouts and answer cap; the browser itself verifies HTTPS and follows
// redirects). Answers arrive between frames on the main thread, like the
// desktop's polled transfers.
#include <emscripten/fetch.h>

#include <cstdio>
#include <cstring>
#include <set>

#include "engine/runtime.h"
#include "engine/web_request.h"
#include "engine/web_request_result.h"

namespace Engine {

// Owns the browser handle while fetch is non-null. Release nulls it once closed, so the destructor
// can call Release again on a finished request without effect.
struct WebRequest::State : WebRequestResult {
    emscripten_fetch_t* fetch = nullptr;

    explicit State(WebRequestResult asked) : WebRequestResult(std::move(asked)) {}
    ~State() override { Release(); }
    void Release() {
        if (fetch) {
            fetch->userData = nullptr;
            emscripten_fetch_close(fetch);  // also aborts a transfer still running
            fetch = nullptr;
        }
    }
};

namespace {
// The set's share keeps a sent request's state alive while the transfer runs. It also counts as
// one owner, which is what Poll's test for dropped requests rests on.
std::set<std::shared_ptr<WebRequest::State>>& Running() {
    static std::set<std::shared_ptr<WebRequest::State>> running;
    return running;
}

// Finds the request by its fetch pointer and hands the set's share over to the caller; null when
// no running request has that pointer.
std::shared_ptr<WebRequest::State> Take(emscripten_fetch_t* fetch) {
    for (const auto& state : Running())
        if (state->fetch == fetch) {
            // Copied before the erase, because state refers to the set's own element and is gone
            // afterwards.
            auto held = state;
            Running().erase(held);
            return held;
        }
    return nullptr;
}

void OnFinished(emscripten_fetch_t* fetch) {
    std::shared_ptr<WebRequest::State> s = Take(fetch);
    if (!s) {
        emscripten_fetch_close(fetch);
        return;
    }
    s->status = fetch->status;
    // The cap is tested on the complete answer, and text stays empty when it is exceeded. With the
    // default of 1 << 20, an answer of 1048576 bytes passes and one of 1048577 fails.
    if (fetch->numBytes > s->options.maxAnswerBytes) {
        s->error = "answer larger than " + std::to_string(s->options.maxAnswerBytes) + " bytes";
    } else {
        // Copied before the status is judged, so the body of a 404 can still be read, and before
        // Release gives up the fetch that owns the data.
        s->text.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        if (fetch->status == 0)
            s->error = "no answer (connection failed, refused or timed out)";
        else if (fetch->status >= 400)
            s->error = "HTTP status " + std::to_string(fetch->status);
        else
            s->ok = true;
    }
    s->done = true;
    s->Release();
}

void AbortAll() {
    // Works on a local set, so Running is already empty while the states are being released.
    auto running = std::move(Running());
    Running().clear();
    for (const auto& state : running) {
        state->error = "aborted";
        state->done = true;
        state->Release();
    }
}

// Id of the frame system that calls Poll; 0 means none is registered.
int& PollSystem() {
    static int id = 0;
    return id;
}

}  // namespace

std::shared_ptr<WebRequest::State> WebRequest::NewState(WebRequestResult asked) {
    // The reset hook is added once per process. It zeroes the system's id, so the first request
    // created after a reset registers polling again.
    static const bool hooked = [] {
        Runtime::AddResetHook([] {
            AbortAll();
            if (PollSystem() != 0) Runtime::RemoveSystem(PollSystem());
            PollSystem() = 0;
        });
        return true;
    }();
    (void)hooked;
    if (PollSystem() == 0)
        PollSystem() = Runtime::AddSystem(FramePhase::Input, [] { WebRequest::Poll(); });
    return std::make_shared<State>(std::move(asked));
}

void WebRequest::Send() {
    if (!m_state || m_state->started) return;
    State& s = *m_state;
    s.started = true;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", s.method.c_str());
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(s.options.totalTimeoutMs);
    attr.onsuccess = OnFinished;
    attr.onerror = OnFinished;
    // Name and value alternate up to the closing null pointer. A GET has an empty contentType and
    // sends no such header.
    const char* headers[] = {"Content-Type", s.contentType.c_str(), nullptr};
    if (!s.contentType.empty()) attr.requestHeaders = headers;
    if (s.method == "POST") {
        // Only a pointer is passed, so the body must stay unchanged in the state until the
        // transfer ends.
        attr.requestData = s.body.data();
        attr.requestDataSize = s.body.size();
    }
    Running().insert(m_state);
    s.fetch = emscripten_fetch(&attr, s.url.c_str());
    if (!s.fetch) {
        Running().erase(m_state);
        s.error = "the browser refused the request";
        s.done = true;
    }
}

void WebRequest::Abort() {
    if (!m_state || m_state->done) return;
    Running().erase(m_state);
    m_state->Release();
    m_state->error = "aborted";
    m_state->done = true;
}

int WebRequest::Poll() {
    // A request nobody holds any more is aborted; answers themselves arrive through
    // the fetch callbacks.
    for (auto it = Running().begin(); it != Running().end();) {
        // A count of 1 means that only the set still holds the request, so no handle is left to
        // read an answer.
        if (it->use_count() == 1) {
            (*it)->Release();
            it = Running().erase(it);
        } else {
            ++it;
        }
    }
    return RunningCount();
}

int WebRequest::RunningCount() {
    return static_cast<int>(Running().size());
}

const WebRequestResult* WebRequest::Result() const {
    return m_state.get();
}

}  // namespace Engine
