#pragma once
// A stand-in on a loopback port: every request of every method goes to one
// handler (CloudService::Handle for farm-cloud; farm-social brings its own).
// Only 127.0.0.1 is ever bound.
#include <functional>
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
    using Handler = std::function<CloudResponse(const CloudRequest&)>;
    explicit HttpFront(CloudService& service);
    explicit HttpFront(Handler handler);
    ~HttpFront();
    // Binds 127.0.0.1 on the port (0: a free one); false when it cannot.
    bool Bind(int port);
    int port() const { return port_; }
    // Serves until Stop (on the calling thread).
    void Serve();
    // The program's own serving: ends with the process that started it, and
    // on SIGTERM, SIGINT or SIGHUP.
    void ServeUntilSignalled();
    // Serves on a thread of its own (tests, benchmarks).
    void Start();
    void Stop();

    static constexpr size_t kMaxBody = 8u * 1024 * 1024;

    // Writes the port to a file beside and renames it over, so that a reader
    // never sees half a number; false when it cannot.
    static bool WritePortFile(const std::string& file, int port);

private:
    Handler handler_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace farmcloud
