#include "engine/net/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/World.h"

namespace engine::net {

namespace {

struct Job {
    HttpRequest request;
    std::function<void(HttpResponse)> done;  // runs on the worker
};

class Worker {
public:
    ~Worker() { stop(); }

    void push(Job job) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++pending_;
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { run(); });
        }
        cv_.notify_one();
    }

    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            cv_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

    int pending() const { return pending_.load(); }

private:
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopping, and everything queued is done
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            HttpResponse r = Http::Perform(job.request);
            job.done(std::move(r));
            --pending_;
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Job> queue_;
    std::thread thread_;
    bool stopping_ = false;
    std::atomic<int> pending_{0};
};

Worker& worker() {
    static Worker w;
    return w;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

bool allowedScheme(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

HttpResponse Http::Perform(const HttpRequest& req) {
    HttpResponse out;
    if (!allowedScheme(req.url)) {
        out.error = "only http and https addresses are allowed";
        return out;
    }
    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = "cannot start a request";
        return out;
    }
    curl_slist* headers = nullptr;
    for (const auto& [k, v] : req.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeoutSeconds * 1000.0f));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req.timeoutSeconds * 1000.0f));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &out.body);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (req.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, req.method.c_str());
        if (!req.body.empty() || req.method == "POST" || req.method == "PUT" || req.method == "PATCH") {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        }
    }
    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
        out.error = curl_easy_strerror(rc);
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
        out.ok = out.status >= 200 && out.status < 300;
        if (!out.ok) out.error = "HTTP status " + std::to_string(out.status);
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return out;
}

Task<HttpResponse> Http::Send(HttpRequest request) {
    Task<HttpResponse> task;
    worker().push(Job{std::move(request), [task](HttpResponse r) { task.set(std::move(r)); }});
    return task;
}

Task<HttpResponse> Http::Get(const std::string& url, float timeoutSeconds) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r));
}

void Http::Send(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    worker().push(Job{std::move(request), [done = std::move(done)](HttpResponse r) {
                          World::Get().Post([done, r = std::move(r)] { done(r); });
                      }});
}

std::string Http::EscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

int Http::Pending() { return worker().pending(); }

void Http::Shutdown() { worker().stop(); }

}  // namespace engine::net
