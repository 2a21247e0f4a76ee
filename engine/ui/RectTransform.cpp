#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine {

REGISTER_COMPONENT(RectTransform)
REGISTER_COMPONENT(Canvas)
REGISTER_COMPONENT(CanvasGroup)
REGISTER_COMPONENT(RectMask2D)

RectTransform* RectTransform::Of(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* r = obj->GetComponent<RectTransform>()) return r;
    return obj->AddComponent<RectTransform>();
}

void RectTransform::SetSize(const glm::vec2& size) {
    sizeDelta = size - anchorSpan_;
    // The rectangle is right at once, about the pivot, and the layout's record
    // of what it was placed from follows it: a change to sizeDelta straight
    // after (an icon at half its native size) is then laid out, not taken for
    // what is already placed.
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    laidSizeDelta_ = sizeDelta;
}

void RectTransform::Apply(const glm::vec4& parent) {
    glm::vec2 pmin(parent.x, parent.y), psize(parent.z, parent.w);
    glm::vec2 amin = pmin + anchorMin * psize, amax = pmin + anchorMax * psize;
    anchorSpan_ = amax - amin;
    glm::vec2 size = anchorSpan_ + sizeDelta;
    glm::vec2 ref = amin + anchorSpan_ * pivot;
    Transform& t = transform();
    glm::vec2 local(t.localPosition.x, t.localPosition.y);
    // Whoever moved last wins: code setting anchoredPosition, or the transform moved directly.
    if (placed_ && anchoredPosition == lastAnchored_ && local != lastLocal_) anchoredPosition = local - ref;
    t.localPosition.x = ref.x + anchoredPosition.x;
    t.localPosition.y = ref.y + anchoredPosition.y;
    lastLocal_ = {t.localPosition.x, t.localPosition.y};
    lastAnchored_ = anchoredPosition;
    placed_ = true;
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    laidParent_ = parent;
    laidSizeDelta_ = sizeDelta;
    laidAnchorMin_ = anchorMin;
    laidAnchorMax_ = anchorMax;
    laidPivot_ = pivot;
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Transform& t = transform();
    float x0 = rect_.x, y0 = rect_.y, x1 = rect_.x + rect_.z, y1 = rect_.y + rect_.w;
    glm::mat4 m = t.localToWorldMatrix();
    out[0] = glm::vec3(m * glm::vec4(x0, y0, 0, 1));
    out[1] = glm::vec3(m * glm::vec4(x0, y1, 0, 1));
    out[2] = glm::vec3(m * glm::vec4(x1, y1, 0, 1));
    out[3] = glm::vec3(m * glm::vec4(x1, y0, 0, 1));
}

glm::vec2 RectTransform::ScreenCenter() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    return glm::vec2(c[0] + c[2]) * 0.5f;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnAttach() { RectTransform::Of(gameObject); }

}  // namespace engine
