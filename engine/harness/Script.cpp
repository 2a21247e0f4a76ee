/*
 * Drives the engine without a window, from text commands down to single frames. RunFile reads a
 * script and passes it to RunText, which hands each line to RunLine; that strips comments, handles
 * expectations and sends the command to its handler through dispatch. The stepping functions all
 * end in StepFrame, which collects outstanding answers, paces the frame and steps the world. Boot
 * sets the frame time and waiting mode they share, so it should come before any stepping that
 * depends on its options.
 */
#include "engine/harness/Script.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/ads/AdNetwork.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/JsonText.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/Network.h"
#include "engine/net/Http.h"

namespace engine::harness {

namespace {
float g_frameTime = 1.0f / 60.0f;
bool g_realTimeWaits = true;

// Carriage returns count as blanks, so scripts with Windows line endings work. A text of blanks
// alone gives an empty string.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
}  // namespace

void Boot(const Options& o) {
    // The frame time is a divisor in the stepping functions, so zero, negative and NaN values all
    // fall back to 1/60.
    g_frameTime = o.frameTime > 0.0f ? o.frameTime : 1.0f / 60.0f;
    Application::isHeadless = true;
    if (!o.resources.empty()) Application::resourcesPath = o.resources;
    // Bundles shipped with the application lie beside the other resources.
    if (!Application::resourcesPath.empty()) Application::streamingAssetsPath = Application::resourcesPath + "/StreamingAssets";
    // An empty option leaves the path as it was; the default applies only when no path has been
    // set at all.
    if (!o.dataDir.empty()) Application::persistentDataPath = o.dataDir;
    if (Application::persistentDataPath.empty()) Application::persistentDataPath = Application::DefaultDataPath();
    PlayerPrefs::Close();  // the next use opens the store in this run's data folder
    std::error_code ec;
    std::filesystem::create_directories(Application::persistentDataPath, ec);
    if (o.seed) Random::InitState(*o.seed);
    g_realTimeWaits = o.realTimeWaits;
    World::Get().Reset();
    SceneManager::Reset();
    SceneLoader::ClearCache();
}

float FrameTime() { return g_frameTime; }

namespace {
// With a live room client the frames keep to the wall clock: the room's peers
// and services run in real time, and so must the seconds the game counts.
void paceFrame() {
    using Clock = std::chrono::steady_clock;
    // The moment the next frame is due, kept between calls. The default value means no schedule is
    // running, and leaving live mode returns to it so that a later session starts afresh.
    static Clock::time_point next{};
    if (!net::Network::IsLive() || !g_realTimeWaits) {
        next = {};
        return;
    }
    auto now = Clock::now();
    auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(g_frameTime));
    // A lag of up to 250 ms is made up by running frames without sleeping. Beyond that the
    // schedule restarts from now, so a 400 ms stall causes no burst of frames.
    if (next == Clock::time_point{} || now > next + std::chrono::milliseconds(250)) next = now;  // after a stall
    else if (now < next) std::this_thread::sleep_until(next);
    next += frame;
}
}  // namespace

void StepFrame() {
    // Frames here run as fast as they can: an answer from a service on this
    // machine would land any number of frames late. Each frame therefore first
    // takes the answers of the requests already sent, so a script against the
    // stand-ins gives the same result every run. The ad library's events (raised
    // on its own thread) are taken the same way.
    const float wait = g_realTimeWaits ? kAnswerWaitSeconds : 0.0f;
    net::Http::AwaitAnswers(wait);
    ads::AwaitEvents(wait);
    paceFrame();
    World::Get().Step(g_frameTime);
}

void StepFrames(int frames) {
    for (int i = 0; i < frames && !Application::quitRequested; ++i) StepFrame();
}

void StepSeconds(float seconds) {
    // The small subtraction absorbs float rounding. With a frame time of 0.01, one second divides
    // to about 100.000002, which would round up to 101 frames instead of 100.
    double frames = std::ceil(static_cast<double>(seconds) / g_frameTime - 1e-4);
    // Written as a negation so that NaN is turned away along with zero and negative counts.
    if (!(frames > 0)) return;
    // The limit is applied while the count is still a double, since converting a value too large
    // for int is undefined.
    StepFrames(static_cast<int>(std::min(frames, static_cast<double>(kMaxFrames))));
}

