#pragma once
// A stand-in on a loopback port: every request of every method goes to one
// handler (CloudService::Handle for farm-cloud; farm-social brings its own).
// Only 127.0.0.1 is ever bound. For farm-cloud the bodies are as large as a
// save needs, and a request the service refuses before its body is told so
// before the body is sent, when the client asks first.
#include <functional>
#include <memory>
#include <string>

#include "services/cloud/CloudService.h"
#include "services/common/Loopback.h"

namespace farmcloud {

class HttpFront {
public:
    using Handler = std::function<CloudResponse(const CloudRequest&)>;
    explicit HttpFront(CloudService& service);
    explicit HttpFront(Handler handler, size_t maxBody = standin::LoopbackServer::kMaxBody);
    ~HttpFront();
    // Binds 127.0.0.1 on the port (0: a free one); false when it cannot.
    bool Bind(int port) { return server_.Bind(port); }
    int port() const { return server_.port(); }
    // Serves until Stop (on the calling thread).
    void Serve() { server_.Serve(); }
    // Serves on a thread of its own (tests, benchmarks).
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }

    standin::LoopbackServer& server() { return server_; }

private:
    Handler handler_;
    standin::LoopbackServer server_;
};

}  // namespace farmcloud
