/*
 * Loads rewarded videos over HTTP, plays them as a timed full-screen object and reports how they
 * ended, for two client forms that share one Network class. Load stores the video's name and
 * length, Show spends them and builds the screen, and a per-frame step counts down, reads the
 * button flags and calls finish. Endings and rewards are queued as closures for a worker thread,
 * so client handlers do not run inside the frame step. The placement form also keeps its own video
 * loaded, with a growing delay after failures. The viewer setting is shared by both networks and
 * decides whether code or a person presses the buttons.
 */
#include "engine/ads/AdNetwork.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace engine::ads {

namespace {

// ---- the event thread ----
class EventThread {
public:
    ~EventThread() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    // pending_ counts events that are queued or still running. It goes up under the lock before
    // the worker can see the event, so await cannot find zero in between. The thread itself starts
    // with the first event.
    void post(std::function<void()> event) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++pending_;
        queue_.push_back(std::move(event));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        cv_.notify_all();
    }
    // Returns at once when nothing is pending. An event that posts another while it runs takes
    // pending_ from 1 to 2 and back to 1, so the wait covers the follow-up as well.
    bool await(float seconds) {
        std::unique_lock<std::mutex> lock(mutex_);
        return idle_.wait_for(lock, std::chrono::duration<float>(seconds), [this] { return pending_ == 0; });
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Waking with an empty queue can only mean stopping_, so events already queued are
            // still run before the loop ends.
            if (queue_.empty()) return;
            auto event = std::move(queue_.front());
            queue_.pop_front();
            // The lock is released while the handler runs, so a handler may itself call post
            // without a deadlock. The count drops only after the handler has returned, which makes
            // await mean handled and not merely taken from the queue.
            lock.unlock();
            event();
            lock.lock();
            if (--pending_ == 0) idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> queue_;
    int pending_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

EventThread& events() {
    static EventThread* t = new EventThread;  // outlives every caller at exit
    return *t;
}

// Each handler becomes an event of its own, copied into the queue in list order, so later changes
// to the list do not touch what was raised.
void raise(const std::vector<std::function<void()>>& handlers) {
    for (const auto& h : handlers)
        if (h) events().post(h);
}

std::atomic<Viewer> g_viewer{Viewer::Finish};  // until the first world reset sets the run's default

constexpr float kSkipFrom = 1.0f;   // "Skip" shows from the first second
constexpr float kLateReward = 0.5f;  // the "late" viewer's reward after the close

// Trailing slashes are dropped because the paths appended to this begin with one.
std::string baseUrl() {
    std::string url = Settings::Get(Network::kUrlSetting);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// The screen, the network's own layout.
const char* kScreenLayout = R"({"name": "AdScreen",
 "components": [
   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
   {"type": "Canvas", "sortingOrder": 32000},
   {"type": "Image", "color": [0.05, 0.05, 0.08, 1], "raycastTarget": true}],
 "children": [
  {"name": "Network", "components": [
     {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -40], "sizeDelta": [800, 60]},
     {"type": "Text", "fontSize": 40, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]},
  {"name": "Video", "components": [
     {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5], "sizeDelta": [720, 405]},
     {"type": "Image", "color": [0.2, 0.45, 0.7, 1]}],
   "children": [
    {"name": "Caption", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "Rewarded video", "fontSize": 36, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]},
  {"name": "Countdown", "components": [
     {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [30, -30], "sizeDelta": [120, 80]},
     {"type": "Text", "fontSize": 48, "alignment": "MiddleCenter", "color": [1, 0.9, 0.3, 1]}]},
  {"name": "Skip", "active": false, "components": [
     {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-30, 30], "sizeDelta": [200, 70]},
     {"type": "Image", "color": [0.3, 0.3, 0.35, 1], "raycastTarget": true},
     {"type": "Button"}],
   "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "Skip", "fontSize": 32, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]},
  {"name": "Close", "active": false, "components": [
     {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-30, -30], "sizeDelta": [200, 70]},
     {"type": "Image", "color": [0.75, 0.2, 0.2, 1], "raycastTarget": true},
     {"type": "Button"}],
   "children": [{"name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "Close", "fontSize": 32, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]}]})";

// The placement form's own loading: the placement asked again with back-off.
struct PlacementState {
    std::string gameId;
    bool initialized = false;
    // The one placement name that IsReady and Show accept; another name is never ready and its
    // show fails.
    std::string placement = "rewardedVideo";
    float retryDelay = 0;  // 0: no failure pending
    // Unscaled time of the next request; negative when none is scheduled.
    double retryAt = -1;
};
PlacementState g_placement;

void loadPlacement();

void stepLibrary() {
    Network::AdMob().Step();
    Network::Placement().Step();
    if (g_placement.initialized && g_placement.retryAt >= 0 && Time::unscaledTime >= g_placement.retryAt) {
        // Cleared before the request so that one due time starts one load; a failure sets the next
        // time from the callback.
        g_placement.retryAt = -1;
        loadPlacement();
    }
}

// Both Load and Show call this, and the flag keeps the step from being added twice.
void ensureSystem() {
    static bool added = false;
    if (added) return;
    added = true;
    World::Get().AddSystem(Phase::Movement, stepLibrary);
}

void loadPlacement() {
    Network& n = Network::Placement();
    // A second Load would raise the generation and make the answer already on its way count for
    // nothing.
    if (n.IsLoaded() || n.IsLoading()) return;
    n.Load(g_placement.placement, [](bool ok) {
        if (ok) {
            g_placement.retryDelay = 0;
            return;
        }
        // Failures in a row wait 1, 2, 4, 8, 16 and 32 seconds, then 60, because 64 is capped. A
        // success sets the delay to 0, so the next failure starts again at 1.
        g_placement.retryDelay = g_placement.retryDelay <= 0 ? 1.0f : std::min(60.0f, g_placement.retryDelay * 2);
        g_placement.retryAt = Time::unscaledTime + g_placement.retryDelay;
    });
}

}  // namespace

// An unknown name leaves `out` as it was. The names must match those in ViewerName for a value to
// survive the round trip.
bool ViewerFromName(const std::string& name, Viewer& out) {
    static const std::pair<const char*, Viewer> names[] = {{"finish", Viewer::Finish}, {"skip", Viewer::Skip},
                                                           {"fail", Viewer::Fail},     {"late", Viewer::Late},
                                                           {"hang", Viewer::Hang},     {"press", Viewer::Press}};
    for (const auto& [n, v] : names)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

std::string ViewerName(Viewer v) {
    switch (v) {
    case Viewer::Finish: return "finish";
    case Viewer::Skip: return "skip";
    case Viewer::Fail: return "fail";
    case Viewer::Late: return "late";
    case Viewer::Hang: return "hang";
    case Viewer::Press: return "press";
    }
    return "finish";
}

void SetViewer(Viewer v) { g_viewer = v; }
Viewer CurrentViewer() { return g_viewer; }

bool AwaitEvents(float seconds) { return events().await(seconds); }

// ---------------- Network ----------------

Network::Network(std::string name, std::string path, std::string query)
    : name_(std::move(name)), path_(std::move(path)), query_(std::move(query)) {}

Network& Network::AdMob() {
    // One instance for the whole process, so the `this` held by pending HTTP callbacks and button
    // listeners stays valid.
    static Network n("AdMob", "/admob/v1/load", "unit");
    return n;
}

Network& Network::Placement() {
    static Network n("Placement", "/placement/v1/load", "placement");
    return n;
}

void Network::Load(const std::string& id, std::function<void(bool)> done) {
    ensureSystem();
    ++requests_;
    loading_ = true;
    // Each request remembers its number. If a second Load makes the counter 2 before the first
    // answer arrives, that answer carries 1 and is dropped: loading_ stays true for the newer
    // request and the first `done` is never called.
    const int generation = ++loadGeneration_;
    net::HttpRequest request;
    request.url = baseUrl() + path_ + "?" + query_ + "=" + net::Http::EscapeURL(id);
    request.timeoutSeconds = 5.0f;
    net::Http::Send(request, [this, generation, done](const net::HttpResponse& r) {
        if (generation != loadGeneration_) return;  // a reset or a newer request came between
        loading_ = false;
        bool ok = false;
        if (r.ok && r.status == 200) {
            std::optional<Json> j = ParseJson(r.body);
            // The object test comes first, and a missing key reads as the null default, which
            // fails the type test just as a wrong type does.
            if (j && j->is_object() && (*j).value("ad", Json()).is_string() && (*j).value("seconds", Json()).is_number()) {
                const double s = (*j)["seconds"].get<double>();
                // A length of 0 is refused and 600 is the longest taken. Any refused answer counts
                // as a failed load and leaves loaded_, ad_ and seconds_ untouched.
                if (s > 0 && s <= 600) {
                    ad_ = (*j)["ad"].get<std::string>();
                    seconds_ = static_cast<float>(s);
                    loaded_ = true;
                    ok = true;
                }
            }
        }
        if (done) done(ok);
    });
}

// After a close with a late reward the screen object still exists, hidden, so screen_ alone would
// not tell.
bool Network::Showing() const { return screen_ != nullptr && !over_; }

bool Network::Show(std::function<void(Ending)> ended, std::function<void()> rewarded) {
    // A loaded video is good for one show. A screen that is kept for a late reward also blocks the
    // next show until the reward is sent or Dismiss is called.
    if (!loaded_ || screen_) return false;
    ensureSystem();
    loaded_ = false;
    ended_ = std::move(ended);
    rewarded_ = std::move(rewarded);
    // finish leaves over_ true, so it must be cleared here; otherwise Step would take its
    // late-reward branch and never run the countdown.
    pressedSkip_ = pressedClose_ = over_ = false;
    lateAt_ = -1;
    start_ = Time::unscaledTime;
    report("impression");
    if (g_viewer == Viewer::Fail) {
        // The video could not be played: no screen at all.
        screen_ = nullptr;
        auto e = ended_;
        if (e) events().post([e] { e(Ending::FailedToShow); });
        ended_ = nullptr;
        rewarded_ = nullptr;
        // True although nothing is on screen: the failure already travels through `ended`, and
        // false would make both client forms raise it a second time.
        return true;
    }
    int errors = 0;
    screen_ = SceneLoader::Build(*ParseJson(kScreenLayout), nullptr, "AdScreen", "ad network", errors);
    if (!screen_) return false;
    DontDestroyOnLoad(screen_);
    if (auto* t = screen_->transform.Find("Network")) t->gameObject->GetComponent<Text>()->text = name_;
    auto* skip = screen_->transform.Find("Skip")->gameObject->GetComponent<Button>();
    auto* close = screen_->transform.Find("Close")->gameObject->GetComponent<Button>();
    // The listeners only set flags; Step checks them against the clock and is the one place that
    // ends the show.
    skip->onClick.AddListener([this] { pressedSkip_ = true; });
    close->onClick.AddListener([this] { pressedClose_ = true; });
    // Sets the countdown and the buttons before the first frame. No time has passed and seconds_
    // is above 0, so this call cannot end the show.
    Step();
    return true;
}

void Network::report(const std::string& event) {
    net::HttpRequest request;
    request.method = "POST";
    request.url = baseUrl() + "/v1/events";
    request.headers["Content-Type"] = "application/json";
    request.body = DumpJson(Json{{"network", name_}, {"ad", ad_}, {"event", event}});
    request.timeoutSeconds = 5.0f;
    net::Http::Send(request, [](const net::HttpResponse&) {});
}

// With an immediate reward the rewarded event is queued before the ending, so its handlers run
// first; with a delayed one the ending comes first. Vanished sends neither a report nor an event,
// so the caller hears nothing.
void Network::finish(Ending e, bool reward, float rewardDelay) {
    over_ = true;
    if (screen_) screen_->SetActive(false);
    auto ended = ended_;
    auto rewarded = rewarded_;
    if (e != Ending::Vanished) report(e == Ending::Skipped ? "skip" : "close");
    if (reward && rewardDelay <= 0) {
        report("reward");
        if (rewarded) events().post(rewarded);
    }
    if (e != Ending::Vanished && ended) events().post([ended, e] { ended(e); });
    if (reward && rewardDelay > 0) {
        // A close at 15.0 sets this to 15.5. screen_ and rewarded_ are kept on purpose: Step
        // returns early without a screen, and it needs the callback to send the reward.
        lateAt_ = Time::unscaledTime + rewardDelay;
        return;  // the screen object waits to send the late reward
    }
    if (screen_) Destroy(screen_);
    screen_ = nullptr;
    ended_ = nullptr;
    rewarded_ = nullptr;
}

// The callbacks are dropped uncalled, and a late reward still waiting is lost with them. Step also
// uses this to clean up after it has queued a copy of the late reward.
void Network::Dismiss() {
    if (screen_) Destroy(screen_);
    screen_ = nullptr;
    over_ = false;
    lateAt_ = -1;
    ended_ = nullptr;
    rewarded_ = nullptr;
}

// A request under way is not cancelled and may still bring in a new video.
void Network::ExpireLoaded() {
    loaded_ = false;
    ad_.clear();
}

void Network::Step() {
    if (!screen_) return;
    if (over_) {
        if (lateAt_ >= 0 && Time::unscaledTime >= lateAt_) {
            report("reward");
            if (rewarded_) events().post(rewarded_);
            Dismiss();
        }
        return;
    }
    const double elapsed = Time::unscaledTime - start_;
    const bool atEnd = elapsed >= seconds_;
    // Rounded up, so a 15 second video shows 15 at 0.2 seconds and 1 at 14.5; past the end the
    // value is held at 0.
    if (auto* t = screen_->transform.Find("Countdown"))
        t->gameObject->GetComponent<Text>()->text = std::to_string(std::max(0, static_cast<int>(std::ceil(seconds_ - elapsed))));
    // The two buttons are never active together. A video of one second or less reaches its end
    // before Skip can appear.
    screen_->transform.Find("Skip")->gameObject->SetActive(elapsed >= kSkipFrom && !atEnd);
    screen_->transform.Find("Close")->gameObject->SetActive(atEnd);
    switch (g_viewer.load()) {
    case Viewer::Skip:
        if (elapsed >= kSkipFrom) pressedSkip_ = true;
        break;
    case Viewer::Press: break;
    // The viewers without a case of their own press Close by themselves once the video is over.
    default:
        if (atEnd) pressedClose_ = true;
        break;
    }
    if (pressedSkip_ && elapsed >= kSkipFrom && !atEnd) {
        finish(Ending::Skipped, false, 0);
    } else if (pressedClose_ && atEnd) {
        // A reward is given only on this path: Late gets it after kLateReward, Hang gets none, the
        // others get it at once.
        switch (g_viewer.load()) {
        case Viewer::Hang: finish(Ending::Vanished, false, 0); break;
        case Viewer::Late: finish(Ending::Finished, true, kLateReward); break;
        default: finish(Ending::Finished, true, 0); break;
        }
    }
}

// ---------------- the mobile-ads form ----------------

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd a;
    return a;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& unit) {
    Network::AdMob().Load(unit, [](bool ok) {
        // The subscribers are read when the answer arrives, so those added after LoadAd are told
        // too. Success raises no event; callers ask IsLoaded.
        if (!ok) raise(Instance().OnAdFailedToLoad);
    });
}

bool RewardBasedVideoAd::IsLoaded() const { return Network::AdMob().IsLoaded(); }
bool RewardBasedVideoAd::IsLoading() const { return Network::AdMob().IsLoading(); }

void RewardBasedVideoAd::Show() {
    // The subscribers as they stand now: the event thread never reads the lists themselves.
    auto closed = OnAdClosed, failed = OnAdFailedToShow, rewarded = OnAdRewarded;
    const bool shown = Network::AdMob().Show(
        [closed, failed](Ending e) {
            for (const auto& h : e == Ending::FailedToShow ? failed : closed)
                if (h) h();
        },
        [rewarded] {
            for (const auto& h : rewarded)
                if (h) h();
        });
    // Reached when no video was loaded or a screen was still up.
    if (!shown) raise(OnAdFailedToShow);
}

// ---------------- the placement form ----------------

void Advertisement::Initialize(const std::string& gameId) {
    g_placement.gameId = gameId;
    g_placement.initialized = true;
    loadPlacement();
}

bool Advertisement::isInitialized() { return g_placement.initialized; }

bool Advertisement::IsReady(const std::string& placement) {
    if (!g_placement.initialized || placement != g_placement.placement) return false;
    Network& n = Network::Placement();
    // The retryAt test keeps a caller that polls every frame from cutting the back-off short.
    if (!n.IsLoaded() && !n.IsLoading() && g_placement.retryAt < 0) loadPlacement();
    return n.IsLoaded();
}

void Advertisement::Show(const std::string& placement, ShowOptions options) {
    auto callback = options.resultCallback;
    auto ended = [callback](Ending e) {
        if (!callback) return;
        callback(e == Ending::FailedToShow ? ShowResult::Failed
                 : e == Ending::Skipped    ? ShowResult::Skipped
                                           : ShowResult::Finished);
    };
    // The placement's video comes again after each show.
    auto reload = [] { World::Get().Post([] { loadPlacement(); }); };
    // A wrong placement name stops before Network::Show, so the loaded video is not spent.
    const bool shown = placement == g_placement.placement &&
                       Network::Placement().Show(
                           [ended, reload](Ending e) {
                               ended(e);
                               reload();
                           },
                           nullptr);
    if (!shown && callback) events().post([callback] { callback(ShowResult::Failed); });
}

void ResetLibrary() {
    for (Network* n : {&Network::AdMob(), &Network::Placement()}) {
        n->loaded_ = n->loading_ = false;
        n->ad_.clear();
        n->requests_ = 0;
        // Raised, not set to 0: an answer to a request sent before the reset must not match the
        // number of a new one.
        ++n->loadGeneration_;
        n->screen_ = nullptr;  // the world's reset has taken the screen away
        n->over_ = false;
        n->lateAt_ = -1;
        n->ended_ = nullptr;
        n->rewarded_ = nullptr;
    }
    auto& a = RewardBasedVideoAd::Instance();
    a.OnAdClosed.clear();
    a.OnAdRewarded.clear();
    a.OnAdFailedToLoad.clear();
    a.OnAdFailedToShow.clear();
    // This clears `initialized` too, so Initialize has to be called again before a placement can
    // be ready.
    g_placement = PlacementState{};
    // In a window the player presses the screen's buttons; headless runs watch to the end.
    g_viewer = Application::isHeadless ? Viewer::Finish : Viewer::Press;
}

namespace {
const ClassState resetLibrary("engine::ads", [] { ResetLibrary(); });
}

}  // namespace engine::ads