namespace {
bool parseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The number must take up the whole text, so "3x" is refused. Forms such as "inf" and "nan" do
    // pass here, which is why the callers test for finite values.
    return !text.empty() && end && *end == '\0';
}
}  // namespace

bool ParseFrames(const std::string& word, int& frames, std::string& error) {
    double n = 0;
    // The range is tested before the cast to int. "1e3" is accepted as 1000, while "2.5" fails the
    // whole-number test. On failure the caller's frames value is left untouched.
    if (!parseNumber(word, n) || !std::isfinite(n) || n < 0 || n > static_cast<double>(kMaxFrames) ||
        std::floor(n) != n) {
        error = "frames: give a whole number from 0 to " + std::to_string(kMaxFrames) + ", not '" + word + "'";
        return false;
    }
    frames = static_cast<int>(n);
    return true;
}

bool ParseSeconds(const std::string& word, double& seconds, std::string& error) {
    double s = 0;
    // NaN compares false with both bounds, so without the finite test it would be accepted.
    if (!parseNumber(word, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds) {
        error = "seconds: give a number from 0 to " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                ", not '" + word + "'";
        return false;
    }
    seconds = s;
    return true;
}

std::optional<Json> ParseScriptJson(const std::string& text, std::string& error) {
    JsonParseOptions options;
    options.maxDepth = kJsonDepth;
    std::string why;
    auto j = ParseJson(text, &why, options);
    if (!j) error = "'" + text + "' is not JSON (" + why + ")";
    return j;
}

bool StepUntil(const std::function<bool()>& condition, float maxSeconds) {
    int frames = static_cast<int>(std::ceil(maxSeconds / g_frameTime));
    // The condition is looked at before each frame and once more after the last, so a change made
    // by the final frame still counts. With no time given, it is only looked at and no frame runs.
    for (int i = 0; i < frames; ++i) {
        if (condition()) return true;
        StepFrame();
    }
    return condition();
}

bool AwaitRealTime(const std::function<bool()>& done, double seconds) {
    if (!g_realTimeWaits) return done();
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration<double>(seconds);
    const auto frame = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(g_frameTime));
    auto next = clock::now();
    // The condition comes before the deadline, so an answer that arrived during the last frame
    // succeeds even when the time has just run out.
    while (!done()) {
        if (clock::now() > deadline || Application::quitRequested) return false;
        StepFrame();
        next += frame;
        // A frame that overran moves the schedule to the present, so lost time is not made up with
        // a run of fast frames.
        if (next < clock::now()) next = clock::now();
        std::this_thread::sleep_until(next);
    }
    return true;
}

bool StepUntilAnswered(const std::function<bool()>& condition, float maxSeconds, double realSeconds) {
    // The real-time wait begins only if the fast steps ended without the condition holding.
    return StepUntil(condition, maxSeconds) || AwaitRealTime(condition, realSeconds);
}

void CommandTable::Add(const std::string& name, const std::string& usage, Handler run) {
    // Adding a name again replaces the earlier command.
    commands_[name] = Command{name, usage, std::move(run)};
}

