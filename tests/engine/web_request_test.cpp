// Web requests open libcurl only when the first one is sent, and without it the
// game still runs: each request fails with the reason, said once in the log.
// Forms are encoded without libcurl, byte for byte as curl_easy_escape would.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/curl_library.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/web_request.h"
#include "support/loopback_http_server.h"

namespace {
using namespace std::chrono_literals;

// RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
// load it. Such a handle still adds a reference, which dlclose gives back; otherwise the check
// itself would keep libcurl open.
bool CurlLoaded() {
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        // The listener captures this, so TearDown has to remove it before the fixture is gone.
        m_listener = Engine::Debug::AddListener([this](Engine::LogType type, const std::string& m) {
            if (type == Engine::LogType::Warning) m_warnings.push_back(m);
        });
    }
    void TearDown() override {
        Engine::Debug::RemoveListener(m_listener);
        // The library name outlasts a single test, so it is put back here for the tests that
        // follow.
        Engine::SetCurlLibraryFile("libcurl.so.4");
        Engine::Runtime::Reset();
    }
    // Steps the runtime until the request is done, with a limit of five seconds so that a stuck
    // request fails the test instead of hanging it. The result is false when time ran out.
    static bool Pump(Engine::WebRequest& request) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
            Engine::Runtime::Step();
            std::this_thread::sleep_for(1ms);
        }
        return request.IsDone();
    }
    std::vector<std::string> m_warnings;
    int m_listener = 0;
};

TEST_F(WebRequestTest, LibcurlIsOpenedByTheFirstRequestSent) {
    TestSupport::LoopbackHttpServer server;
    server.Set("/hello", {200, "hi", 0ms});
    // Building requests and forms needs no libcurl yet.
    Engine::WebRequest request = Engine::WebRequest::Get(server.BaseUrl() + "/hello");
    Engine::WebRequest::EncodeForm({{"a", "b"}});
    // This holds only while nothing else in the process has opened libcurl, so no earlier test in
    // the same process may have sent a real request.
    EXPECT_FALSE(CurlLoaded());
    request.Send();
    // No step runs in between: the library is opened inside Send itself.
    EXPECT_TRUE(CurlLoaded());
    ASSERT_TRUE(Pump(request));
    EXPECT_TRUE(request.Succeeded()) << request.Error();
    EXPECT_EQ(request.Text(), "hi");
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(WebRequestTest, WithoutLibcurlEveryRequestFailsAndTheLogSaysWhyOnce) {
    // In a shared process the test above has already opened the real library, so the new name must
    // take effect even then.
    Engine::SetCurlLibraryFile("libwobble-missing-curl.so.9");
    for (int i = 0; i < 2; ++i) {
        Engine::WebRequest request = Engine::WebRequest::Get("http://127.0.0.1:9/");
        request.Send();
        // There is no Pump here, because a request that cannot start is already done when Send
        // returns.
        ASSERT_TRUE(request.IsDone());
        EXPECT_FALSE(request.Succeeded());
        EXPECT_NE(request.Error().find("web requests are off"), std::string::npos)
            << request.Error();
        EXPECT_NE(request.Error().find("libwobble-missing-curl.so.9"), std::string::npos)
            << request.Error();
        Engine::Runtime::Step();  // polling with nothing loaded is harmless
    }
    ASSERT_EQ(m_warnings.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(
        m_warnings[0].rfind("Web requests are off: cannot load libwobble-missing-curl.so.9", 0), 0u)
        << m_warnings[0];
}

TEST(WebRequestForm, EncodesLikeCurl) {
    struct Case {
        Engine::WebRequest::Fields fields;
        std::string encoded;
    };
    // Separators inside a value are escaped, so "c&d=e" stays one field. The equals sign is
    // written even when name and value are both empty. Text is escaped byte by byte, so a two-byte
    // UTF-8 letter gives two escapes, and the explicit length 3 carries the zero byte into the
    // string.
    const Case cases[] = {
        {{{"name", "value"}}, "name=value"},
        {{{"a b", "c&d=e"}}, "a%20b=c%26d%3De"},
        {{{"kept", "AZaz09-._~"}}, "kept=AZaz09-._~"},
        {{{"plus", "+/?#%"}}, "plus=%2B%2F%3F%23%25"},
        {{{"utf8", "\xC3\xA9"}, {"nul", std::string("x\0y", 3)}}, "utf8=%C3%A9&nul=x%00y"},
        {{{"", ""}, {"b", ""}}, "=&b="},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::WebRequest::EncodeForm(c.fields), c.encoded) << c.encoded;
}

}  // namespace
