#pragma once
// The dresser of one gender model: its piece objects of hair, top, bottom and
// shoes, each named by its piece id, of which it shows one per position. A
// preview model of the avatar scene (isChangeCloth) only hides the others, so
// they can be tried on again; a park avatar's model removes them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/GoodsProfiles.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"
#include "park/ParkClothesDataManager.h"

namespace engine {
class Renderer;
}

namespace Brindle {

class ParkPlayerChangeCloth : public engine::Behaviour {
public:
    bool isChangeCloth = false;
    std::string gender;
    engine::ObjectRef faceRenderer;
    std::vector<engine::ObjectRef> hairList, topList, bottomList, footsList;
    FIELDS(isChangeCloth, gender, faceRenderer, hairList, topList, bottomList, footsList)

    // What no piece is called: the first dressing of each position always applies.
    static inline const std::string kNothing = "-a";
    std::string currentHair = kNothing, currentTop = kNothing, currentBottom = kNothing, currentFoots = kNothing;

    // Dresses one position; an empty id stands for the gender's first piece there.
    void ChangeClothes(PositionType position, const std::string& id);
    void SetupCurrentClothesForParkScene(const AvatarParkProfile& profile);
    void SetupCurrentClothesForAvatarScene();
    // The id shown in hair, top, bottom or foots; "" for any other position.
    std::string GetCurrentClothesInPosition(PositionType position) const;
    // The piece object shown in that position, nullptr when none.
    engine::GameObject* GetCurrentObjectFromPosition(PositionType position) const;

private:
    const std::vector<engine::ObjectRef>* list(PositionType position) const;
    std::string* current(PositionType position);
    engine::Renderer* rendererOf(engine::GameObject* piece);
    std::map<const engine::GameObject*, std::weak_ptr<engine::Component>> objToRendererDic;
};

}  // namespace Brindle
