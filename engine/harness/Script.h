#pragma once
// The headless harness: boots the engine without a window, steps frames, and
// runs scripts of commands, one a line:
//
//   scene HomeScene
//   seconds 2.5
//   expect find Canvas/HUD == true
//
// Every query prints one JSON line. `expect <query> == <json>` fails the run
// with the line number, the query and both values.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/JsonFields.h"

namespace engine::harness {

struct Options {
    float frameTime = 1.0f / 60.0f;
    std::optional<uint64_t> seed;
    std::string dataDir;    // where every file of the run goes
    std::string resources;  // resources/ folder; found from the executable when empty
    // Off, nothing waits on the wall clock: a frame takes only the answers
    // already in, the frames are not paced to real time, and a wait at real
    // pace (AwaitRealTime) looks once. For runs that must go fast whatever
    // the services do (the fuzz targets), not for scripts against them.
    bool realTimeWaits = true;
};

// What a script may ask for at most: a step longer than these is refused
// rather than left to run for hours, and JSON in a line nests no deeper than
// kJsonDepth (the value is walked again when compared and printed).
inline constexpr long long kMaxFrames = 10000000;  // frames of one `frames` command
inline constexpr double kMaxSeconds = 86400.0;    // seconds of one `seconds` command
inline constexpr int kJsonDepth = 64;

// The argument of `frames N`: a whole number from 0 to kMaxFrames.
bool ParseFrames(const std::string& word, int& frames, std::string& error);
// The argument of `seconds S`: a finite number from 0 to kMaxSeconds.
bool ParseSeconds(const std::string& word, double& seconds, std::string& error);
// JSON given in a script line, with the nesting limit.
std::optional<Json> ParseScriptJson(const std::string& text, std::string& error);

// Boots the engine headless: paths, the seeded generator, a clean world.
void Boot(const Options& options);
float FrameTime();
// How long one frame step waits for the answers of requests already sent
// before they fail as timed out (engine::net::Http::AwaitAnswers).
inline constexpr float kAnswerWaitSeconds = 5.0f;
// One frame: the answers already on their way are handed to the main loop
// first, then the world steps.
void StepFrame();
void StepFrames(int frames);
// Steps the frames that cover the time, at most kMaxFrames.
void StepSeconds(float seconds);
// Steps until the condition holds or the time runs out; true when it held.
bool StepUntil(const std::function<bool()>& condition, float maxSeconds);
// Steps frames at the pace of real time until done() holds, so that the
// game's own time-outs keep their meaning; false after the limit.
bool AwaitRealTime(const std::function<bool()>& done, double seconds);
// For an answer from another thread or process: steps at full speed for
// maxSeconds of game time, then, since free frames say nothing about how long
// a loaded machine takes to answer, at real pace for up to realSeconds more.
bool StepUntilAnswered(const std::function<bool()>& condition, float maxSeconds, double realSeconds = 30.0);

struct Result {
    bool ok = true;
    std::optional<Json> value;  // queries answer one JSON value
    std::string error;
    // The command did what it could but something failed; the script goes on and the run fails.
    bool soft = false;

    static Result Ok() { return {}; }
    static Result Value(Json v) {
        Result r;
        r.value = std::move(v);
        return r;
    }
    static Result Fail(std::string message) {
        Result r;
        r.ok = false;
        r.error = std::move(message);
        return r;
    }
};

struct Context {
    std::string args;  // the rest of the line after the command word
    std::vector<std::string> words;  // args split at spaces
    int line = 0;
    std::string file;
};

using Handler = std::function<Result(Context&)>;

struct Command {
    std::string name;
    std::string usage;
    Handler run;
};

class CommandTable {
public:
    void Add(const std::string& name, const std::string& usage, Handler run);
    const Command* Find(const std::string& name) const;
    const std::map<std::string, Command>& all() const { return commands_; }

private:
    std::map<std::string, Command> commands_;
};

class ScriptRunner {
public:
    explicit ScriptRunner(const CommandTable& table, std::ostream& out, std::ostream& err)
        : table_(table), out_(out), err_(err) {}
    // Runs before the first command with that command's name (the game starts its
    // registry here unless the script begins by loading a scene).
    std::function<void(const std::string& firstCommand)> beforeFirst;

    // Returns the process exit code: 0 when every command and expectation held,
    // 1 when one failed, 2 when the script is missing or not a readable file.
    int RunFile(const std::string& path);
    int RunText(const std::string& text, const std::string& name);
    // One command line; its query answer (if any) is printed.
    Result RunLine(const std::string& line, int lineNumber, const std::string& file);

private:
    Result dispatch(const std::string& line, int lineNumber, const std::string& file);
    const CommandTable& table_;
    std::ostream& out_;
    std::ostream& err_;
    bool started_ = false;
};

// Strips a trailing comment: '#' at the start or after a space, outside quotes.
std::string StripComment(const std::string& line);
std::vector<std::string> SplitWords(const std::string& s);

}  // namespace engine::harness
