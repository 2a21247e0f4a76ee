#pragma once
// The first-game tutorial ("TutorialScene"): a chain of dialog panels whose
// texts are text keys, the farm work played on the scene's own plot and well
// by driving the farmer through the action hub's class-wide state, a lesson
// on the warehouse screen (storing, then selling), and the way out: to the
// title menu after a replay from the menu, into the house after a new game.
//
// Dialog steps run 1 to 8. A press of a group's "Next" button shows the next
// key of the group's list (each press takes exactly one key); only an
// exhausted list moves on. Step 5 holds the seven farm actions, each read in
// by its own instruction list (`actionTutorial_1` ... `_7`); an action ends by
// showing the first key of the next action's list, or by starting the next
// action at once when that list is empty.
//
// A press only acts while a text waits for it (`ActiveButton()`): during a
// farm action, the hoe's second before step 5, a lesson's short wait and the
// end fade every press is ignored, so no key goes by unseen and the end loads
// one scene and queues the achievement once. Nothing of the tutorial is
// saved: leaving midway starts it again at step 1.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class TutorialManager : public engine::Behaviour {
public:
    // Where the farmer stands to work the plot and to fill the can.
    engine::ObjectRef tilePoint, wellPoint;
    // The dug and the wet plot (their renderers are switched), the sown seed and the grown plant.
    engine::ObjectRef tile, tileWet, seed, plant;
    // Where the harvested crop is carried.
    engine::ObjectRef head;
    // The eight panel groups, shown at anchored y 0 and hidden at 10000.
    std::vector<engine::ObjectRef> panel_1, panel_2, panel_3, panel_4, panel_5, panel_6, panel_7, panel_8;
    engine::ObjectRef label_1, label_3, label_4, label_5, label_6, label_7, label_8, label_2_1, label_2_2, label_2_3;
    // The groups' texts, consumed from the front.
    std::vector<std::string> tutorial_1, tutorial_3, tutorial_4, tutorial_6, tutorial_7, tutorial_8;
    // The instructions before each farm action, consumed from the front.
    std::vector<std::string> actionTutorial_1, actionTutorial_2, actionTutorial_3, actionTutorial_4,
        actionTutorial_5, actionTutorial_6, actionTutorial_7;
    engine::ObjectRef fadescreen1, fadescreen2, fadescreenEnd;
    // The pointers of the warehouse and selling lessons, and their end buttons.
    engine::ObjectRef storeWarehouseAnimation, sellItemAnimation;
    engine::ObjectRef endTutorial_6, endTutorial_7;
    int stepTutorial = 1;
    int actionIndex = 1;
    FIELDS(tilePoint, wellPoint, tile, tileWet, seed, plant, head, panel_1, panel_2, panel_3, panel_4, panel_5,
           panel_6, panel_7, panel_8, label_1, label_3, label_4, label_5, label_6, label_7, label_8, label_2_1,
           label_2_2, label_2_3, tutorial_1, tutorial_3, tutorial_4, tutorial_6, tutorial_7, tutorial_8,
           actionTutorial_1, actionTutorial_2, actionTutorial_3, actionTutorial_4, actionTutorial_5,
           actionTutorial_6, actionTutorial_7, fadescreen1, fadescreen2, fadescreenEnd, storeWarehouseAnimation,
           sellItemAnimation, endTutorial_6, endTutorial_7, stepTutorial, actionIndex)

    // The fixed keys of group 2.
    static constexpr const char* kStep2Keys[3] = {"TutorialStep2_1", "TutorialStep2_2", "TutorialStep2_3"};
    static constexpr const char* kAchievementSuffix = ".tutorial";
    // What each farm action's routine is called, by actionIndex 1 to 7.
    static constexpr const char* kActions[7] = {"WalkToTile",   "InseminateSeed", "WalkToWell",
                                                "Watering",     "GrowingPlant",   "HarvesPlant",
                                                "OpenWareHouseTutorial"};

    static TutorialManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The dialogs' next buttons, the lessons' end buttons.
    void NextDialogButton();
    void EndStoreWarehouseButton();
    void EndSellItemButton();
    void EndTutorialButton();

    void RouteTutorial();
    void SetActionTutorial(std::vector<std::string>& list);
    void StoreWarehouse();
    void SellItem();

    // ---- what is on screen (the harness and tests read it) ----
    // The button a press would act on now: "Next", "EndStore", "EndSell", or "" for none.
    const std::string& ActiveButton() const { return button_; }
    // The farm action running ("WalkToTile" ...), or "".
    const std::string& RunningAction() const { return routine_; }
    // The group shown at y 0 (1 to 8), or 0 for none.
    int GroupShown() const;
    // The key last shown in the group's label ("" before any), and that label's text.
    std::string KeyShown(int group) const;
    std::string LabelText(int group) const;
    // Every key shown since the scene started, in order.
    const std::vector<std::string>& ShownKeys() const { return shownKeys_; }
    // Keys left in the list the next press reads: the group's, in step 5 the current action's; 0 in step 2.
    int KeysLeft() const;
    std::vector<std::string>* ActionList(int index);
    const std::vector<std::string>* ActionList(int index) const {
        return const_cast<TutorialManager*>(this)->ActionList(index);
    }
    // Where the crop is carried: `head`, else the farmer's own head anchor
    // (the farmer's model leaves his object when the scene starts).
    engine::GameObject* HeadNode() const;
    std::vector<engine::ObjectRef>* Group(int group);
    const std::vector<engine::ObjectRef>* Group(int group) const {
        return const_cast<TutorialManager*>(this)->Group(group);
    }

private:
    engine::Routine StartScene();
    engine::Routine NextDialog();
    engine::Routine HoldHoe();
    engine::Routine WalkToTile();
    engine::Routine InseminateSeed();
    engine::Routine WalkToWell();
    engine::Routine Watering();
    engine::Routine GrowingPlant();
    engine::Routine HarvesPlant();
    engine::Routine OpenWareHouseTutorial();
    engine::Routine EndStoreWarehouse();
    engine::Routine EndSellItem();
    engine::Routine EndTutorial();

    void startAction();
    void nextAction();
    void walkTo(const engine::ObjectRef& point);
    void stopWalk();
    void showGroup(int group, bool shown);
    // Shows the list's first key in the label and removes it; false when the list is empty.
    bool showNext(std::vector<std::string>& list, const engine::ObjectRef& label, int group);
    void setLabel(const engine::ObjectRef& label, int group, const std::string& key);
    void setActive(const engine::ObjectRef& ref, bool on);
    void setRenderer(const engine::ObjectRef& ref, bool on);
    void destroy(const engine::ObjectRef& ref);
    const engine::ObjectRef* labelOf(int group) const;

    std::string button_;
    std::string routine_;
    std::string keyShown_[9];
    std::vector<std::string> shownKeys_;
    bool ended_ = false;
    static inline TutorialManager* instance_ = nullptr;
};

}  // namespace Brindle
