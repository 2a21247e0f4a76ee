#pragma once
// Interactive widgets. Each reads its pointer events from the event system
// and fires its events (code adds listeners; layouts name registered methods,
// see Event.h). Widgets refer to other objects with paths (ObjectRef).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    ObjectRef targetGraphic;                 // "" : the graphic on this object
    std::string transition = "ColorTint";    // "ColorTint", "SpriteSwap" or "None"
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    SpritePtr pressedSprite;
    SpritePtr disabledSprite;
    FIELDS(interactable, targetGraphic, transition, normalColor, pressedColor, disabledColor, pressedSprite,
           disabledSprite)

    // interactable, and every enclosing canvas group lets it be.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Graphic* graphic() const;
    Image* image() const { return dynamic_cast<Image*>(graphic()); }

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override { inside_ = true; }
    void OnPointerExit(PointerEventData&) override { inside_ = false; }
    void LateUpdate() override { ApplyState(); }
    void OnDisable() override;
    // Shows the normal, pressed or disabled look.
    void ApplyState();

protected:
    bool pressed_ = false;
    bool inside_ = false;

private:
    // The canvas groups on this object and above it, nearest first, as of the
    // tree's version; their flags are read afresh at every ask.
    mutable std::vector<const CanvasGroup*> groups_;
    mutable uint64_t groupsVersion_ = UINT64_MAX;
    // The graphic found on the target object, as of the tree's version (a
    // component added or removed moves it on) and of that object.
    mutable Graphic* graphic_ = nullptr;
    mutable const GameObject* graphicOwner_ = nullptr;
    mutable uint64_t graphicVersion_ = UINT64_MAX;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    FIELDS_WITH_BASE(Selectable, onClick)

    void OnPointerClick(PointerEventData&) override;
    // Clicks as a tap would, without the pointer (keyboard, tests).
    void Press();
    // How many clicks went through (the harness reports a press that did nothing).
    int clicks() const { return clicks_; }

private:
    int clicks_ = 0;
};

// Runs the events of its entries for the pointer events its object receives:
// a picture that answers a tap (or a press) without being a button.
class EventTrigger : public Behaviour,
                     public IPointerClickHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    enum class Type { PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4 };
    struct Entry {
        int eventID = static_cast<int>(Type::PointerClick);  // a Type
        Event<> callback;
        FIELDS(eventID, callback)
        Type id() const { return static_cast<Type>(eventID); }
    };
    std::vector<Entry> triggers;
    FIELDS(triggers)

    void OnPointerClick(PointerEventData&) override { fire(Type::PointerClick); }
    void OnPointerDown(PointerEventData&) override { fire(Type::PointerDown); }
    void OnPointerUp(PointerEventData&) override { fire(Type::PointerUp); }
    void OnPointerEnter(PointerEventData&) override { fire(Type::PointerEnter); }
    void OnPointerExit(PointerEventData&) override { fire(Type::PointerExit); }

private:
    void fire(Type type);
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = false;
    ObjectRef graphicOn;   // shown while on (a check mark)
    ObjectRef group;       // a ToggleGroup
    Event<bool> onValueChanged;
    FIELDS_WITH_BASE(Selectable, isOn, graphicOn, group, onValueChanged)

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData&) override;
    void Start() override;
    void LateUpdate() override;

private:
    ToggleGroup* groupOf() const;
};

// At most one toggle of the group is on (exactly one unless allowSwitchOff).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;
    FIELDS(allowSwitchOff)
    void NotifyToggleOn(Toggle* on);
    bool AnyTogglesOn() const;
    void Register(Toggle* t);
    void Unregister(Toggle* t);

private:
    std::vector<std::weak_ptr<Component>> toggles_;
};

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    std::string direction = "LeftToRight";  // "RightToLeft", "BottomToTop", "TopToBottom"
    ObjectRef fillRect;
    ObjectRef handleRect;
    Event<float> onValueChanged;
    float value = 0.0f;  // SetValue clamps it and tells the listeners
    FIELDS_WITH_BASE(Selectable, minValue, maxValue, wholeNumbers, direction, fillRect, handleRect, value,
                     onValueChanged)

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    void fromPointer(const glm::vec2& screen);
    void updateVisuals();
};

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    ObjectRef content;
    ObjectRef viewport;  // "" : this object
    bool horizontal = true;
    bool vertical = true;
    std::string movementType = "Clamped";  // or "Unrestricted"
    Event<glm::vec2> onValueChanged;
    FIELDS(content, viewport, horizontal, vertical, movementType, onValueChanged)

    RectTransform* contentRect() const;
    RectTransform* viewportRect() const;
    // 0..1 on each axis: (0, 0) the bottom left of the content in view, (0, 1) its top.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(const glm::vec2& p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}

private:
    void clamp();
    // The content's bounds in the viewport's local space.
    glm::vec4 contentBounds() const;
};

class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
    std::string text;
    int characterLimit = 0;  // 0: none
    std::string contentType = "Standard";  // "IntegerNumber", "DecimalNumber", "Alphanumeric"
    bool readOnly = false;
    ObjectRef textComponent;  // the Text that shows it
    ObjectRef placeholder;    // shown while empty
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    FIELDS_WITH_BASE(Selectable, text, characterLimit, contentType, readOnly, textComponent, placeholder,
                     onValueChanged, onEndEdit)

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    void SetText(const std::string& t);

    void OnPointerClick(PointerEventData&) override;
    void OnDeselect() override { DeactivateInputField(); }
    void Update() override;
    void LateUpdate() override;

private:
    bool accepts(const std::string& ch) const;
    bool focused_ = false;
};

}  // namespace engine
