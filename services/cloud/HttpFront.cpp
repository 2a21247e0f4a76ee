#include "services/cloud/HttpFront.h"

namespace farmcloud {

HttpFront::HttpFront(CloudService& service)
    : service_(service), server_([this](const standin::Request& req) {
          CloudRequest r;
          r.method = req.method;
          r.target = req.target;
          r.body = req.body;
          r.headers = req.headers;
          CloudResponse out = service_.Handle(r);
          return standin::Response{out.status, out.body, out.contentType};
      }) {}

HttpFront::~HttpFront() { Stop(); }

}  // namespace farmcloud
