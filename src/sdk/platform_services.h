#pragma once
// Stand-ins for small platform services: the in-app review service (it logs and does
// nothing else), the mail composer (opens a mailto: link through the platform) and
// the advertising-id client (the id is a setting).

#include <functional>
#include <string>

namespace Sdk {

class ReviewService {
public:
    // Asks for a review flow; answers later with an error code name, empty on success.
    static void RequestReviewFlow(std::function<void(std::string error)> done);
    // Launches the flow; answers later (the stand-in shows nothing).
    static void LaunchReviewFlow(std::function<void(std::string error)> done);
};

class MailComposer {
public:
    // Opens a mailto: link for the message; the attachment is named in the body,
    // since a link cannot carry a file.
    static void Compose(const std::string& to, const std::string& subject, const std::string& body,
                        const std::string& attachmentPath, const std::string& title);
    // Percent-encodes text for a URL (unreserved characters stay).
    static std::string Escape(const std::string& text);
};

class AdvertisingIdClient {
public:
    // The device's advertising id (empty when the platform gives none).
    static std::string GetId();
};

}  // namespace Sdk
