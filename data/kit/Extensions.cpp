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

void MyExtensions::SetPositionX(Transform& t, float v) {
    glm::vec3 p = t.position();
    p.x = v;
    t.setPosition(p);
}
void MyExtensions::SetPositionY(Transform& t, float v) {
    glm::vec3 p = t.position();
    p.y = v;
    t.setPosition(p);
}
void MyExtensions::SetPositionZ(Transform& t, float v) {
    glm::vec3 p = t.position();
    p.z = v;
    t.setPosition(p);
}
void MyExtensions::SetEulerAnglesX(Transform& t, float v) {
    glm::vec3 e = t.eulerAngles();
    e.x = v;
    t.setEulerAngles(e);
}
void MyExtensions::SetEulerAnglesY(Transform& t, float v) {
    glm::vec3 e = t.eulerAngles();
    e.y = v;
    t.setEulerAngles(e);
}
void MyExtensions::SetEulerAnglesZ(Transform& t, float v) {
    glm::vec3 e = t.eulerAngles();
    e.z = v;
    t.setEulerAngles(e);
}
void MyExtensions::SetLocalEulerAnglesX(Transform& t, float v) {
    glm::vec3 e = t.localEulerAngles();
    e.x = v;
    t.setLocalEulerAngles(e);
}
void MyExtensions::SetLocalEulerAnglesY(Transform& t, float v) {
    glm::vec3 e = t.localEulerAngles();
    e.y = v;
    t.setLocalEulerAngles(e);
}
void MyExtensions::SetLocalEulerAnglesZ(Transform& t, float v) {
    glm::vec3 e = t.localEulerAngles();
    e.z = v;
    t.setLocalEulerAngles(e);
}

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
    if (std::isinf(f)) return f > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    return f;
}

void UIStick::Update() {
    engine::GameObject* t = target.Resolve(gameObject);
    if (!t || !mTrans) return;
    if (t->transform.localPosition != mLastPosition) {
        mLastPosition = t->transform.localPosition;
        mTrans->localPosition = mLastPosition;
    }
}

void ResizeGUITexture::Awake() {
    auto* p = GetComponent<engine::ScreenPicture>();
    if (!p) return;
    p->pixelInset *= static_cast<float>(engine::Screen::height) / 640.0f;
}

}  // namespace Brindle
