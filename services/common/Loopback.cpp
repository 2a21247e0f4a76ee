#include "services/common/Loopback.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <httplib.h>

namespace standin {

namespace {
// The request as the handlers see it, without its body.
Request requestOf(const httplib::Request& req) {
    Request r;
    r.method = req.method;
    r.target = req.target;
    r.path = req.path;
    for (const auto& [k, v] : req.params) r.query.emplace(k, v);
    for (const auto& [k, v] : req.headers) {
        std::string name = k;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        // The last of a repeated header stands, whereas emplace above keeps the first of a
        // repeated query name.
        r.headers[name] = v;
    }
    return r;
}
}  // namespace

LoopbackServer::LoopbackServer(Handler handler, size_t maxBody)
    : handler_(std::move(handler)), server_(std::make_unique<httplib::Server>()) {
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        Request r = requestOf(req);
        r.body = req.body;
        Response out = handler_(r);
        res.status = out.status;
        res.set_content(out.body, out.contentType.c_str());
    };
    server_->set_payload_max_length(maxBody);
    // The gate is looked up at each request, so SetGate works after construction. Returning 100
    // lets the client send its body; any other status is the final answer.
    server_->set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (gate_)
            if (std::optional<Response> refused = gate_(requestOf(req))) {
                res.status = refused->status;
                res.set_content(refused->body, refused->contentType.c_str());
                return refused->status;
            }
        return 100;
    });
    server_->Get(".*", serve);
    server_->Post(".*", serve);
    server_->Put(".*", serve);
    server_->Patch(".*", serve);
    server_->Delete(".*", serve);
}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Bind(int port) {
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        return port_ > 0;
    }
    // port_ is set only after success, so port() stays 0 when the bind fails.
    if (!server_->bind_to_port("127.0.0.1", port)) return false;
    port_ = port;
    return true;
}

void LoopbackServer::Serve() { server_->listen_after_bind(); }

void LoopbackServer::Start() {
    // Needs a successful Bind first. The wait below returns once the server runs, so a Stop right
    // after Start finds something to stop.
    thread_ = std::thread([this] { Serve(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::Stop() {
    // Makes the listening call return, which the join then waits for. A second call finds no
    // joinable thread, so the destructor may follow an explicit Stop.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

bool WritePortFile(const std::string& file, int port) {
    const std::string tmp = file + ".tmp";
    {
        // The block closes the stream, and so flushes it, before the rename shows the file to a
        // reader.
        std::ofstream out(tmp, std::ios::trunc);
        out << port << "\n";
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

namespace {
// One set for blocking and for waiting: a signal in only one of them would either kill the process
// or never be noticed.
sigset_t stopSignals() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGHUP);
    return s;
}
}  // namespace

void PrepareProcess() {
    // Started for one run of the game or of a test: it ends with whoever started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    sigset_t s = stopSignals();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);  // every thread after this waits for them in Serve
}

int Serve(LoopbackServer& server, const std::string& name, int port, const std::string& portFile,
          const std::string& note) {
    if (!server.Bind(port)) {
        std::cerr << name << ": cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // Written after Bind, because with port 0 the real number is known only then.
    if (!portFile.empty() && !WritePortFile(portFile, server.port())) {
        std::cerr << name << ": cannot write " << portFile << "\n";
        return 1;
    }
    std::cerr << name << ": listening on 127.0.0.1:" << server.port() << note << "\n";
    const sigset_t s = stopSignals();
    std::thread stopper([&server, s] {
        int sig = 0;
        sigwait(&s, &sig);
        server.Stop();
    });
    server.Serve();
    // Serve ended without a signal (the socket failed): let the waiting thread go.
    kill(getpid(), SIGTERM);
    // After a stop by signal the extra SIGTERM merely stays pending, since it is blocked, and the
    // exit code is still 0.
    stopper.join();
    return 0;
}

}  // namespace standin
