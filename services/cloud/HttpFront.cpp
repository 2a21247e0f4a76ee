/*
 * Carries each HTTP request to a handler in the cloud service's own types and its answer back,
 * with a gate that can refuse one first.
 */
#include "services/cloud/HttpFront.h"

#include <utility>

namespace farmcloud {

HttpFront::HttpFront(CloudService& service)
    : HttpFront(Handler([&service](const CloudRequest& r) { return service.Handle(r); }), CloudService::kMaxBody) {
    // An empty result lets the request through; the service is captured by reference, so it must
    // outlive this object.
    server_.SetGate([&service](const standin::Request& r) -> std::optional<standin::Response> {
        std::optional<CloudResponse> refused = service.Admit(r.method, r.target, r.headers);
        if (!refused) return std::nullopt;
        return standin::Response{refused->status, refused->body, refused->contentType};
    });
}

HttpFront::HttpFront(Handler handler, size_t maxBody)
    : handler_(std::move(handler)),
      server_(
          [this](const standin::Request& req) {
              CloudRequest r;
              r.method = req.method;
              r.target = req.target;
              r.body = req.body;
              r.headers = req.headers;
              CloudResponse out = handler_(r);
              return standin::Response{out.status, out.body, out.contentType};
          },
          maxBody) {}

// Stops before the members are destroyed, because the server's callback reaches handler_ through
// the captured this.
HttpFront::~HttpFront() { Stop(); }

}  // namespace farmcloud
