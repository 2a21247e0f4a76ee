#pragma once
// What every local stand-in of an outside service shares: an HTTP server bound
// to 127.0.0.1 only, the port file a starter waits for, and the program's life
// (it ends with whoever started it, and on TERM, INT or HUP).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace standin {

struct Request {
    std::string method;
    std::string target;                         // the path and query as sent
    std::string path;                           // without the query
    std::map<std::string, std::string> query;   // decoded; the first of a repeated name
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

using Handler = std::function<Response(const Request&)>;
// Looks at a request before its body is read (its body is empty): an answer
// refuses it there, and the body is never read.
using Gate = std::function<std::optional<Response>(const Request&)>;

// Every request of every method goes to the handler, on the server's threads.
class LoopbackServer {
public:
    explicit LoopbackServer(Handler handler, size_t maxBody = kMaxBody);
    ~LoopbackServer();
    // Binds 127.0.0.1 on the port (0: a free one); false when it cannot.
    bool Bind(int port);
    int port() const { return port_; }
    // Serves until Stop (on the calling thread).
    void Serve();
    // Serves on a thread of its own (tests, benchmarks).
    void Start();
    void Stop();
    // Before any request is served: a client that asks whether to send its
    // body ("Expect: 100-continue") hears the gate's refusal instead.
    void SetGate(Gate gate) { gate_ = std::move(gate); }

    static constexpr size_t kMaxBody = 8u * 1024 * 1024;

private:
    Handler handler_;
    Gate gate_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// Written beside and renamed over, so a reader never sees half a number.
bool WritePortFile(const std::string& file, int port);

// First thing in main, before any thread starts: the program ends with its
// parent, and the stop signals are kept for Serve to wait on.
void PrepareProcess();

// Binds the port, writes the port file, serves until a stop signal; the exit code.
int Serve(LoopbackServer& server, const std::string& name, int port, const std::string& portFile,
          const std::string& note = "");

}  // namespace standin
