// WebRequest's accessors, the same over either transport.
#include "engine/web_request_result.h"

namespace Engine {

// An empty handle stays not done, so waiting on one does not end.
bool WebRequest::IsDone() const {
    const WebRequestResult* r = Result();
    return r && r->done;
}
bool WebRequest::Succeeded() const {
    const WebRequestResult* r = Result();
    return r && r->ok;
}
long WebRequest::StatusCode() const {
    const WebRequestResult* r = Result();
    return r ? r->status : 0;
}
// The reference points into the shared state, so it is good only while some handle keeps the
// request.
const std::string& WebRequest::Text() const {
    static const std::string empty;
    const WebRequestResult* r = Result();
    return r ? r->text : empty;
}
// "not started" is for an empty handle; a request created but not yet sent has an empty error.
const std::string& WebRequest::Error() const {
    static const std::string none = "not started";
    const WebRequestResult* r = Result();
    return r ? r->error : none;
}
const std::string& WebRequest::Url() const {
    static const std::string empty;
    const WebRequestResult* r = Result();
    return r ? r->url : empty;
}

}  // namespace Engine
