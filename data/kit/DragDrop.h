#pragma once
// Dragging goods onto targets. A DragDropItem on an icon floats a copy of its
// picture on the top layer (the scene's DragDropRoot) while dragged; a
// DragDropTrack under the finger hands the dragged item to its onTrack
// listeners. DragHandler and DropHandler are a simpler pair that drags the
// object itself and reports drops.
#include <string>

#include <glm/glm.hpp>

#include "data/kit/Singleton.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"

namespace Brindle {

class DragDropItem : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    using OnEndDragCallback = engine::Event<engine::PointerEventData&>;

    engine::ObjectRef itemImg;  // the icon's image ("" : the image on this object)
    bool dragOnSurfaces = true;
    engine::Event<> onBeginDrag;
    OnEndDragCallback onEndDrag;
    FIELDS(itemImg, dragOnSurfaces, onBeginDrag, onEndDrag)

    bool isEnabled = false;
    engine::GameObject* m_DraggingIcon = nullptr;
    engine::RectTransform* m_DragingIconTrf = nullptr;
    engine::RectTransform* m_DraggingPlane = nullptr;

    virtual void SetEnabled() { isEnabled = true; }
    virtual void SetDisabled() { isEnabled = false; }
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void SetDraggedPosition(engine::PointerEventData& e);
    engine::Image* image() const;

    template <class T>
    static T* FindInParents(engine::GameObject* go) {
        return go ? go->GetComponentInParent<T>() : nullptr;
    }
};

class DragDropRoot : public Singleton<DragDropRoot> {
public:
    FIELDS()
    engine::RectTransform* rectTrf = nullptr;
    DragDropItem* item = nullptr;
    engine::RectTransform* childRectTrf = nullptr;
    std::string childName;

    engine::RectTransform* rect();
    DragDropItem* Item() const;
    const std::string& ChildName() const { return childName; }
    void SetChild(DragDropItem* dragged, engine::GameObject* child);
    // The drag of that item is over: a later drop must not hand it over again.
    void Forget(DragDropItem* dragged);

private:
    std::weak_ptr<engine::Component> itemRef_;
};

class DragDropTrack : public engine::Behaviour, public engine::IDropHandler {
public:
    using trackCallback = engine::Event<DragDropItem*>;
    engine::ObjectRef rectTrf;  // "" : this object's rectangle
    trackCallback onTrack;
    FIELDS(rectTrf, onTrack)

    void Open();
    void Close();
    void OnDrop(engine::PointerEventData& e) override;
};

class DragHandler : public engine::Behaviour,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    static engine::GameObject* itemBeginDragged;
    engine::ObjectRef imgOnDrag;
    engine::ObjectRef endParent;  // kept for layouts; not used
    FIELDS(imgOnDrag, endParent)

    glm::vec3 startPosition{0.0f};
    engine::Transform* startParent = nullptr;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnDestroy() override;
};

class DropHandler : public engine::Behaviour, public engine::IDropHandler {
public:
    engine::Event<> onDrop;
    FIELDS(onDrop)
    void OnDrop(engine::PointerEventData& e) override;
};

// A stand-in that removes its own object when the scene starts.
class DropItem : public engine::Behaviour {
public:
    FIELDS()
    void Start() override;
};

}  // namespace Brindle
