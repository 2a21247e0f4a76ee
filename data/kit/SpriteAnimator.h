#pragma once
// Frame animations from a sprite sheet: each frame moves the texture offset of
// the object's renderer to a cell of the sheet, at the animation's frame rate
// on game time.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

enum SpriteWrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct SpriteAnimation {
    std::string animName;
    std::vector<glm::vec2> spriteCoords;  // grid cell of each frame
    int wrapMode = Default;
    int fps = 30;
    FIELDS(animName, spriteCoords, wrapMode, fps)
};

class SpriteAnimator : public engine::Behaviour {
public:
    std::vector<SpriteAnimation> animList;
    glm::vec2 graphSize{1.0f, 1.0f};  // cells per row and column
    int defaultWrapMode = Loop;
    bool bPlayOnStart = true;
    int iPlayOnStartIndex = 0;
    // Authoring data.
    std::vector<std::string> options;
    glm::vec4 cGridColor{0.0f, 1.0f, 0.0f, 1.0f};
    FIELDS(animList, graphSize, defaultWrapMode, bPlayOnStart, iPlayOnStartIndex, options, cGridColor)

    int iFrame = 0;
    int iLastAnimation = -1;
    bool bPlaying = false;
    bool bChangingFrame = false;
    bool pong = false;

    void Start() override;
    void Play() { PerformPlay(0); }
    void Play(int index) { PerformPlay(index); }
    void Play(const std::string& name);
    void JPlay(const std::string& name) { Play(name); }
    void Stop();
    void Pause();
    std::string Playing() const;
    std::string JPlaying() const { return Playing(); }
    bool isPlaying() const { return bPlaying; }
    int GetAnimationIndex(const std::string& name) const;
    int JGetAnimationIndex(const std::string& name) const { return GetAnimationIndex(name); }
    std::string GetAnimationName(int index) const;

    // Authoring.
    void AddAnimation();
    void UpdateOptions();
    void RemoveAnimation(int index);
    void AddCoords(glm::vec2 coords, int index);
    void Shift(int animIndex, int coordIndex, bool left);
    void EditorPlay(int index);

    void PerformPlay(int index);

private:
    engine::Routine FrameRoutine(int a);
    void showFrame(const SpriteAnimation& anim);
    int editorFrame_ = 0;
};

}  // namespace Brindle
