#pragma once
// The hat or accessory and the pet of an avatar or a preview: its children,
// each named by its piece id, all off until worn. The hat sits on the bone
// "Head_M" of the hair piece shown and moves with it when the hair changes; a
// park pet leaves the avatar to follow it on the walk mesh, and goes when the
// avatar goes.
#include <map>
#include <memory>
#include <string>

#include "data/records/GoodsProfiles.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "park/ParkClothesDataManager.h"

namespace Brindle {

class ParkPlayerChangeCloth;

class ParkPlayerClothesForAllController : public engine::Behaviour {
public:
    std::string headBoneName = "Head_M";
    FIELDS(headBoneName)

    std::string currentPet, currentHat;

    void SetPet(const std::string& id, bool isSetFollow);
    void SetAccessories(PositionType type, const std::string& id);
    void UpdateHat();
    void SetHatAccessoriesPos(const std::string& id);
    std::string GetCurrentItem(PositionType type) const;
    void SetCurrentItem(PositionType type, const std::string& id);
    void SetCurrentItemForParkScene(const AvatarParkProfile& profile, ParkPlayerChangeCloth* clothes);
    void SetCurrentItemForAvatarScene(ParkPlayerChangeCloth* clothes);

    ParkPlayerChangeCloth* clothesCtrl() const;
    // The hat or pet object of that id, nullptr when there is none.
    engine::GameObject* Item(const std::string& id);

    void OnDestroy() override;

private:
    void buildItems();
    std::map<std::string, std::weak_ptr<engine::GameObject>> idToItemDict;
    bool built_ = false;
    std::weak_ptr<engine::Component> clothesCtrl_;
};

}  // namespace Brindle
