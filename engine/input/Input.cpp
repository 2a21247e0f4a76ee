/*
 * Turns queued pointer, key and text events into one steady picture per frame. The feeding methods
 * append to a queue in the shared State; BeginFrame drains it in order, and the queries read the
 * result, so they hold still until the next BeginFrame. A frame never shows both a press and a
 * release: events that would break this stay queued for later frames.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>

#include "engine/core/ClassState.h"

namespace engine {

namespace {

struct Raw {
    enum Kind { Down, Move, Up, KeyDown, KeyUp, Text } kind;
    glm::vec2 pos{0.0f};
    std::string text;
};

struct State {
    std::vector<Raw> queue;
    // This frame.
    bool down = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    glm::vec2 pos{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 lastPos{0.0f};
    std::set<std::string> held, keysDown, keysUp;
    std::string typed;
    // A tap fed between two frames (down and up): the up waits for the next frame.
    bool upPending = false;
    glm::vec2 upPos{0.0f};
};

// Built on the first call, so other static objects can use it during start-up.
State& st() {
    static State s;
    return s;
}

}  // namespace

void Input::PointerDown(glm::vec2 p) { st().queue.push_back({Raw::Down, p, {}}); }
void Input::PointerMove(glm::vec2 p) { st().queue.push_back({Raw::Move, p, {}}); }
void Input::PointerUp(glm::vec2 p) { st().queue.push_back({Raw::Up, p, {}}); }
void Input::Key(const std::string& key, bool down) { st().queue.push_back({down ? Raw::KeyDown : Raw::KeyUp, {}, key}); }
void Input::TypeText(const std::string& text) { st().queue.push_back({Raw::Text, {}, text}); }

// Fed down, up, down, up at once, this takes four frames: first press, its release, second press,
// its release.
void Input::BeginFrame() {
    auto& s = st();
    s.pressed = s.released = false;
    s.keysDown.clear();
    s.keysUp.clear();
    s.typed.clear();
    s.lastPos = s.pos;
    if (s.upPending) {
        s.upPending = false;
        s.down = false;
        s.released = true;
        s.pos = s.upPos;
    }
    // The loop walks a local vector because the cases below refill s.queue with the events that
    // must wait.
    auto queue = std::move(s.queue);
    s.queue.clear();
    for (size_t i = 0; i < queue.size(); ++i) {
        const Raw& r = queue[i];
        switch (r.kind) {
            case Raw::Down:
                if (s.released) {  // a second tap in one frame waits for the next
                    s.queue.assign(queue.begin() + static_cast<long>(i), queue.end());
                    // The break leaves just the switch, so i is pushed to the end to stop the
                    // loop; keys and text behind this press wait too, keeping their order.
                    i = queue.size();
                    break;
                }
                s.down = true;
                s.pressed = true;
                s.pos = r.pos;
                // Movement counts from the new touch: with the pointer last at x 20, a down at 100
                // and a move to 130 give 30, not 110.
                s.lastPos = r.pos;
                break;
            case Raw::Move:
                if (s.released) {
                    s.queue.assign(queue.begin() + static_cast<long>(i), queue.end());
                    i = queue.size();
                    break;
                }
                s.pos = r.pos;
                break;
            case Raw::Up:
                // A release with no press before it, as after Reset, is dropped.
                if (!s.down) break;
                if (s.pressed) {
                    // Down and up in the same frame: the touch is seen as begun now and ended next frame.
                    s.upPending = true;
                    s.upPos = r.pos;
                    s.pos = r.pos;
                    // Anything after the release belongs to later frames.
                    s.queue.assign(queue.begin() + static_cast<long>(i) + 1, queue.end());
                    i = queue.size();
                    break;
                }
                s.down = false;
                s.released = true;
                s.pos = r.pos;
                break;
            case Raw::KeyDown:
                // A repeated key-down for a held key is no new press. A key pressed and released
                // within one frame shows in keysDown and keysUp, but not in held.
                if (!s.held.count(r.text)) s.keysDown.insert(r.text);
                s.held.insert(r.text);
                break;
            case Raw::KeyUp:
                s.held.erase(r.text);
                s.keysUp.insert(r.text);
                break;
            case Raw::Text: s.typed += r.text; break;
        }
    }
    s.delta = s.pos - s.lastPos;
}

void Input::Reset() { st() = State{}; }

static const ClassState resetInput("Input", [] { Input::Reset(); });

int Input::touchCount() {
    auto& s = st();
    // In the release frame down is already false; released keeps the touch visible for its Ended
    // phase.
    return (s.down || s.released) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    auto& s = st();
    Touch t;
    // The default Touch also has phase Began, so touchCount is what tells it from a real new
    // touch.
    if (index != 0 || touchCount() == 0) return t;
    t.position = s.pos;
    t.deltaPosition = s.delta;
    if (s.pressed) t.phase = TouchPhase::Began;
    else if (s.released) t.phase = TouchPhase::Ended;
    else if (s.delta != glm::vec2(0.0f)) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

glm::vec3 Input::mousePosition() { return {st().pos, 0.0f}; }
bool Input::GetMouseButton(int b) { return b == 0 && st().down; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && st().pressed; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && st().released; }
bool Input::GetKey(const std::string& k) { return st().held.count(k) > 0; }
bool Input::GetKeyDown(const std::string& k) { return st().keysDown.count(k) > 0; }
bool Input::GetKeyUp(const std::string& k) { return st().keysUp.count(k) > 0; }
bool Input::anyKeyDown() { return !st().keysDown.empty() || st().pressed; }
// The reference points into the shared state, so the text changes at the next BeginFrame.
const std::string& Input::inputString() { return st().typed; }
bool Input::pressedThisFrame() { return st().pressed; }
bool Input::releasedThisFrame() { return st().released; }

}  // namespace engine
