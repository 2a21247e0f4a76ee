#pragma once
// The stand-in on a loopback port: every request of every method goes to
// CloudService::Handle. Only 127.0.0.1 is ever bound.
#include <memory>
#include <string>

#include "services/cloud/CloudService.h"
#include "services/common/Loopback.h"

namespace farmcloud {

class HttpFront {
public:
    explicit HttpFront(CloudService& service);
    ~HttpFront();
    // Binds 127.0.0.1 on the port (0: a free one); false when it cannot.
    bool Bind(int port) { return server_.Bind(port); }
    int port() const { return server_.port(); }
    // Serves until Stop (on the calling thread).
    void Serve() { server_.Serve(); }
    // Serves on a thread of its own (tests, benchmarks).
    void Start() { server_.Start(); }
    void Stop() { server_.Stop(); }

    static constexpr size_t kMaxBody = standin::LoopbackServer::kMaxBody;
    standin::LoopbackServer& server() { return server_; }

private:
    CloudService& service_;
    standin::LoopbackServer server_;
};

}  // namespace farmcloud
