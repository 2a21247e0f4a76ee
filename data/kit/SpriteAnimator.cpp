/*
 * Plays sprite sheet animations by shifting the material's texture offset from cell to cell. Play
 * finds an index by name, PerformPlay checks it and starts FrameRoutine, and that coroutine shows
 * a frame, waits and steps iFrame until it ends or is stopped. iFrame and iLastAnimation outlive
 * the coroutine, which is how a paused animation can go on from its frame.
 */
#include "data/kit/SpriteAnimator.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace Brindle {

REGISTER_COMPONENT(SpriteAnimator)

namespace {
// Starting and stopping must use the same name, or a running routine would not be found.
const char* kRoutine = "FrameRoutine";
}

void SpriteAnimator::Start() {
    if (bPlayOnStart) PerformPlay(iPlayOnStartIndex);
}

// The first animation of that name is played; an unknown name does nothing and is not logged.
void SpriteAnimator::Play(const std::string& name) {
    for (size_t i = 0; i < animList.size(); ++i)
        if (animList[i].animName == name) {
            PerformPlay(static_cast<int>(i));
            return;
        }
}

void SpriteAnimator::PerformPlay(int index) {
    if (index < 0 || static_cast<size_t>(index) >= animList.size()) {
        engine::Log::Error("SpriteAnimator on " + gameObject->name + ": no animation " + std::to_string(index));
        return;
    }
    const SpriteAnimation& a = animList[static_cast<size_t>(index)];
    // Nothing to show or no time per frame: the animation cannot run.
    if (a.spriteCoords.empty() || a.fps <= 0) {
        engine::Log::Warning("SpriteAnimator on " + gameObject->name + ": animation \"" + a.animName +
                             "\" has no frames or no frame rate");
        return;
    }
    // Asking again for the running animation leaves it alone, so a caller may repeat the request
    // without throwing it back.
    if (index == iLastAnimation && bPlaying) return;
    StopCoroutine(kRoutine);
    // On an inactive object the former animation has been stopped by now and no new one starts.
    if (gameObject->activeInHierarchy()) StartCoroutine(FrameRoutine(index), kRoutine);
}

void SpriteAnimator::showFrame(const SpriteAnimation& anim) {
    auto* r = GetComponent<engine::Renderer>();
    if (!r || iFrame < 0 || static_cast<size_t>(iFrame) >= anim.spriteCoords.size()) return;
    glm::vec2 c = anim.spriteCoords[static_cast<size_t>(iFrame)];
    // graphSize counts the cells of the sheet: with (4, 2), the cell (3, 1) gives the offset
    // (0.75, 0.5). A zero count is taken as 1 to avoid dividing by it.
    glm::vec2 g = graphSize;
    if (g.x == 0.0f) g.x = 1.0f;
    if (g.y == 0.0f) g.y = 1.0f;
    r->material.mainTextureOffset = {c.x / g.x, c.y / g.y};
}

engine::Routine SpriteAnimator::FrameRoutine(int a) {
    for (;;) {
        // Checked again on every pass, because the list can be edited during the wait. For the
        // same reason the reference below is fetched anew each time and must not be used after
        // co_await.
        if (a < 0 || static_cast<size_t>(a) >= animList.size()) co_return;
        const SpriteAnimation& anim = animList[static_cast<size_t>(a)];
        int count = static_cast<int>(anim.spriteCoords.size());
        if (count == 0 || anim.fps <= 0) co_return;
        int mode = anim.wrapMode == Default ? defaultWrapMode : anim.wrapMode;
        // A different animation starts at frame 0. The same one continues at iFrame, unless
        // bChangingFrame shows that a frame is already being waited on.
        if (a != iLastAnimation) {
            iLastAnimation = a;
            iFrame = 0;
            bChangingFrame = false;
        } else if (bChangingFrame) {
            co_return;
        }
        bChangingFrame = true;
        bPlaying = true;
        bool ends = false;
        // iFrame was stepped at the end of the last pass and may now lie outside the list: below 0
        // when running backwards, at count when running forwards.
        bool past = pong ? iFrame < 0 : iFrame >= count;
        if (past) {
            if (mode == Loop) {
                iFrame = 0;
            } else if (mode == PingPong) {
                if (pong) {
                    iFrame = count > 1 ? 1 : 0;
                    pong = false;
                } else {
                    // Turning skips the frame just shown. With 4 frames the order is 0 1 2 3 2 1 0
                    // 1: at 4 iFrame becomes 2, and at -1 it becomes 1. A single frame just stays
                    // at 0.
                    iFrame = count > 1 ? count - 2 : count - 1;
                    pong = true;
                }
            } else {
                // The other modes stop on the last frame, which is held for one more period before
                // the routine ends.
                iFrame = count - 1;
                ends = true;
            }
        }
        showFrame(anim);
        // The time of one frame in seconds; 10 frames per second wait 0.1.
        float wait = 1.0f / static_cast<float>(anim.fps);
        co_await engine::WaitForSeconds(wait);
        bChangingFrame = false;
        iFrame += pong ? -1 : 1;
        if (ends) co_return;
    }
}

