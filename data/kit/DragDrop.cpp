/*
 * Implements two separate ways of dragging. DragDropItem leaves the icon in place and moves a copy
 * parented to the DragDropRoot, which remembers the item so that DragDropTrack::OnDrop can pass it
 * on; OnEndDrag makes the root forget it, so the drop has to be delivered before the drag ends.
 * DragHandler moves its own object and puts it back at the end unless its parent has changed,
 * while DropHandler only reports the drop.
 */
#include "data/kit/DragDrop.h"

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Brindle {

using engine::GameObject;
using engine::PointerEventData;
using engine::RectTransform;

REGISTER_COMPONENT(DragDropItem)
REGISTER_COMPONENT(DragDropRoot)
REGISTER_COMPONENT(DragDropTrack)
REGISTER_COMPONENT(DragHandler)
REGISTER_COMPONENT(DropHandler)
REGISTER_COMPONENT(DropItem)

GameObject* DragHandler::itemBeginDragged = nullptr;

static const engine::ClassState resetDrag("DragHandler", DragHandler::itemBeginDragged);

// ---------------- item ----------------

engine::Image* DragDropItem::image() const {
    // A filled itemImg is final: if it does not resolve, the image on this object is not tried
    // instead.
    if (!itemImg.empty()) return itemImg.Get<engine::Image>(gameObject);
    return gameObject->GetComponent<engine::Image>();
}

void DragDropItem::OnBeginDrag(PointerEventData& e) {
    DragDropRoot* root = DragDropRoot::Instance();
    if (!isEnabled || !root) return;
    // Listeners run before the picture is read, so a sprite they set here is the one the copy
    // shows.
    onBeginDrag.Invoke(gameObject);
    engine::Image* src = image();
    std::string name = src && src->sprite ? src->sprite->name : gameObject->name;
    GameObject* copy = GameObject::Create(name);
    root->SetChild(this, copy);
    copy->transform.SetAsLastSibling();
    auto* img = copy->AddComponent<engine::Image>();
    if (src) img->sprite = src->sprite;
    // The copy stays under the pointer; as a raycast target it would hide the track beneath it
    // from the drop.
    img->raycastTarget = false;
    img->SetNativeSize();
    m_DraggingIcon = copy;
    m_DragingIconTrf = RectTransform::Of(copy);
    // With dragOnSurfaces this is only the starting plane, replaced by the rectangle under the
    // pointer as it moves. Otherwise the root's rectangle serves for the whole drag.
    m_DraggingPlane = dragOnSurfaces ? RectTransform::Of(gameObject) : root->rect();
    SetDraggedPosition(e);
}

void DragDropItem::OnDrag(PointerEventData& e) {
    if (isEnabled && m_DraggingIcon && m_DraggingIcon->alive()) SetDraggedPosition(e);
}

void DragDropItem::SetDraggedPosition(PointerEventData& e) {
    if (!isEnabled || !m_DraggingIcon || !m_DraggingIcon->alive()) return;
    // An object without a RectTransform leaves the previous plane in use.
    if (dragOnSurfaces && e.pointerEnter)
        if (auto* r = e.pointerEnter->GetComponent<RectTransform>()) m_DraggingPlane = r;
    glm::vec3 world;
    if (m_DraggingPlane && engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(m_DraggingPlane, e.position,
                                                                                            nullptr, world)) {
        // The copy takes the plane's rotation too, so it lies flat on a tilted surface. If the
        // pointer cannot be projected onto the plane, the copy stays where it was.
        m_DraggingIcon->transform.setPosition(world);
        m_DraggingIcon->transform.setRotation(m_DraggingPlane->transform().rotation());
    }
}

void DragDropItem::OnEndDrag(PointerEventData& e) {
    // isEnabled is not tested here, so an item disabled in the middle of a drag still gets its
    // copy removed.
    if (m_DraggingIcon && m_DraggingIcon->alive()) engine::World::Get().Destroy(m_DraggingIcon);
    m_DraggingIcon = nullptr;
    m_DragingIconTrf = nullptr;
    if (DragDropRoot* root = DragDropRoot::Instance()) root->Forget(this);
    onEndDrag.Invoke(gameObject, e);
}

// ---------------- root ----------------

RectTransform* DragDropRoot::rect() {
    if (!rectTrf) rectTrf = RectTransform::Of(gameObject);
    return rectTrf;
}

// The weak reference guards the raw pointer: once the item's component is gone, this gives null
// rather than a dangling item.
DragDropItem* DragDropRoot::Item() const {
    auto c = itemRef_.lock();
    return c && c->alive() ? item : nullptr;
}

void DragDropRoot::SetChild(DragDropItem* dragged, GameObject* child) {
    item = dragged;
    itemRef_ = dragged ? dragged->weak_from_this() : std::weak_ptr<engine::Component>();
    childRectTrf = RectTransform::Of(child);
    // Kept as a string of its own, so OnDrop can log the name without touching the child.
    childName = child->name;
    engine::Log::Info("SetChild: " + child->name);
    child->transform.SetParent(&rect()->transform(), false);
}

void DragDropRoot::Forget(DragDropItem* dragged) {
    // An item that ends its drag clears only its own entry, not that of another item set since.
    if (item != dragged) return;
    item = nullptr;
    itemRef_.reset();
}

// ---------------- track ----------------

void DragDropTrack::Open() {
    GameObject* o = rectTrf.empty() ? gameObject : rectTrf.Resolve(gameObject);
    if (o) RectTransform::Of(o)->anchoredPosition = {0.0f, 0.0f};
}

// The object stays active and is only moved far off; Open brings it back to the anchor. Both also
// set x to 0.
void DragDropTrack::Close() {
    GameObject* o = rectTrf.empty() ? gameObject : rectTrf.Resolve(gameObject);
    if (o) RectTransform::Of(o)->anchoredPosition = {0.0f, 10000.0f};
}

void DragDropTrack::OnDrop(PointerEventData&) {
    DragDropRoot* root = DragDropRoot::Instance();
    engine::Log::Info("OnDrop: " + (root ? root->ChildName() : std::string()));
    // Only the item of the drag now ending is handed over, never one remembered from before.
    if (root && root->Item()) onTrack.Invoke(gameObject, root->Item());
}

// ---------------- drag handler ----------------

void DragHandler::OnBeginDrag(PointerEventData&) {
    itemBeginDragged = gameObject;
    startPosition = transform().position();
    startParent = transform().parent();
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject->AddComponent<engine::CanvasGroup>();
    // The dragged object sits under the pointer itself, so it must let raycasts through for a
    // target below to receive the drop. OnEndDrag turns them on again.
    group->blocksRaycasts = false;
}

void DragHandler::OnDrag(PointerEventData& e) {
    if (auto* mirror = imgOnDrag.Get<engine::Image>(gameObject)) {
        if (auto* own = GetComponent<engine::Image>()) {
            mirror->sprite = own->sprite;
            mirror->color = own->color;
        }
    }
    glm::vec3 p = transform().position();
    // The pointer's position is used directly as world x and y, so the canvas must have one world
    // unit per pixel; z keeps the object's depth.
    transform().setPosition({e.position.x, e.position.y, p.z});
}

void DragHandler::OnEndDrag(PointerEventData&) {
    itemBeginDragged = nullptr;
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = true;
    // A changed parent means the object was taken over during the drag, so it keeps its new place.
    // With the same parent it returns to its start.
    if (transform().parent() == startParent) transform().setPosition(startPosition);
    if (auto* mirror = imgOnDrag.Get<engine::Image>(gameObject)) mirror->color = {0.0f, 0.0f, 0.0f, 0.0f};
}

void DragHandler::OnDestroy() {
    // Cleared only if this object is the one being dragged; destroying another handler must not
    // end that drag.
    if (itemBeginDragged == gameObject) itemBeginDragged = nullptr;
}

void DropHandler::OnDrop(PointerEventData&) {
    engine::Log::Info("DROP");
    onDrop.Invoke(gameObject);
}

void DropItem::Start() { engine::World::Get().Destroy(gameObject); }

}  // namespace Brindle
