#include "services/cloud/HttpFront.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <httplib.h>

namespace farmcloud {

HttpFront::HttpFront(CloudService& service)
    : HttpFront(Handler([&service](const CloudRequest& r) { return service.Handle(r); })) {}

HttpFront::HttpFront(Handler handler) : handler_(std::move(handler)), server_(std::make_unique<httplib::Server>()) {
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        CloudRequest r;
        r.method = req.method;
        r.target = req.target;
        r.body = req.body;
        for (const auto& [k, v] : req.headers) {
            std::string name = k;
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            r.headers[name] = v;
        }
        CloudResponse out = handler_(r);
        res.status = out.status;
        res.set_content(out.body, out.contentType.c_str());
    };
    server_->set_payload_max_length(kMaxBody);
    server_->Get(".*", serve);
    server_->Post(".*", serve);
    server_->Put(".*", serve);
    server_->Patch(".*", serve);
    server_->Delete(".*", serve);
}

HttpFront::~HttpFront() { Stop(); }

bool HttpFront::WritePortFile(const std::string& file, int port) {
    const std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << port << "\n";
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

bool HttpFront::Bind(int port) {
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        return port_ > 0;
    }
    if (!server_->bind_to_port("127.0.0.1", port)) return false;
    port_ = port;
    return true;
}

void HttpFront::Serve() { server_->listen_after_bind(); }

void HttpFront::ServeUntilSignalled() {
    // Started for one run of the game or of a test: it ends with whoever started it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // every thread after this waits for them here
    std::thread stopper([this, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server_->stop();
    });
    Serve();
    // Serve ended without a signal (the socket failed): let the waiting thread go.
    kill(getpid(), SIGTERM);
    stopper.join();
}

void HttpFront::Start() {
    thread_ = std::thread([this] { Serve(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpFront::Stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace farmcloud
