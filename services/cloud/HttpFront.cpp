#include "services/cloud/HttpFront.h"

#include <algorithm>
#include <chrono>

#include <httplib.h>

namespace farmcloud {

HttpFront::HttpFront(CloudService& service) : service_(service), server_(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        CloudRequest r;
        r.method = req.method;
        r.target = req.target;
        r.body = req.body;
        for (const auto& [k, v] : req.headers) {
            std::string name = k;
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            r.headers[name] = v;
        }
        CloudResponse out = service_.Handle(r);
        res.status = out.status;
        res.set_content(out.body, out.contentType.c_str());
    };
    server_->set_payload_max_length(kMaxBody);
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
}

HttpFront::~HttpFront() { Stop(); }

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

void HttpFront::Start() {
    thread_ = std::thread([this] { Serve(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpFront::Stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace farmcloud
