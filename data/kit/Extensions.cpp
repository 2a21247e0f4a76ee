/*
 * Holds the helpers and component methods that need more than a one-line body. The position and
 * angle setters go through setAxis, which reads the whole vector, changes one component and writes
 * it back. The two components act on their own object, UIStick on each update and ResizeGUITexture
 * once in Awake.
 */
#include "data/kit/Extensions.h"

#include <cmath>
#include <limits>

#include "engine/core/Screen.h"

namespace Brindle {

using engine::Transform;

REGISTER_COMPONENT(UIStick)
REGISTER_COMPONENT(ResizeGUITexture)
REGISTER_COMPONENT(ButtonMake)
REGISTER_COMPONENT(UnderDevelopmentSign)

namespace {
// Replaces one component of a vector the transform reads and writes as a whole.
void setAxis(Transform& t, glm::vec3 (Transform::*get)() const, void (Transform::*set)(const glm::vec3&), int axis,
             float v) {
    // The getter returns a copy, so changing it alone would not move the transform; the setter
    // must follow. Axis 0 is x, 1 is y and 2 is z: axis 0 with v = 5 turns (1, 2, 3) into (5, 2,
    // 3).
    glm::vec3 value = (t.*get)();
    value[axis] = v;
    (t.*set)(value);
}
}  // namespace

void MyExtensions::SetPositionX(Transform& t, float v) { setAxis(t, &Transform::position, &Transform::setPosition, 0, v); }
void MyExtensions::SetPositionY(Transform& t, float v) { setAxis(t, &Transform::position, &Transform::setPosition, 1, v); }
void MyExtensions::SetPositionZ(Transform& t, float v) { setAxis(t, &Transform::position, &Transform::setPosition, 2, v); }
void MyExtensions::SetEulerAnglesX(Transform& t, float v) {
    setAxis(t, &Transform::eulerAngles, &Transform::setEulerAngles, 0, v);
}
void MyExtensions::SetEulerAnglesY(Transform& t, float v) {
    setAxis(t, &Transform::eulerAngles, &Transform::setEulerAngles, 1, v);
}
void MyExtensions::SetEulerAnglesZ(Transform& t, float v) {
    setAxis(t, &Transform::eulerAngles, &Transform::setEulerAngles, 2, v);
}
void MyExtensions::SetLocalEulerAnglesX(Transform& t, float v) {
    setAxis(t, &Transform::localEulerAngles, &Transform::setLocalEulerAngles, 0, v);
}
void MyExtensions::SetLocalEulerAnglesY(Transform& t, float v) {
    setAxis(t, &Transform::localEulerAngles, &Transform::setLocalEulerAngles, 1, v);
}
void MyExtensions::SetLocalEulerAnglesZ(Transform& t, float v) {
    setAxis(t, &Transform::localEulerAngles, &Transform::setLocalEulerAngles, 2, v);
}

// The parent's own name is not compared. If A and B are children in that order and A holds another
// B, a search for B returns the one inside A.
Transform* TransformDeepChildExtension::FindDeepChild(Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (Transform* child : parent->children()) {
        if (child->gameObject->name == name) return child;
        if (Transform* found = FindDeepChild(child, name)) return found;
    }
    return nullptr;
}

float ConvertExtensions::DoubleToFloat(double d) {
    float f = static_cast<float>(d);
    // 1e300 becomes the largest float, and so does an infinite d. NaN is not infinite and passes
    // through.
    if (std::isinf(f)) return f > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return f;
}

void UIStick::Update() {
    engine::GameObject* t = target.Resolve(gameObject);
    if (!t || !mTrans) return;
    // Written only when the target has moved, so other code can place this object while the target
    // rests.
    if (t->transform.localPosition != mLastPosition) {
        mLastPosition = t->transform.localPosition;
        mTrans->localPosition = mLastPosition;
    }
}

void ResizeGUITexture::Awake() {
    auto* p = GetComponent<engine::ScreenPicture>();
    if (!p) return;
    // The cast comes before the division to keep the fraction: a height of 960 gives 1.5, not 1.
    // The height scales every component, so the picture keeps its proportions.
    p->pixelInset *= static_cast<float>(engine::Screen::height) / 640.0f;
}

}  // namespace Brindle
