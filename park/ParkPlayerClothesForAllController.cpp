/*
 * Switches on the pet and the hat an avatar or preview wears, out of child objects looked up by
 * name. The first use collects the children into a dictionary and turns them all off; from then on
 * items are reached through it, even after they have been moved under another parent. The scene
 * set-ups store the clothing model first, since the pet takes its follow target from it and the
 * hat its bone.
 */
#include "park/ParkPlayerClothesForAllController.h"

#include "data/kit/Extensions.h"
#include "engine/core/World.h"
#include "park/AvatarSceneController.h"
#include "park/ParkPlayerChangeCloth.h"
#include "park/PetFollowScript.h"

namespace Brindle {

REGISTER_COMPONENT(ParkPlayerClothesForAllController)

void ParkPlayerClothesForAllController::buildItems() {
    // This may run only once. A worn hat and a following pet are no longer direct children, and a
    // second pass would also turn off whatever else is worn.
    if (built_) return;
    built_ = true;
    for (auto* child : transform().children()) {
        idToItemDict[child->gameObject->name] = child->gameObject->weak();
        child->gameObject->SetActive(false);
    }
}

engine::GameObject* ParkPlayerClothesForAllController::Item(const std::string& id) {
    buildItems();
    auto it = idToItemDict.find(id);
    if (it == idToItemDict.end()) return nullptr;
    auto o = it->second.lock();
    return o && o->alive() ? o.get() : nullptr;
}

ParkPlayerChangeCloth* ParkPlayerClothesForAllController::clothesCtrl() const {
    auto c = clothesCtrl_.lock();
    return c && c->alive() ? static_cast<ParkPlayerChangeCloth*>(c.get()) : nullptr;
}

void ParkPlayerClothesForAllController::SetPet(const std::string& id, bool isSetFollow) {
    buildItems();
    // The same pet again is left alone, so a pet that already follows is not moved back to the
    // avatar.
    if (id == currentPet) return;
    if (!currentPet.empty())
        if (auto* old = Item(currentPet)) old->SetActive(false);
    // The id is recorded even when no object bears it, so GetCurrentItem's counterpart for the hat
    // and this field both tell what was asked for, not what was found.
    currentPet = id;
    if (id.empty()) return;
    engine::GameObject* pet = Item(id);
    if (!pet) return;
    pet->SetActive(true);
    // A preview's pet stops here and stays a child in its place; a park pet goes on to leave the
    // avatar.
    if (!isSetFollow) return;
    ParkPlayerChangeCloth* model = clothesCtrl();
    engine::Transform* follow = model ? &model->transform() : &transform();
    // The pet is detached first, so that it moves by its own script and not with the avatar's
    // transform. It then starts at the follow target's position.
    pet->transform.SetParent(nullptr);
    pet->transform.setPosition(follow->position());
    auto* script = pet->GetComponent<PetFollowScript>();
    if (!script) script = pet->AddComponent<PetFollowScript>();
    script->SetFollowTarget(follow);
}

void ParkPlayerClothesForAllController::SetAccessories(PositionType type, const std::string& id) {
    buildItems();
    if (type == PositionType::hatacc) {
        // The old hat is turned off before the new id is stored. With the same id twice, the hat
        // goes off and straight back on, and is placed again.
        if (!currentHat.empty())
            if (auto* old = Item(currentHat)) old->SetActive(false);
        currentHat = id;
    }
    if (id.empty()) return;
    if (auto* item = Item(id)) item->SetActive(true);
    if (type == PositionType::hatacc) SetHatAccessoriesPos(id);
}

void ParkPlayerClothesForAllController::SetHatAccessoriesPos(const std::string& id) {
    engine::GameObject* hat = Item(id);
    ParkPlayerChangeCloth* model = clothesCtrl();
    // Without a hat object, a model, a hair piece or the named bone, the hat stays under its
    // present parent.
    if (!hat || !model) return;
    engine::GameObject* hair = model->GetCurrentObjectFromPosition(PositionType::hair);
    if (!hair) return;
    if (engine::Transform* bone = TransformDeepChildExtension::FindDeepChild(&hair->transform, headBoneName))
        hat->transform.SetParent(bone, false);  // its placement on the bone
}

void ParkPlayerClothesForAllController::UpdateHat() {
    if (!currentHat.empty()) SetHatAccessoriesPos(currentHat);
}

std::string ParkPlayerClothesForAllController::GetCurrentItem(PositionType type) const {
    return type == PositionType::hatacc ? currentHat : "";
}

// Only records the id; no object is switched on or moved. A later UpdateHat would then place that
// item.
void ParkPlayerClothesForAllController::SetCurrentItem(PositionType type, const std::string& id) {
    if (type == PositionType::hatacc) currentHat = id;
}

void ParkPlayerClothesForAllController::SetCurrentItemForParkScene(const AvatarParkProfile& profile,
                                                                   ParkPlayerChangeCloth* clothes) {
    // Must come before the two calls below, which read the model through clothesCtrl.
    clothesCtrl_ = clothes ? clothes->weak_from_this() : std::weak_ptr<engine::Component>();
    SetPet(profile.Pet, true);
    SetAccessories(PositionType::hatacc, profile.hatAcc);
}

void ParkPlayerClothesForAllController::SetCurrentItemForAvatarScene(ParkPlayerChangeCloth* clothes) {
    clothesCtrl_ = clothes ? clothes->weak_from_this() : std::weak_ptr<engine::Component>();
    const std::string gender = clothes ? clothes->gender : "";
    SetPet(AvatarSceneController::WorkingOutfit(gender, PositionType::pet), false);
    SetAccessories(PositionType::hatacc,
                   AvatarSceneController::WorkingOutfit(gender, PositionType::hatacc));
}

void ParkPlayerClothesForAllController::OnDestroy() {
    // A pet that left to follow the avatar goes with it.
    for (auto& [id, weak] : idToItemDict)
        if (auto o = weak.lock(); o && o->alive() && o->GetComponent<PetFollowScript>() && !o->transform.parent())
            engine::World::Get().Destroy(o.get());
}

}  // namespace Brindle
