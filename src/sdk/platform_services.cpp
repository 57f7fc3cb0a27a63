/*
 * Serves small platform requests. Review calls answer with an empty error code through SdkClock,
 * so a callback never runs inside the call that asked. Mail becomes one percent-encoded mailto:
 * link, and the advertising id is read from the current settings at each call.
 */
#include "sdk/platform_services.h"

#include <cctype>
#include <cstdio>

#include "engine/application.h"
#include "engine/log.h"
#include "sdk/sdk_clock.h"
#include "sdk/sdk_settings.h"

namespace Sdk {

void ReviewService::RequestReviewFlow(std::function<void(std::string)> done) {
    SdkClock::Later(0.0, [done = std::move(done)] {
        if (done) done("");
    });
}

void ReviewService::LaunchReviewFlow(std::function<void(std::string)> done) {
    Engine::Debug::Log("Review flow launched (nothing is shown by the local review service)");
    SdkClock::Later(0.0, [done = std::move(done)] {
        if (done) done("");
    });
}

std::string MailComposer::Escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator. c is unsigned, so the
            // byte 0xC3 gives "%C3".
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

void MailComposer::Compose(const std::string& to, const std::string& subject,
                           const std::string& body, const std::string& attachmentPath,
                           const std::string& title) {
    std::string fullBody = body + "\n(attach: " + attachmentPath + ")";
    // Each part is escaped alone, so a "&" inside the subject cannot start a new field.
    std::string url =
        "mailto:" + Escape(to) + "?subject=" + Escape(subject) + "&body=" + Escape(fullBody);
    Engine::Debug::Log(title + ": " + url);
    Engine::Application::OpenURL(url);
}

std::string AdvertisingIdClient::GetId() {
    return SdkSettings::Get().advertisingId;
}

}  // namespace Sdk
