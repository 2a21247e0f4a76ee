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
};

// Boots the engine headless: paths, the seeded generator, a clean world.
void Boot(const Options& options);
float FrameTime();
void StepFrames(int frames);
void StepSeconds(float seconds);
// Steps until the condition holds or the time runs out; true when it held.
bool StepUntil(const std::function<bool()>& condition, float maxSeconds);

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

    // Returns the process exit code: 0 when every command and expectation held.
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
