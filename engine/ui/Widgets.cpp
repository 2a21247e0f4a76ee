/*
 * Turns pointer events, typed text and directly written fields into widget state, and that state
 * into tints, sprites, anchors and callbacks. Selectable holds the shared part: IsInteractable
 * gates the input and ApplyState picks the look, both using lookups kept until the world's
 * hierarchy version changes. SetIsOn, SetValue and SetText raise onValueChanged only on a real
 * change, and the LateUpdate methods copy the current value to the visuals. ScrollRect works out
 * its position from the content and viewport rectangles and scrolls by moving the content's
 * anchoredPosition.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace engine {

REGISTER_COMPONENT(Button)
REGISTER_COMPONENT(Toggle)
REGISTER_COMPONENT(EventTrigger)
REGISTER_COMPONENT(ToggleGroup)
REGISTER_COMPONENT(Slider)
REGISTER_COMPONENT(ScrollRect)
REGISTER_COMPONENT(InputField)

// ---------------- selectable ----------------

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The same walk as UI::GroupsAllowInteraction, over the groups found when the tree last changed shape.
    const uint64_t version = World::Get().hierarchyVersion();
    // The list holds raw pointers, so it is used only while the hierarchy version it was built for
    // still stands. The groups' flags can change without a new version, which is why the loop
    // below reads them on each call.
    if (groupsVersion_ != version) {
        groups_.clear();
        for (const Transform* t = &transform(); t; t = t->parent())
            for (const auto& c : t->gameObject->components())
                if (auto* g = c->alive() ? detail::CastComponent<CanvasGroup>(c.get()) : nullptr) groups_.push_back(g);
        groupsVersion_ = version;
    }
    for (const CanvasGroup* g : groups_) {
        if (!g->enabled()) continue;
        if (!g->interactable) return false;
        // The list runs from the nearest group outwards, so returning here leaves out exactly the
        // groups further up.
        if (g->ignoreParentGroups) return true;
    }
    return true;
}

Graphic* Selectable::graphic() const {
    // Every selectable asks in every frame, and looking through the target's
    // components was most of its cost; the reference keeps what it found itself.
    const GameObject* owner = targetGraphic.empty() ? gameObject : targetGraphic.Resolve(gameObject);
    if (!owner) return nullptr;
    const uint64_t version = World::Get().hierarchyVersion();
    // The test is on owner and version rather than on the result, so an owner without a Graphic is
    // remembered too and not searched again each time.
    if (owner != graphicOwner_ || version != graphicVersion_) {
        graphic_ = owner->GetComponent<Graphic>();
        graphicOwner_ = owner;
        graphicVersion_ = version;
    }
    return graphic_;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyState();
}

void Selectable::OnDisable() {
    // Both flags are dropped so that a widget disabled in the middle of a press does not look
    // pressed when it is enabled again.
    pressed_ = false;
    inside_ = false;
    ApplyState();
}

void Selectable::ApplyState() {
    Graphic* g = graphic();
    if (!g) return;
    bool usable = IsInteractable();
    // The pressed look needs the press, the pointer inside and a usable widget together. Being
    // unusable comes first in both transitions below, so a widget disabled while held shows its
    // disabled look.
    bool down = pressed_ && inside_ && usable;
    // Asked of every selectable every frame: a view's length is known, so a
    // name of another length is told apart without reading it.
    using namespace std::string_view_literals;
    if (transition == "ColorTint"sv) {
        g->tint = !usable ? disabledColor : down ? pressedColor : normalColor;
    } else if (transition == "SpriteSwap"sv) {
        if (auto* img = detail::CastComponent<Image>(g)) img->overrideSprite = !usable ? disabledSprite : down ? pressedSprite : nullptr;
    }
}

// ---------------- button ----------------

void Button::OnPointerClick(PointerEventData&) { Press(); }

// Clicks arrive here through OnPointerClick, and the interactable test sits here so that a direct
// call obeys it as well. The count goes up before the callbacks run.
void Button::Press() {
    if (!IsInteractable()) return;
    ++clicks_;
    onClick.Invoke(gameObject);
}

// ---------------- event trigger ----------------

void EventTrigger::fire(Type type) {
    // Entries sharing an id all fire, in list order.
    for (Entry& e : triggers)
        if (e.id() == type) e.callback.Invoke(gameObject);
}

// ---------------- toggle ----------------

ToggleGroup* Toggle::groupOf() const { return group.empty() ? nullptr : group.Get<ToggleGroup>(gameObject); }

// When several toggles of a group start switched on, each one turns off those registered before
// it, so the last to start stays on.
void Toggle::Start() {
    if (auto* g = groupOf()) {
        g->Register(this);
        if (isOn) g->NotifyToggleOn(this);
    }
}

// Neither the callbacks nor the group hear of this change, so the caller has to keep the group's
// one-on rule itself.
void Toggle::SetIsOnWithoutNotify(bool on) { isOn = on; }

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    ToggleGroup* g = groupOf();
    if (!on && g && !g->allowSwitchOff) {
        // The last toggle on in a group that needs one stays on.
        isOn = false;
        // This toggle was set off first so that it does not count itself. If no other is on, the
        // flag goes back and no callback runs.
        if (!g->AnyTogglesOn()) {
            isOn = true;
            return;
        }
    }
    isOn = on;
    // Going from A to B, B is already on when A is switched off and A's callback runs; B's own
    // callback comes last, once the group has settled.
    if (on && g) g->NotifyToggleOn(this);
    onValueChanged.Invoke(gameObject, isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    if (GameObject* mark = graphicOn.Resolve(gameObject))
        for (auto* g : mark->GetComponents<Graphic>()) g->SetAlpha(isOn ? 1.0f : 0.0f);
}

void ToggleGroup::Register(Toggle* t) {
    // A toggle registered twice keeps one entry.
    for (auto& w : toggles_)
        if (w.lock().get() == t) return;
    toggles_.push_back(t->weak_from_this());
}

void ToggleGroup::Unregister(Toggle* t) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [t](const std::weak_ptr<Component>& w) { return w.lock().get() == t; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    for (auto& w : toggles_) {
        // The locked pointer keeps the toggle in memory while its callback runs. The flag is
        // written directly instead of through SetIsOn, so the group's test for a last toggle is
        // not repeated here.
        auto c = w.lock();
        auto* t = dynamic_cast<Toggle*>(c.get());
        if (!t || !t->alive() || t == on || !t->isOn) continue;
        t->isOn = false;
        t->onValueChanged.Invoke(t->gameObject, false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& w : toggles_) {
        auto c = w.lock();
        if (auto* t = dynamic_cast<Toggle*>(c.get()); t && t->alive() && t->isOn) return true;
    }
    return false;
}

// ---------------- slider ----------------

void Slider::SetValueWithoutNotify(float v) {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    value = v;
    updateVisuals();
}

void Slider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding: with whole numbers and a value of 3, asking for 3.4
    // gives 3 again and raises nothing.
    if (value != before) onValueChanged.Invoke(gameObject, value);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below. Reversed limits work: from 10 to 0, a value of 7.5
    // gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

void Slider::fromPointer(const glm::vec2& screen) {
    RectTransform* area = RectTransform::Of(gameObject);
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, nullptr, local)) return;
    glm::vec4 r = area->rect();
    bool vertical = direction == "BottomToTop" || direction == "TopToBottom";
    // The rectangle's x and y are measured from the pivot, so subtracting them gives the distance
    // from the left or bottom edge. With a width of 200 and a centred pivot, x is -100 and a local
    // 50 gives 150 / 200 = 0.75, which RightToLeft turns into 0.25. A rectangle without extent
    // gives 0 before any reversal.
    float n = vertical ? (r.w > 0 ? (local.y - r.y) / r.w : 0.0f) : (r.z > 0 ? (local.x - r.x) / r.z : 0.0f);
    if (direction == "RightToLeft" || direction == "TopToBottom") n = 1.0f - n;
    SetNormalizedValue(std::clamp(n, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) fromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) fromPointer(e.position);
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == "BottomToTop" || direction == "TopToBottom";
    bool reverse = direction == "RightToLeft" || direction == "TopToBottom";
    int axis = vertical ? 1 : 0;
    // Only anchors are set; the next layout turns them into rectangles. At 0.25 the fill spans 0
    // to 0.25 of its parent, or 0.75 to 1 when reversed, while both handle anchors meet at 0.25 or
    // 0.75.
    if (RectTransform* fill = fillRect.empty() ? nullptr : RectTransform::Of(fillRect.Resolve(gameObject))) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reverse) lo[axis] = 1.0f - n;
        else hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.empty() ? nullptr : RectTransform::Of(handleRect.Resolve(gameObject))) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = reverse ? 1.0f - n : n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Repeated here so that a value, limit or direction written straight to its field is clamped
    // and shown, without a callback.
    SetValueWithoutNotify(value);
}

// ---------------- scroll view ----------------

RectTransform* ScrollRect::contentRect() const {
    GameObject* c = content.Resolve(gameObject);
    return c ? RectTransform::Of(c) : nullptr;
}

RectTransform* ScrollRect::viewportRect() const {
    // An empty viewport path means that the scroll view's own rectangle is the window.
    GameObject* v = viewport.empty() ? gameObject : viewport.Resolve(gameObject);
    return v ? RectTransform::Of(v) : nullptr;
}

// Gives the content's box in the viewport's local space. Taking the extremes of all four corners
// keeps the box enclosing when the content is rotated. Both rectangles must exist, which the
// callers check first.
glm::vec4 ScrollRect::contentBounds() const {
    RectTransform* c = contentRect();
    RectTransform* v = viewportRect();
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (auto& p : corners) {
        glm::vec2 l = glm::vec2(v->transform().InverseTransformPoint(p));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ScrollRect::clamp() {
    if (movementType == "Unrestricted") return;
    RectTransform* c = contentRect();
    RectTransform* v = viewportRect();
    if (!c || !v) return;
    // A changed anchoredPosition reaches the transform only in a layout, so without this the
    // bounds would be those from before the drag.
    UI::Layout();
    glm::vec4 b = contentBounds();
    glm::vec4 view = v->rect();
    glm::vec2 shift(0.0f);
    for (int i = 0; i < 2; ++i) {
        // For a view from 0 to 100, content from 20 to 220 leaves a gap at the low end and is
        // shifted by -20, while content from -150 to 50 leaves one at the high end and is shifted
        // by 50. Content covering the whole view stays.
        float lo = b[i], size = b[i + 2], vlo = view[i], vsize = view[i + 2];
        if (size <= vsize) {
            // Smaller than the view: keep its top (or left) edge at the view's.
            shift[i] = i == 0 ? vlo - lo : (vlo + vsize) - (lo + size);
        } else if (lo > vlo) {
            shift[i] = vlo - lo;
        } else if (lo + size < vlo + vsize) {
            shift[i] = (vlo + vsize) - (lo + size);
        }
    }
    if (shift != glm::vec2(0.0f)) {
        // From the viewport's space to the content parent's.
        glm::vec3 w0 = v->transform().TransformPoint({0, 0, 0});
        // Two points are converted and subtracted so that positions cancel out and only rotation
        // and scale act on the shift.
        glm::vec3 w1 = v->transform().TransformPoint({shift.x, shift.y, 0});
        Transform* parent = c->transform().parent();
        glm::vec3 p0 = parent ? parent->InverseTransformPoint(w0) : w0;
        glm::vec3 p1 = parent ? parent->InverseTransformPoint(w1) : w1;
        c->anchoredPosition += glm::vec2(p1 - p0);
    }
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = contentRect();
    if (!c) return;
    Transform* parent = c->transform().parent();
    glm::vec2 delta = e.delta;
    if (parent) {
        // The drag is in screen pixels but anchoredPosition is in the parent's units: under a
        // scale of 2, a drag of 10 pixels moves the content by 5.
        glm::vec3 a = parent->InverseTransformPoint({e.position - e.delta, 0});
        glm::vec3 b = parent->InverseTransformPoint({e.position, 0});
        delta = glm::vec2(b - a);
    }
    // Axes are locked after the conversion, so they are the parent's axes and not the screen's.
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    c->anchoredPosition += delta;
    clamp();
    onValueChanged.Invoke(gameObject, normalizedPosition());
}

glm::vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = contentRect();
    RectTransform* v = viewportRect();
    if (!c || !v) return {0, 0};
    glm::vec4 b = contentBounds();
    glm::vec4 view = v->rect();
    glm::vec2 out;
    for (int i = 0; i < 2; ++i) {
        float room = b[i + 2] - view[i + 2];
        // 0 means that the left or bottom edges meet, 1 the right or top ones. With 200 of content
        // in a view of 100 the room is 100, and content starting 25 below the view's edge gives
        // 0.25. Content that fits gives 0. The rectangles are read as the last layout left them.
        out[i] = room <= 0 ? 0.0f : (view[i] - b[i]) / room;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& p) {
    RectTransform* c = contentRect();
    RectTransform* v = viewportRect();
    if (!c || !v) return;
    // Brings pending size and position changes into the bounds before they are measured.
    UI::Layout();
    glm::vec4 b = contentBounds();
    glm::vec4 view = v->rect();
    glm::vec2 shift(0.0f);
    for (int i = 0; i < 2; ++i) {
        float room = b[i + 2] - view[i + 2];
        if (room <= 0) continue;
        // The inverse of normalizedPosition: with a view starting at 0 and a room of 100, 0.25
        // puts the edge at -25.
        float want = view[i] - std::clamp(p[i], 0.0f, 1.0f) * room;  // the content's lower edge
        shift[i] = want - b[i];
    }
    glm::vec3 w0 = v->transform().TransformPoint({0, 0, 0});
    glm::vec3 w1 = v->transform().TransformPoint({shift.x, shift.y, 0});
    Transform* parent = c->transform().parent();
    glm::vec3 p0 = parent ? parent->InverseTransformPoint(w0) : w0;
    glm::vec3 p1 = parent ? parent->InverseTransformPoint(w1) : w1;
    // Transforms follow at the next layout.
    c->anchoredPosition += glm::vec2(p1 - p0);
}

// ---------------- text input ----------------

void InputField::SetText(const std::string& t) {
    std::string v = t;
    if (characterLimit > 0) {
        // Counts characters, not bytes: never cut a UTF-8 sequence.
        size_t count = 0, i = 0;
        // Stops at the first byte of the character after the limit, so i is the byte length to
        // keep. With a limit of 2, "aéb" takes 1 + 2 + 1 bytes and i stops at 3, leaving "aé".
        // Shorter text runs to its end and stays whole.
        for (; i < v.size(); ++i)
            if ((static_cast<unsigned char>(v[i]) & 0xC0) != 0x80 && count++ == static_cast<size_t>(characterLimit))
                break;
        v.resize(i);
    }
    // Update calls this in every frame with focus, so unchanged text must not raise the callback.
    if (v == text) return;
    text = v;
    onValueChanged.Invoke(gameObject, text);
}

// Filters typed characters only; text given to SetText by code does not pass through here. A
// content type not named below accepts everything.
bool InputField::accepts(const std::string& ch) const {
    if (contentType == "Standard" || ch.empty()) return true;
    // The character tests of <cctype> are undefined for negative values, which bytes of a UTF-8
    // sequence can be as plain char.
    unsigned char c = static_cast<unsigned char>(ch[0]);
    if (contentType == "IntegerNumber") return std::isdigit(c) || (c == '-' && text.empty());
    if (contentType == "DecimalNumber")
        return std::isdigit(c) || (c == '-' && text.empty()) || (c == '.' && text.find('.') == std::string::npos);
    if (contentType == "Alphanumeric") return std::isalnum(c);
    return true;
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly) return;
    focused_ = true;
    if (EventSystem::currentSelectedGameObject() != gameObject) EventSystem::SetSelectedGameObject(gameObject);
}

void InputField::DeactivateInputField() {
    // Ends an edit once: a second call, with the focus already gone, does not raise onEndEdit
    // again.
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(gameObject, text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    const std::string& typed = Input::inputString();
    // Typing and backspace work on a copy, so one frame's input raises onValueChanged at most
    // once.
    std::string t = text;
    for (size_t i = 0; i < typed.size();) {
        size_t len = 1;
        unsigned char c = static_cast<unsigned char>(typed[i]);
        // The first byte of a UTF-8 character tells its length, so accepts sees whole characters.
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        std::string ch = typed.substr(i, len);
        if (accepts(ch)) t += ch;
        i += len;
    }
    if (Input::GetKeyDown("backspace") && !t.empty()) {
        // Steps back over continuation bytes to the character's first byte, so backspace removes
        // all of "é" and not half of it.
        size_t i = t.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
        t.resize(i);
    }
    SetText(t);
    // Handled after SetText so that onEndEdit receives what was typed in this same frame.
    if (Input::GetKeyDown("return")) {
        DeactivateInputField();
        if (EventSystem::currentSelectedGameObject() == gameObject) EventSystem::SetSelectedGameObject(nullptr);
    }
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // Copied every frame, so text written straight to the field shows up too.
    if (auto* t = textComponent.Get<Text>(gameObject)) t->text = text;
    if (GameObject* p = placeholder.Resolve(gameObject))
        for (auto* g : p->GetComponents<Graphic>()) g->SetAlpha(text.empty() ? 1.0f : 0.0f);
}

}  // namespace engine
