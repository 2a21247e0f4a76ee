#pragma once
// The stand-in on a loopback port: every request of every method goes to
// CloudService::Handle. Only 127.0.0.1 is ever bound.
#include <memory>
#include <string>
#include <thread>

#include "services/cloud/CloudService.h"

namespace httplib {
class Server;
}

namespace farmcloud {

class HttpFront {
public:
    explicit HttpFront(CloudService& service);
    ~HttpFront();
    // Binds 127.0.0.1 on the port (0: a free one); false when it cannot.
    bool Bind(int port);
    int port() const { return port_; }
    // Serves until Stop (on the calling thread).
    void Serve();
    // Serves on a thread of its own (tests, benchmarks).
    void Start();
    void Stop();

    static constexpr size_t kMaxBody = 8u * 1024 * 1024;

private:
    CloudService& service_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace farmcloud
