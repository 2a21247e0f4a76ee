/*
 * Runs HTTP requests one after another on a single background thread, each as a blocking libcurl
 * transfer, and hands the outcome back through a callback kept in a Delivery. Both Send forms fix
 * the size cap on the caller's thread, wrap the request in a Job and push it to the process-wide
 * Worker, which starts its thread on demand. One mutex guards the queue, the pending count and the
 * hand-over of answers. Perform holds the transfer itself and can also be called directly, without
 * the queue.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Settings.h"

namespace engine::net {

namespace {

// Where one request's answer goes. The worker hands it over when the request
// ends; the main loop may hand over a time-out first (AwaitAnswers), and then
// the late answer is dropped: each answer is handed over exactly once.
struct Delivery {
    std::function<void(HttpResponse)> done;  // thread-safe: sets a task or posts to the main loop
    std::atomic<bool> delivered{false};
};

struct Job {
    HttpRequest request;
    std::shared_ptr<Delivery> delivery;
};

class Worker {
public:
    ~Worker() { stop(); }

    void push(Job job) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++pending_;
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) {
            // stop leaves this true. If it stayed so, the new thread would quit as soon as the
            // queue ran empty, while still joinable, and later jobs would never be sent.
            stopping_ = false;
            thread_ = std::thread([this] { run(); });
        }
        cv_.notify_one();
    }

    // The thread leaves run only once the queue is empty, so this blocks until the jobs already
    // queued are performed. The lock is released before the join because the thread needs it to
    // finish.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            cv_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

    int pending() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pending_;
    }

    // Waiting releases the lock, so the worker can go on delivering; jobs pushed meanwhile count
    // too. After the deadline the queued jobs and the running one get the late answer, which
    // brings pending_ to zero. The running transfer itself goes on in the background.
    bool await(float seconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long long>(std::max(0.0f, seconds) * 1000.0f));
        if (answered_.wait_until(lock, until, [this] { return pending_ == 0; })) return true;
        // What has not come in time fails as a time-out would; the requests
        // still queued are not sent at all.
        HttpResponse late;
        late.error = "no answer within " + std::to_string(static_cast<int>(seconds)) + " s (timed out)";
        std::vector<std::shared_ptr<Delivery>> abandoned;
        for (auto& j : queue_) abandoned.push_back(j.delivery);
        queue_.clear();
        if (running_) abandoned.push_back(running_);
        for (auto& d : abandoned) deliverLocked(*d, late);
        return false;
    }

    void deliver(Delivery& d, HttpResponse r) {
        std::lock_guard<std::mutex> lock(mutex_);
        deliverLocked(d, std::move(r));
    }

private:
    // Call with mutex_ held. The exchange also keeps pending_ from being decremented twice for one
    // job. Since done runs under the lock, it must not call into the Worker, or the thread would
    // deadlock on its own mutex.
    void deliverLocked(Delivery& d, HttpResponse r) {
        if (d.delivered.exchange(true)) return;
        d.done(std::move(r));
        --pending_;
        answered_.notify_all();
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopping, and everything queued is done
                job = std::move(queue_.front());
                queue_.pop_front();
                // Set in the same locked step as the pop, so await finds an undelivered job either
                // in the queue or here.
                running_ = job.delivery;
            }
            HttpResponse r = Http::Perform(job.request);
            std::lock_guard<std::mutex> lock(mutex_);
            running_.reset();
            deliverLocked(*job.delivery, std::move(r));
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::condition_variable answered_;
    std::deque<Job> queue_;
    std::shared_ptr<Delivery> running_;
    std::thread thread_;
    bool stopping_ = false;
    int pending_ = 0;
};

Worker& worker() {
    static Worker w;
    return w;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Answer {
    std::string* body;
    size_t cap;
    bool tooLarge = false;
};

// curl calls this for each piece of the body. With a cap of 4096 and 4000 bytes held, 96 are left,
// so a piece of 200 is refused whole; std::min keeps the subtraction from wrapping. This catches
// answers that declared no length.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Answer*>(user);
    size_t n = size * count;
    if (n > a->cap - std::min(a->cap, a->body->size())) {
        a->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    a->body->append(data, n);
    return n;
}

// Turns 0.01 into 100 and 7200 into 3600000. NaN must be replaced first, since std::clamp would
// pass it on to the cast.
long milliseconds(float seconds) {
    if (!std::isfinite(seconds)) seconds = 15.0f;
    return static_cast<long>(std::clamp(seconds, 0.1f, 3600.0f) * 1000.0f);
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
    // curl_slist_append copies each line, so the temporary string may go; the list itself must
    // live until the transfer is over.
    for (const auto& [k, v] : req.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this curl may use signals for its time-outs, which does not suit a multi-threaded
    // program.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, milliseconds(req.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(req.timeoutSeconds));
    Answer answer{&out.body, req.maxAnswerBytes ? req.maxAnswerBytes : MaxAnswerBytes()};
    // A declared length over the cap is refused before the body comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(answer.cap));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (req.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, req.method.c_str());
        // A POST, PUT or PATCH sends even an empty body, a DELETE without one sends none. curl
        // does not copy CURLOPT_POSTFIELDS, so req.body must stay unchanged until the transfer
        // ends; the explicit size lets it hold zero bytes.
        if (!req.body.empty() || req.method == "POST" || req.method == "PUT" || req.method == "PATCH") {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        }
    }
    CURLcode rc = curl_easy_perform(curl);
    if (answer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        out.body.clear();
        out.error = "the answer is larger than " + std::to_string(answer.cap) + " bytes";
    } else if (rc != CURLE_OK) {
        out.error = curl_easy_strerror(rc);
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
        // curl does not follow redirects by default, so a 302 counts as a failure here too. The
        // body that came with a failed status is kept.
        out.ok = out.status >= 200 && out.status < 300;
        if (!out.ok) out.error = "HTTP status " + std::to_string(out.status);
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return out;
}

// Falls back to the default when the text is not wholly a number: "16MB" stops at the M, "-1"
// would be wrapped by strtoull to a huge value, and an overflow sets errno.
size_t Http::MaxAnswerBytes() {
    std::string text = Settings::Get(kMaxAnswerSetting);
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || errno || !end || *end || text[0] == '-' || v == 0) return kDefaultMaxAnswerBytes;
    return static_cast<size_t>(v);
}

namespace {
// The cap is read on the calling thread: the settings belong to the main loop.
HttpRequest withCap(HttpRequest r) {
    if (!r.maxAnswerBytes) r.maxAnswerBytes = Http::MaxAnswerBytes();
    return r;
}
}  // namespace

Task<HttpResponse> Http::Send(HttpRequest request) {
    request = withCap(std::move(request));
    Task<HttpResponse> task;
    auto d = std::make_shared<Delivery>();
    d->done = [task](HttpResponse r) { task.set(std::move(r)); };
    worker().push(Job{std::move(request), std::move(d)});
    return task;
}

Task<HttpResponse> Http::Get(const std::string& url, float timeoutSeconds) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    return Send(std::move(r));
}

void Http::Send(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    request = withCap(std::move(request));
    auto d = std::make_shared<Delivery>();
    // Just the Post happens under the worker's lock; done runs later from the main loop, so it may
    // send further requests.
    d->done = [done = std::move(done)](HttpResponse r) { World::Get().Post([done, r = std::move(r)] { done(r); }); };
    worker().push(Job{std::move(request), std::move(d)});
}

// A space (0x20) becomes %20, the byte 0xC3 becomes %C3. The loop needs unsigned char: a negative
// value would be invalid for isalnum and as an index into hex.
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

bool Http::AwaitAnswers(float seconds) { return worker().await(seconds); }

void Http::Shutdown() { worker().stop(); }

}  // namespace engine::net
