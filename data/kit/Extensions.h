#pragma once
// Small helpers used all over the game: set one component of a position,
// angle, scale, inset or colour keeping the others; find a child anywhere
// below an object; narrow a double without infinities. And the little
// components that go with them.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"

namespace Brindle {

class MyExtensions {
public:
    static void SetPositionX(engine::Transform& t, float v);
    static void SetPositionY(engine::Transform& t, float v);
    static void SetPositionZ(engine::Transform& t, float v);
    static void SetLocalPositionX(engine::Transform& t, float v) { t.localPosition.x = v; }
    static void SetLocalPositionY(engine::Transform& t, float v) { t.localPosition.y = v; }
    static void SetLocalPositionZ(engine::Transform& t, float v) { t.localPosition.z = v; }
    static void SetEulerAnglesX(engine::Transform& t, float v);
    static void SetEulerAnglesY(engine::Transform& t, float v);
    static void SetEulerAnglesZ(engine::Transform& t, float v);
    static void SetLocalEulerAnglesX(engine::Transform& t, float v);
    static void SetLocalEulerAnglesY(engine::Transform& t, float v);
    static void SetLocalEulerAnglesZ(engine::Transform& t, float v);
    static void SetLocalScaleX(engine::Transform& t, float v) { t.localScale.x = v; }
    static void SetLocalScaleY(engine::Transform& t, float v) { t.localScale.y = v; }
    static void SetLocalScaleZ(engine::Transform& t, float v) { t.localScale.z = v; }
    static void SetPixelInsetX(engine::ScreenPicture& p, float v) { p.pixelInset.x = v; }
    static void SetPixelInsetY(engine::ScreenPicture& p, float v) { p.pixelInset.y = v; }
    static void SetPixelInsetW(engine::ScreenPicture& p, float v) { p.pixelInset.z = v; }
    static void SetPixelInsetH(engine::ScreenPicture& p, float v) { p.pixelInset.w = v; }
    static void SetColorR(engine::Material& m, float v) { m.color.r = v; }
    static void SetColorG(engine::Material& m, float v) { m.color.g = v; }
    static void SetColorB(engine::Material& m, float v) { m.color.b = v; }
    static void SetColorA(engine::Material& m, float v) { m.color.a = v; }
};

class UIExtensions {
public:
    // Panels hide at y 10000 and show at y 0; badges hide at x -10000.
    static void SetAnchoredPositionX(engine::RectTransform& r, float v) { r.anchoredPosition.x = v; }
    static void SetAnchoredPositionY(engine::RectTransform& r, float v) { r.anchoredPosition.y = v; }
    static void SetColorA(engine::Graphic& g, float v) { g.color.a = v; }
    static void SetLocalScaleX(engine::RectTransform& r, float v) { r.transform().localScale.x = v; }
    static void SetLocalScaleY(engine::RectTransform& r, float v) { r.transform().localScale.y = v; }
};

class TransformDeepChildExtension {
public:
    // Depth first: each direct child in order, then the first match in its own subtree.
    static engine::Transform* FindDeepChild(engine::Transform* parent, const std::string& name);
};

class ConvertExtensions {
public:
    // d as a float; an overflow to infinity becomes the largest float of that sign.
    static float DoubleToFloat(double d);
};

class SceneObjectExtensions {
public:
    static bool GetActive(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
};

// Trigger names of the panels' animation state machines.
struct UITriggerIdInfo {
    static constexpr const char* moveCenterInTrigger = "movecenterin";
    static constexpr const char* moveCenterOutTrigger = "movecenterout";
    static constexpr const char* moveRightInTrigger = "moverightin";
    static constexpr const char* moveRightOutTrigger = "moverightout";
    static constexpr const char* moveLeftInTrigger = "moveleftin";
    static constexpr const char* moveLeftOutTrigger = "moveleftout";
    static constexpr const char* moveCenterInTrigger1p5 = "movecenterin1.5";
    static constexpr const char* moveCenterOutTrigger1p5 = "movecenterout1.5";
};

// Follows another object's local position.
class UIStick : public engine::Behaviour {
public:
    engine::ObjectRef target;
    FIELDS(target)
    engine::Transform* mTrans = nullptr;
    glm::vec3 mLastPosition{0.0f};
    void Awake() override { mTrans = &transform(); }
    void Update() override;
};

// Scales a screen picture authored for a 640-pixel-high screen.
class ResizeGUITexture : public engine::Behaviour {
public:
    FIELDS()
    void Awake() override;
};

// The growing hours of a mushroom-house button.
class ButtonMake : public engine::Behaviour {
public:
    int Hour = 0;
    FIELDS(Hour)
};

class UnderDevelopmentSign : public engine::Behaviour {
public:
    FIELDS()
};

}  // namespace Brindle
