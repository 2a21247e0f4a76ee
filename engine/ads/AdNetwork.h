#pragma once
// The client library of the local ad network (the stand-in farm-ads, setting
// services.adnet.url), in the two forms the rewarded-video services offer:
//
//  - RewardBasedVideoAd (the mobile-ads kind): LoadAd(request, unit),
//    IsLoaded(), Show(); events closed, rewarded, failed to load, failed to show.
//  - Advertisement (the placement kind): Initialize(gameId) loads the
//    placements by itself; IsReady(placement), Show(placement, options) with
//    a result Failed, Skipped or Finished.
//
// A show puts the network's own full-screen "AdScreen" over everything: the
// network's name, a countdown over the video's length, "Skip" from the first
// second, "Close" at the end. Everything is timed on the engine's unscaled
// clock, so a headless run replays exactly. The events are raised on a thread
// of the library's own; AwaitEvents lets the headless stepping wait for them.
//
// How the viewer acts is the library's test setting (SetViewer): a window
// waits for presses on "AdScreen/Skip" and "AdScreen/Close".
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::ads {

enum class Viewer { Finish, Skip, Fail, Late, Hang, Press };
// "finish", "skip", ...; false for an unknown name.
bool ViewerFromName(const std::string& name, Viewer& out);
std::string ViewerName(Viewer v);
void SetViewer(Viewer v);
Viewer CurrentViewer();

// Blocks until every event raised so far has been handled on the event thread,
// for at most `seconds`; false when some were still out.
bool AwaitEvents(float seconds);

// How a video ended on screen.
enum class Ending { FailedToShow, Skipped, Finished, Vanished };

// One network's side of the library: loading, the screen, the events.
class Network {
public:
    static constexpr const char* kUrlSetting = "services.adnet.url";
    static Network& AdMob();
    static Network& Placement();

    const std::string& name() const { return name_; }
    // Asks for a video (unit or placement); `done(ok)` runs on the main loop when the network answered.
    void Load(const std::string& id, std::function<void(bool)> done);
    bool IsLoaded() const { return loaded_; }
    bool IsLoading() const { return loading_; }
    // Puts the loaded video on screen; `ended` runs on the event thread, and
    // `rewarded` (may be empty) when the video was watched. False (nothing
    // shown) when no video is loaded.
    bool Show(std::function<void(Ending)> ended, std::function<void()> rewarded);
    // Takes the screen away without any event (a caller gave up waiting).
    void Dismiss();
    // Forgets a loaded video (the network has nothing to fill it with any more).
    void ExpireLoaded();
    bool Showing() const;
    int requests() const { return requests_; }

    // The frame step of the screen (the library's own system on the world).
    void Step();

private:
    explicit Network(std::string name, std::string path, std::string query);
    void finish(Ending e, bool reward, float rewardDelay);
    void report(const std::string& event);

    std::string name_, path_, query_;
    bool loaded_ = false, loading_ = false;
    std::string ad_;
    float seconds_ = 0;
    int requests_ = 0;
    int loadGeneration_ = 0;
    // The show in progress.
    GameObject* screen_ = nullptr;
    double start_ = 0;
    bool pressedSkip_ = false, pressedClose_ = false;
    bool over_ = false;
    double lateAt_ = -1;
    std::function<void(Ending)> ended_;
    std::function<void()> rewarded_;
    friend void ResetLibrary();
};

// ---- the mobile-ads form ----
struct AdRequest {};

class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& Instance();
    std::vector<std::function<void()>> OnAdClosed, OnAdRewarded, OnAdFailedToLoad, OnAdFailedToShow;
    void LoadAd(const AdRequest& request, const std::string& unit);
    bool IsLoaded() const;
    bool IsLoading() const;
    void Show();
};

// ---- the placement form ----
enum class ShowResult { Failed, Skipped, Finished };
struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class Advertisement {
public:
    static void Initialize(const std::string& gameId);
    static bool isInitialized();
    // A placement is ready when its video has loaded; asking while nothing is
    // loaded or loading asks the network again.
    static bool IsReady(const std::string& placement);
    static void Show(const std::string& placement, ShowOptions options);
};

void ResetLibrary();

}  // namespace engine::ads