const Command* CommandTable::Find(const std::string& name) const {
    // The pointer leads into the map, where it stays valid while other commands are added.
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::string StripComment(const std::string& line) {
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and a later # inside it
            // is kept.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::vector<std::string> SplitWords(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

Result ScriptRunner::dispatch(const std::string& raw, int lineNumber, const std::string& file) {
    std::string line = trim(raw);
    size_t sp = line.find_first_of(" \t");
    // Without a blank, sp is npos and the whole line becomes the name.
    std::string name = line.substr(0, sp);
    const Command* cmd = table_.Find(name);
    if (!cmd) return Result::Fail("unknown command '" + name + "'");
    if (!started_) {
        // An unknown command has already returned, so it does not use up the callback. The flag is
        // set before the call, so a command run from inside the callback does not trigger it
        // again.
        started_ = true;
        if (beforeFirst) beforeFirst(name);
    }
    Context ctx;
    ctx.args = sp == std::string::npos ? "" : trim(line.substr(sp));
    ctx.words = SplitWords(ctx.args);
    ctx.line = lineNumber;
    ctx.file = file;
    // The count is cumulative, so only the difference across the call tells what this command
    // logged.
    int errorsBefore = Log::ErrorCount();
    Result r = cmd->run(ctx);
    // A command that logged errors did not fully work, whatever it answered.
    if (r.ok && Log::ErrorCount() > errorsBefore) {
        r.soft = true;
        if (r.error.empty()) r.error = std::to_string(Log::ErrorCount() - errorsBefore) + " error(s) logged";
    }
    return r;
}

Result ScriptRunner::RunLine(const std::string& raw, int lineNumber, const std::string& file) {
    std::string line = trim(StripComment(raw));
    if (line.empty()) return Result::Ok();
    if (line.rfind("expect ", 0) == 0) {
        std::string rest = trim(line.substr(7));
        // `<query> == <json>`, or `<query> in [<json>, ...]` for an answer that a rule allows several
        // values of (a random draw). A line with " == " is always the first form, as it always was.
        size_t at = rest.rfind(" == ");
        const bool among = at == std::string::npos && (at = rest.find(" in [")) != std::string::npos;
        if (at == std::string::npos)
            return Result::Fail("expect needs '<query> == <json>' or '<query> in [<json>, ...]'");
        std::string query = trim(rest.substr(0, at));
        // Both separators are skipped by four characters, which leaves the bracket of the list in
        // place: "pick in [1,2]" splits at 4 and gives "[1,2]".
        std::string wantText = trim(rest.substr(at + 4));
        std::string error;
        // The expected value is parsed before the query is dispatched, so a malformed expectation
        // fails without running the command.
        auto want = ParseScriptJson(wantText, error);
        if (!want) return Result::Fail("expect: " + error);
        if (among && (!want->is_array() || want->empty()))
            return Result::Fail("expect: 'in' needs a list of one or more values");
        // The query goes to dispatch directly, so its answer is compared here and not printed.
        Result got = dispatch(query, lineNumber, file);
        if (!got.ok) return got;
        if (!got.value) return Result::Fail("expect: '" + query + "' is not a query");
        const bool held =
            among ? std::find(want->begin(), want->end(), *got.value) != want->end() : *got.value == *want;
        if (!held) {
            return Result::Fail("expect failed: " + query + ": expected " + (among ? "one of " : "") + DumpJson(*want) +
                                " but got " + DumpJson(*got.value));
        }
        return Result::Ok();
    }
    Result r = dispatch(line, lineNumber, file);
    // Out at once, not when the run ends: a script or a program watching a
    // running client reads each answer as it is made.
    if (r.ok && r.value) out_ << DumpJson(*r.value) << "\n" << std::flush;
    return r;
}

int ScriptRunner::RunText(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool failed = false;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the reported number matches the line in the
        // script.
        ++number;
        Result r = RunLine(line, number, name);
        // A hard failure ends the script at once; a soft one is reported and remembered, and the
        // following lines still run.
        if (!r.ok) {
            err_ << name << ":" << number << ": " << r.error << std::endl;
            return 1;
        }
        if (r.soft) {
            err_ << name << ":" << number << ": " << r.error << std::endl;
            failed = true;
        }
        // A quit request ends the script after the current line, and the result reflects the lines
        // run so far.
        if (Application::quitRequested) break;
    }
    return failed ? 1 : 0;
}

int ScriptRunner::RunFile(const std::string& path) {
    std::error_code ec;
    // A missing path would also fail the regular-file test, so existence is checked first to give
    // each case its own message.
    if (!std::filesystem::exists(path, ec)) {
        err_ << path << ": no such script\n";
        return 2;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        err_ << path << ": not a script file (a folder?)\n";
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err_ << path << ": cannot read the script\n";
        return 2;
    }
    std::ostringstream ss;
    // The script is read in full before its first command runs.
    ss << in.rdbuf();
    return RunText(ss.str(), path);
}

}  // namespace engine::harness
