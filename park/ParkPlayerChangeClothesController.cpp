/*
 * Routes wardrobe changes in the avatar scene to the preview model in use or to the holder of hat
 * and pet. ChangeGender picks the model and then dresses it completely; until it has picked one,
 * clothing changes are ignored, while hat and pet changes still reach the holder. Clothes go on
 * before the hat, because the hat is fastened to the hair piece that is shown.
 */
#include "park/ParkPlayerChangeClothesController.h"

#include "park/ParkPlayerChangeCloth.h"
#include "park/ParkPlayerClothesForAllController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkPlayerChangeClothesController)

ParkPlayerChangeCloth* ParkPlayerChangeClothesController::male() const {
    return maleCtrl.Get<ParkPlayerChangeCloth>(gameObject);
}
ParkPlayerChangeCloth* ParkPlayerChangeClothesController::female() const {
    return femaleCtrl.Get<ParkPlayerChangeCloth>(gameObject);
}
ParkPlayerClothesForAllController* ParkPlayerChangeClothesController::all() const {
    return allCtrl.Get<ParkPlayerClothesForAllController>(gameObject);
}

ParkPlayerChangeCloth* ParkPlayerChangeClothesController::currentCtrl() const {
    auto c = current_.lock();
    // The cast holds because ChangeGender is the one place that sets this reference, and it stores
    // nothing but a dresser.
    return c && c->alive() ? static_cast<ParkPlayerChangeCloth*>(c.get()) : nullptr;
}

void ParkPlayerChangeClothesController::ChangeGender(const std::string& gender) {
    ParkPlayerChangeCloth *in = nullptr, *out = nullptr;
    if (gender == ParkClothesDataManager::female) {
        in = female();
        out = male();
    } else if (gender == ParkClothesDataManager::male) {
        in = male();
        out = female();
    }
    if (in) {
        // Both previews stay active and differ only in height, so a switch needs no activation and
        // each model keeps the clothes it last wore.
        in->transform().localPosition.y = 0.0f;
        current_ = in->weak_from_this();
    }
    if (out) out->transform().localPosition.y = 10000.0f;
    SetupCurrentClothes();
}

void ParkPlayerChangeClothesController::SetupCurrentClothes() {
    ParkPlayerChangeCloth* c = currentCtrl();
    if (!c) return;
    c->SetupCurrentClothesForAvatarScene();
    // The holder gets the model after it is dressed, so the hair piece it looks up for the hat is
    // the new one.
    if (auto* a = all()) a->SetCurrentItemForAvatarScene(c);
}

void ParkPlayerChangeClothesController::ChangeClothes(PositionType position, const std::string& id) {
    ParkPlayerClothesForAllController* a = all();
    if (position == PositionType::hatacc) {
        if (a) a->SetAccessories(PositionType::hatacc, id);
        return;
    }
    if (position == PositionType::pet) {
        if (a) a->SetPet(id, false);
        return;
    }
    ParkPlayerChangeCloth* c = currentCtrl();
    if (!c) return;
    c->ChangeClothes(position, id);
    // The hat hangs on a bone inside the hair piece. Without this step it would stay on the piece
    // that has just been hidden.
    if (position == PositionType::hair && a) a->UpdateHat();
}

engine::GameObject* ParkPlayerChangeClothesController::GetCurrentObjectFromPosition(PositionType position) const {
    ParkPlayerChangeCloth* c = currentCtrl();
    return c ? c->GetCurrentObjectFromPosition(position) : nullptr;
}

}  // namespace Brindle
