/*
 * Ties each caption to one call on MiniGameAPI and writes the reply to the log. Awake registers a
 * method per caption, all of them leading to Press, while Start sends a first mushroom check
 * without waiting for a button.
 */
#include "events/dev/TestMIniGame.h"

#include "engine/base/Log.h"
#include "online/MiniGameAPI.h"

namespace Brindle {

REGISTER_COMPONENT(TestMIniGame)

namespace {
void logCheck(const MiniGameAPI::Reply& r) {
    // A check that got through logs the found flag and the seconds, such as True 30; a failed one
    // logs neither.
    engine::Log::Info(r.failed() ? "Failed" : std::string(r.found() ? "True" : "False") + " " + std::to_string(r.seconds));
}
void logDone(const MiniGameAPI::Reply& r) { engine::Log::Info(r.failed() ? "Failed" : "Succeeded"); }
}  // namespace

const std::vector<std::string>& TestMIniGame::Buttons() {
    static const std::vector<std::string> captions = {"Check Mushroom", "Store Mushroom", "Get Mushroom",
                                                      "Discard Mushroom", "Check Mine", "Start Mining", "Stop Mining"};
    return captions;
}

void TestMIniGame::Awake() {
    for (const std::string& c : Buttons()) RegisterMethod(c, [this, c] { Press(c); });
}

void TestMIniGame::Start() { MiniGameAPI::CheckMushroom(logCheck); }

// Captions are matched by their exact text, so a caption changed in Buttons must change here too;
// an unknown one does nothing.
void TestMIniGame::Press(const std::string& caption) {
    if (caption == "Check Mushroom") MiniGameAPI::CheckMushroom(logCheck);
    else if (caption == "Store Mushroom") MiniGameAPI::StoreMushroom(logDone);
    else if (caption == "Get Mushroom") MiniGameAPI::GetMushroom(logDone);
    else if (caption == "Discard Mushroom") MiniGameAPI::DiscardMushroom(logDone);
    else if (caption == "Check Mine") MiniGameAPI::CheckMine(logCheck, 1);
    else if (caption == "Start Mining") MiniGameAPI::StartMining(logDone, 1);
    else if (caption == "Stop Mining") MiniGameAPI::StopMining(logDone, 1);
}

}  // namespace Brindle
