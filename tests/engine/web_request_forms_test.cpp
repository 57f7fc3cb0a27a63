// Form bodies are escaped by our own code on every platform (the browser has no
// libcurl). A field that escapes differently reaches the server as other text, so
// the escaping is held to libcurl's, which the desktop used before, byte for byte.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/web_request.h"

namespace {

using Fields = Engine::WebRequest::Fields;

TEST(WebRequestFormsTest, EncodesFieldsInOrderWithReservedBytesEscaped) {
    struct Case {
        Fields fields;
        std::string form;
    };
    const Case cases[] = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"b", "2"}, {"a", "1"}}, "b=2&a=1"},
        {{{"name", ""}, {"", "x"}}, "name=&=x"},
        {{{"msg", "x y&z=1+2"}}, "msg=x%20y%26z%3D1%2B2"},
        {{{"keep", "AZaz09-._~"}}, "keep=AZaz09-._~"},
        {{{"caf\xC3\xA9", "/?#%"}}, "caf%C3%A9=%2F%3F%23%25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::WebRequest::EncodeForm(c.fields), c.form) << c.form;
}

TEST(WebRequestFormsTest, EscapesEveryByteAsLibcurlDoes) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        ASSERT_NE(escaped, nullptr);
        EXPECT_EQ(Engine::WebRequest::EncodeForm({{text, text}}),
                  std::string(escaped) + "=" + escaped)
            << "byte " << byte;
        curl_free(escaped);
    }
}

}  // namespace