// Goes back to frame 0, so the same animation starts over next time, though the picture on screen
// stays until then.
void SpriteAnimator::Stop() {
    StopCoroutine(kRoutine);
    pong = bChangingFrame = bPlaying = false;
    iFrame = 0;
}

// Unlike Stop, this keeps iFrame. With bPlaying off, PerformPlay accepts the same index again and
// resumes at that frame.
void SpriteAnimator::Pause() {
    StopCoroutine(kRoutine);
    bPlaying = bChangingFrame = pong = false;
}

// Names the animation last run, also after Stop or Pause, since neither clears iLastAnimation.
std::string SpriteAnimator::Playing() const {
    if (iLastAnimation < 0 || static_cast<size_t>(iLastAnimation) >= animList.size()) return "";
    return animList[static_cast<size_t>(iLastAnimation)].animName;
}

int SpriteAnimator::GetAnimationIndex(const std::string& name) const {
    for (size_t i = 0; i < animList.size(); ++i)
        if (animList[i].animName == name) return static_cast<int>(i);
    engine::Log::Error("No animation \"" + name + "\" found.");
    // PerformPlay rejects -1, so the result can be passed on unchecked at the price of a second
    // log entry.
    return -1;
}

std::string SpriteAnimator::GetAnimationName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= animList.size()) {
        engine::Log::Error("Requested index is out of range");
        return "";
    }
    return animList[static_cast<size_t>(index)].animName;
}

// The new animation has no frames yet, so PerformPlay refuses it until AddCoords has added one.
void SpriteAnimator::AddAnimation() {
    SpriteAnimation a;
    a.animName = "New Animation";
    a.wrapMode = Default;
    a.fps = 30;
    animList.push_back(a);
    UpdateOptions();
}

void SpriteAnimator::UpdateOptions() {
    options.clear();
    for (size_t i = 0; i < animList.size(); ++i) {
        if (animList[i].animName.empty()) animList[i].animName = "New Animation";
        // The index in front keeps equal names apart, as in "0: New Animation" and "1: New
        // Animation".
        options.push_back(std::to_string(i) + ": " + animList[i].animName);
    }
}

void SpriteAnimator::RemoveAnimation(int index) {
    if (index < 0 || static_cast<size_t>(index) >= animList.size()) return;
    // Later animations move down by one, so an index kept for one of them must be lowered too.
    animList.erase(animList.begin() + index);
    UpdateOptions();
}

void SpriteAnimator::AddCoords(glm::vec2 coords, int index) {
    if (index < 0 || static_cast<size_t>(index) >= animList.size()) return;
    animList[static_cast<size_t>(index)].spriteCoords.push_back(coords);
}

void SpriteAnimator::Shift(int animIndex, int coordIndex, bool left) {
    if (animIndex < 0 || static_cast<size_t>(animIndex) >= animList.size()) return;
    auto& c = animList[static_cast<size_t>(animIndex)].spriteCoords;
    // The first frame cannot go left nor the last one right; the neighbour would be outside the
    // list and nothing is swapped.
    int other = coordIndex + (left ? -1 : 1);
    if (coordIndex < 0 || other < 0 || static_cast<size_t>(coordIndex) >= c.size() ||
        static_cast<size_t>(other) >= c.size())
        return;
    std::swap(c[static_cast<size_t>(coordIndex)], c[static_cast<size_t>(other)]);
}

void SpriteAnimator::EditorPlay(int index) {
    if (index < 0 || static_cast<size_t>(index) >= animList.size()) return;
    const auto& anim = animList[static_cast<size_t>(index)];
    if (anim.spriteCoords.empty()) return;
    // Each call advances the preview by one frame. The remainder also brings it back into range
    // when the list is shorter: from 4 with 3 frames it goes to 5 % 3 = 2.
    editorFrame_ = (editorFrame_ + 1) % static_cast<int>(anim.spriteCoords.size());
    // showFrame reads iFrame, so the preview borrows it and then restores the playing position.
    int keep = iFrame;
    iFrame = editorFrame_;
    showFrame(anim);
    iFrame = keep;
}

}  // namespace Brindle
