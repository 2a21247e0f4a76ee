#pragma once
// The avatar scene's dresser: the two preview models (the one not in use out
// of sight) and their hat and pet holder, dressed from the wardrobe's working
// outfit.
#include <memory>
#include <string>

#include "data/kit/Singleton.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/ObjectRef.h"
#include "park/ParkClothesDataManager.h"

namespace Brindle {

class ParkPlayerChangeCloth;
class ParkPlayerClothesForAllController;

class ParkPlayerChangeClothesController : public Singleton<ParkPlayerChangeClothesController> {
public:
    engine::ObjectRef maleCtrl, femaleCtrl, allCtrl;
    FIELDS(maleCtrl, femaleCtrl, allCtrl)

    // "male" or "female" brings that preview in (the other goes to height 10000); any other text changes nothing.
    void ChangeGender(const std::string& gender);
    void SetupCurrentClothes();
    void ChangeClothes(PositionType position, const std::string& id);
    engine::GameObject* GetCurrentObjectFromPosition(PositionType position) const;

    ParkPlayerChangeCloth* currentCtrl() const;
    ParkPlayerChangeCloth* male() const;
    ParkPlayerChangeCloth* female() const;
    ParkPlayerClothesForAllController* all() const;

private:
    std::weak_ptr<engine::Component> current_;
};

}  // namespace Brindle
