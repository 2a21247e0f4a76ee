#include "services/cloud/HttpFront.h"

#include <utility>

namespace farmcloud {

HttpFront::HttpFront(CloudService& service)
    : HttpFront(Handler([&service](const CloudRequest& r) { return service.Handle(r); })) {}

HttpFront::HttpFront(Handler handler)
    : handler_(std::move(handler)), server_([this](const standin::Request& req) {
          CloudRequest r;
          r.method = req.method;
          r.target = req.target;
          r.body = req.body;
          r.headers = req.headers;
          CloudResponse out = handler_(r);
          return standin::Response{out.status, out.body, out.contentType};
      }) {}

HttpFront::~HttpFront() { Stop(); }

}  // namespace farmcloud
