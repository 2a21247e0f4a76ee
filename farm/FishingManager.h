#pragma once
// The catch list of a scene with water, on the scene object "FishingManager".
// One frame after the scene starts it lists, for every FishingConfig row named
// as the loaded scene, each catch's id `percent` times in table order, so that
// a draw of 0 to 99 gives each catch with its chance in 100. The list is
// rebuilt at each scene start and never saved.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Brindle {

class FishingManager : public engine::Behaviour {
public:
    static constexpr int kEntries = 100;

    std::vector<std::string> list;

    void Start() override;
    engine::Routine BuildAfterAFrame();
    // The list of a scene from the table (logged when it is not of 100 entries).
    static std::vector<std::string> ListFor(const std::string& scene);
    void Build(const std::string& scene) { list = ListFor(scene); }
    // The entry at that index; "" for an index the list does not reach (no catch).
    std::string GetFishingItem(int index) const;
    // The scene's manager (the object named "FishingManager"); nullptr without one.
    static FishingManager* Find();
};

}  // namespace Brindle
