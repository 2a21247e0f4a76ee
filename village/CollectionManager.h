#pragma once
// The collection: every good listed in CollectionConfig.collections is
// recorded (CollectionProfile.collections) the first time the player holds or
// buys it. HaveCollected and SetCollection are class-wide and work on the
// records whether or not the panel is in the scene; the bag, the grain
// harvest and the shops call them.
//
// The component is the collection panel ("Collection" of the HUD's panel
// table, the second tab beside the quests): a grid of cells (CollectionControl)
// ("Cell" + 3 digits) in columns of 3, two columns a page, a bar of how much is collected and a
// mark when all is. Pages slide in half a second of real time, so they slide
// while play is paused.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class CollectionControl;

class CollectionManager : public engine::Behaviour {
public:
    static constexpr int kRows = 3;
    static constexpr int kPerPage = 6;
    static constexpr float kColumnX = 220.0f, kFirstX = -110.0f;
    static constexpr float kRowY = 70.0f, kFirstY = -34.875f;
    static constexpr float kPageX = -384.0f;
    static constexpr float kSlideSpeed = 2.0f;  // a slide takes 1 / this seconds of real time

    // ---- set in the layout ----
    std::string collectionTitle;                // the cell template
    engine::ObjectRef grid;                     // the cells' parent, which slides
    engine::ObjectRef leftButton, rightButton;  // page buttons
    engine::ObjectRef scrollBarTube;            // Image, filled: the share collected
    engine::ObjectRef complete;                 // shown once everything is collected
    FIELDS(collectionTitle, grid, leftButton, rightButton, scrollBarTube, complete)

    std::vector<CollectionControl*> listTitle;  // the cells, in table order
    int index = 0;                              // the page on show, from 0
    int maxPage = 0;                            // the last page
    double timeMove = 0.0;                      // real time of the last page change

    static CollectionManager* Instance() { return instance; }

    // False only for a collectible not yet recorded; goods that are not
    // collectibles count as collected.
    static bool HaveCollected(const std::string& id);
    // Records a collectible the first time (an id already recorded, or one that
    // is not a collectible, is ignored); the panel's cells and bar follow.
    static void SetCollection(const std::string& id);
    // Collectibles recorded, and how many there are.
    static int CollectedCount();
    static int CollectibleCount();
    // The last page for n collectibles (6 a page).
    static int MaxPageFor(int n);
    // Where the collectible at position k stands in the grid.
    static glm::vec2 CellPosition(int k);

    // Builds the grid, the page count, the bar and the buttons.
    void SetStart();
    // -1 the left button, +1 the right one.
    void ChangePage(int direction);
    // The quests tab: the quest panel in, this one out of sight.
    void TabQuest();
    void SetProgessTube();
    void SetPageButtons();
    // Redraws every cell and the bar.
    void Redraw();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool built_ = false;
    static inline CollectionManager* instance = nullptr;
};

}  // namespace Brindle
