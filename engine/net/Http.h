#pragma once
// A small HTTP client on libcurl. Requests run on one worker thread; the answer
// comes back to the main loop, either as a Task that a routine awaits
//
//   HttpResponse r = co_await Http::Get(url);
//
// or as a callback posted with World::Post. Only http and https addresses are
// followed; nothing of a request is logged (addresses may carry secrets).
#include <functional>
#include <map>
#include <string>

#include "engine/core/Routine.h"

namespace engine::net {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::map<std::string, std::string> headers;
    std::string body;
    float timeoutSeconds = 15.0f;  // kept within 0.1 s to an hour
    // An answer longer than this is cut off and the request fails; 0 takes
    // the setting "http.maxAnswerBytes" (16 MB when unset).
    size_t maxAnswerBytes = 0;
};

struct HttpResponse {
    bool ok = false;      // the exchange completed with a 2xx status
    long status = 0;      // the HTTP status; 0 when no answer came
    std::string body;
    std::string error;    // why it failed, when it did (transport or status)
};

class Http {
public:
    static constexpr const char* kMaxAnswerSetting = "http.maxAnswerBytes";
    static constexpr size_t kDefaultMaxAnswerBytes = 16u * 1024 * 1024;
    // The cap on an answer's size from the settings.
    static size_t MaxAnswerBytes();

    // Queues a request; the task is set on the worker and awaited on the main loop.
    static Task<HttpResponse> Send(HttpRequest request);
    static Task<HttpResponse> Get(const std::string& url, float timeoutSeconds = 15.0f);
    // Queues a request; `done` runs on the main loop at the start of the frame after the answer.
    static void Send(HttpRequest request, std::function<void(const HttpResponse&)> done);
    // Runs a request on the calling thread (the worker's own step; also tools and tests).
    static HttpResponse Perform(const HttpRequest& request);
    // Percent-escapes every byte of a text that is not a letter, a digit or "-._~", for a query value.
    static std::string EscapeURL(const std::string& text);
    // Requests whose answers have not yet been handed to the main loop.
    static int Pending();
    // Blocks until every request sent so far has had its answer handed to the
    // main loop (its task set, its callback posted), for at most `seconds`;
    // then each one still out fails as a time-out would (its late answer is
    // dropped) and the queued ones are not sent. False when any timed out.
    // The harness steps frames through it, so an answer from a loopback
    // service always arrives in the same frame of a script.
    static bool AwaitAnswers(float seconds);
    // Waits for the queue to empty and stops the worker (it starts again on the next request).
    static void Shutdown();
};

}  // namespace engine::net
