#pragma once
// The action hub of the farmer, one per gameplay scene. Its class-wide state
// (what the farmer faces and walks to, whether the player has control) is read
// and written by the farmer, the HUD, the tutorials and many screens between
// frames. A press on one of the HUD's action buttons (`ActionButton`) runs the
// dispatch routine `CommandAction`: the gate, the button's command, and for
// the action button the verb table (player/VerbTable.h). The hub hosts the
// verbs' routines, the stamina rules and the input freeze.
//
// The class stands here, beside the farmer, so that every feature can read
// and change the hub's state, charge stamina and freeze the input. What calls
// the features is defined in player/, above them: the dispatcher
// (player/ActionDispatch.cpp), the verbs (player/*Verbs.cpp) and the touch
// step with its highlights (player/TouchTargeting.cpp). Nothing below player/
// calls those; the members a lower folder may call are defined in
// shell/ActionController.cpp and the shops' hours in shell/ShopHours.cpp.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace engine {
class AudioSource;
class NavMeshAgent;
}  // namespace engine

namespace Brindle {

struct ItemInBag;

// A scene object remembered across frames; empty once it is gone (a scene change).
class SceneObject {
public:
    SceneObject() = default;
    SceneObject(engine::GameObject* o) { *this = o; }  // NOLINT: assigned like a pointer
    SceneObject& operator=(engine::GameObject* o) {
        object_ = o ? o->weak() : std::weak_ptr<engine::GameObject>();
        return *this;
    }
    engine::GameObject* get() const {
        auto o = object_.lock();
        return o && o->alive() ? o.get() : nullptr;
    }
    engine::GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const engine::GameObject* o) const { return get() == o; }

private:
    std::weak_ptr<engine::GameObject> object_;
};

class ActionController : public engine::Behaviour {
public:
    // Facility ids (some double as collision-layer names or object tags).
    static inline const std::string WAREHOUSE = "Warehouse";
    static inline const std::string FISHPOND = "FishPond";
    static inline const std::string FISHBOARD = "FishBoard";
    static inline const std::string EXERCISEMACHINE = "ExerciseMachine";
    static inline const std::string SEASONINGCUPBOARD = "SeasoningCupboard";
    static inline const std::string FRIDGE = "Fridge";
    static inline const std::string KITCHENWARE = "Kitchenware";
    static inline const std::string HOMETRASH = "HomeTrash";
    static inline const std::string COOKBOOK = "Cookbook";

    // ---- class-wide state ----
    static inline float distance = 0.55f;          // the farmer stops nearer than this to point
    static inline glm::vec3 point{0.0f};           // walk target; zero: no walk
    static inline std::string ground = "Normal";   // "FarmArea", "MineArea", "GrainArea" or "Normal"
    static inline std::string action = "Normal";   // what the action button acts on
    static inline SceneObject npc;                 // villager, sign, chest or facility in front
    static inline SceneObject animal;
    static inline SceneObject stable;              // the stable whose food tray is in front
    static inline SceneObject animalProduct;
    static inline bool canMove = false;            // taps may start walks
    static inline bool moving = false;             // a walk is under way
    static inline bool controllable = true;        // the player has control
    static inline bool walkToPoint = false;        // walking to a building's stand point or a product
    static inline glm::quat standPointRotation{1.0f, 0.0f, 0.0f, 0.0f};
    static inline glm::vec3 standPointPosition{0.0f};
    static inline bool showBuildingActive = false;
    static inline SceneObject objectForWalkTo;     // the animal product walked to
    static inline bool walkToNpc = false;          // walking up to a villager, chest or facility
    static inline bool showNpcActive = false;
    static inline bool isOnSocial = false;
    static inline SceneObject currentTileSelected; // the plot the last lift of the finger selected
    static inline bool canSelect = true;           // taps may select; false during an input freeze
    static inline bool onMoveback = false;         // stepping back from a tapped plot

    // ---- set on the scene object ----
    engine::ObjectRef detail;                        // the player-detail panel
    engine::ObjectRef panelClose;                    // its close strip
    std::vector<engine::ObjectRef> showDetailButtom; // the show and the hide button
    engine::ObjectRef activeTouch;                   // the tap marker
    engine::AudioClip axeSound, hammerSound, sickleSound, hoeSound, refuseWaterSound, wateringSound, waterOutSound,
        shovelSound, keepSound, pickAxeSound, wrongToolSound, inseminateSound, manureSound, bagSound, throwSound,
        eatSound, fishingStartSound, fishingEndSound, giveItemNpcSound;
    std::string manureEffect, waterSplashEffect;     // templates
    bool isTutorial = false;                         // every touch is ignored while set
    FIELDS(detail, panelClose, showDetailButtom, activeTouch, axeSound, hammerSound, sickleSound, hoeSound,
           refuseWaterSound, wateringSound, waterOutSound, shovelSound, keepSound, pickAxeSound, wrongToolSound,
           inseminateSound, manureSound, bagSound, throwSound, eatSound, fishingStartSound, fishingEndSound,
           giveItemNpcSound, manureEffect, waterSplashEffect, isTutorial)

    // ---- the scene's state ----
    bool isShowDetail = false;
    bool isFishing = false;
    bool isCancelFishing = false;
    float fishingTime = 0.0f;
    float waitTime = 0.0f;
    bool isHaveShoes = false;
    int layerMask = 0;
    SceneObject playerCharacter;
    SceneObject foodtrayActive;  // "InteracFoodTray" where the scene has one
    float preNavSpeed = 0.0f;
    engine::NavMeshAgent* playerAgent() const;

    // The scene's hub: the one that started last, else the first found; nullptr without one.
    static ActionController* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void SetControlable(bool on) { controllable = on; }
    static void SetCanMove(bool on) { canMove = on; }
    static void SetCanSelect(bool on) { canSelect = on; }
    // Cancels the walk target.
    static void ResetPoint() { point = glm::vec3(0.0f); }
    // The values every scene with a hub starts from.
    static void ResetSceneState();

    // ======== defined here (shell/ActionController.cpp, shell/ShopHours.cpp) ========

    // ---- the player-detail panel and the social screen ----
    // The player-detail panel slides in (ShowDetail) or out (ForceHideDetail).
    void ShowDetail();
    void ForceHideDetail();
    engine::Routine ShowDetail(bool isShow);
    void OpenSocialByButton();
    engine::Routine OpenSocial();
    static constexpr const char* kSocialScene = "SocialScene";

    // ---- stamina and the input freeze ----
    // Some stamina is left.
    static bool CanDoAction();
    // Charges every ActionConfig row of that id (none: nothing).
    static void UsedStamina(const std::string& id);
    // Takes the cost off the stamina (never below 0); with a tool or seed in
    // hand, crossing a half or a quarter of the maximum stops the farmer tired.
    static void UseStamina(int cost);
    // The collapse: the third of a day sends the player to bed, two days on.
    static void StartFallingDown();
    engine::Routine FallingDown();
    // Input taken for that long in game time. One deadline serves every
    // freeze: control comes back when the latest one ends (not during an
    // exercise, a cast or its cancel), taps 0.1 s after it.
    static void FreezingForAWhile(float seconds);
    engine::Routine Freezing(float seconds);
    // When the latest freeze ends, in scaled game seconds (Time::time).
    static inline double frozenUntil = 0.0;

    // ---- shared by the verbs and the screens ----
    // Plays one of the hub's clips on its own source.
    void PlaySound(const engine::AudioClip& clip);
    // The wrong-tool sound; nothing else changes.
    void WrongTool() { PlaySound(wrongToolSound); }
    // The entry of a hotbar list that holds the item in hand: the index when
    // it is in range and names that item, else the first entry with that id,
    // else -1 (nothing is to be removed).
    static int HeldEntry(const std::vector<ItemInBag>& list, int index, const std::string& id);
    // Removes the held entry (HeldEntry); false when there is none.
    static bool RemoveHeldEntry(std::vector<ItemInBag>& list, int index, const std::string& id);
    // One unit of the held item bar stack (HeldEntry of ItemsProfile.items) used
    // up, the stack removed at 0; false when there is none.
    static bool UseHeldItem(int index, const std::string& id);
    // A highlight switched on or off (a scene keeps its highlights switched off).
    static void ShowHighlight(engine::GameObject* highlight, bool on);

    // ---- the hand's steps that the HUD and the farmer start ----
    // Removes the held bag entry; false when there is none.
    static bool RemoveItemFromBag();
    // The hand emptied (through the HUD where there is one).
    static void EmptyHand();
    // The booster in hand used (the hotbar's press and the action button).
    static void UseSpecailItem();
    engine::Routine ActionUseSpecailItem();
    // The diamond carried on the head goes into the wallet.
    static void ManageDiamondInHand();
    engine::Routine ManageDiamondInClass();

    // ---- shop hours (shell/ShopHours.cpp) ----
    // A day-clock time text ("H:MM") as seconds since 06:00: H x 30 + M / 2 - 180;
    // false when it is not two numbers around a colon.
    static bool TimeValue(const std::string& text, int& value);
    // The shop's hours from its ShopTimeConfig row (the first of its id); a
    // shop without a readable row opens at 0 (06:00) and closes at 540 (24:00).
    static int GetShopOpenTime(const std::string& id);
    static int GetShopCloseTime(const std::string& id);
    static std::string GetShopOpenTimeText(const std::string& id);   // "6:00" without a row
    static std::string GetShopCloseTimeText(const std::string& id);  // "00:00" without a row
    // Open while opening <= DayTime < closing.
    static bool IsShopOpen(const std::string& id);
    // The closed shop's hours in the warning dialog (state "CloseShop"); the HUD slides out.
    static void WarningCloseShop(const std::string& id);

    // ======== defined in player/, which calls the features; nothing below it calls these ========

    // ---- the buttons (player/ActionDispatch.cpp) ----
    // Every action button of the HUD and of the paused panels: runs the
    // dispatch routine with the button's name as the command.
    void ActionButton(engine::GameObject* button);
    engine::Routine CommandAction(std::string command);

    // ---- highlights (player/TouchTargeting.cpp) ----
    // Every highlight off: buildings (objects tagged "BuildingActive"),
    // villagers ("NpcActive"), the food tray, and the house's facilities.
    void HideAllActive();
    static void HideBuildingActive();
    static void HideNpcActive();

    // ---- the field verbs (player/FieldVerbs.cpp) ----
    // Each takes the plot in front at the press and works on that plot to the
    // end, even when the farmer turns to another during its waits.
    // The tool or hand verb on a field plot.
    engine::Routine ActionTiles(int tile);
    // The axe on a weed log: one wood.
    engine::Routine DestroyLog(int tile);
    // Sowing the seed packet in hand; skipped when he no longer faces the plot.
    engine::Routine InseminateSeed();
    // Fertiliser: the crop ripens at once.
    engine::Routine Manure();
    // Refilling the can in hand at the well.
    engine::Routine RefuseWater();
    // The item in hand thrown away (into the water), or a stone or log put down on a free plot.
    engine::Routine ThrowAwayObject(bool toWater);
    void AnimationThrowAwayObject(bool toWater);
    // The splash of the big can at the farmer's feet.
    engine::Routine ShowWaterSplashEffect();
    // The shared steps of the verbs, on the field plot at that index.
    static void ResetTile(int tile);
    static void TakeObjectToHand(const std::string& obj, int tile);
    static void TakeTools(const std::string& toolID, int tile);
    static void PutToolsOnFarm(const std::string& toolID, int tile);
    static void PutDownObjectToTile(const std::string& obj, int tile);
    // One unit of the held seed packet (or fertiliser) used; at 0 the packet
    // goes and the hand is emptied.
    static void UseSeedPacket(const std::string& id);
    // The held seed packet is in the seed list.
    static bool HasSeedPacket(const std::string& id);

    // ---- the shops' and notices' verbs (player/ShopVerbs.cpp) ----
    // The keeper's greeting, whose close opens the shop (the bank's other text below fame 100);
    // the order boards' first visit online queues their achievement once.
    static void OpenShop(const std::string& shopID);
    // The map notice in front: the unlock panel in its map-area or classic form.
    void OpenNoticeWarpPoint();

    // ---- the hand and bag verbs (player/HandVerbs.cpp) ----
    engine::Routine TakeObjectToBag();
    engine::Routine EatFood();
    engine::Routine GiveItemToNPC();
    void TalkToNPC();
    void TalkToChest();
    engine::Routine AnimalMedicine();
    engine::Routine FeedStable();
    engine::Routine CollectAnimalProduct();
    void AnimalTalk();

    // ---- the grain verbs (player/GrainVerbs.cpp) ----
    engine::Routine GrainTileAction();

    // ---- the rock, dig-spot, firewood and forest verbs (player/GatherVerbs.cpp) ----
    // Each works on the rock, spot, log or forest spot of the press to its end.
    // The pickaxe on the ore rock at that index; a find goes onto the head.
    engine::Routine ActionMine(int tile);
    // The pickaxe on the loaded scene's dig spot of that object name.
    engine::Routine ActionHiddenObject(std::string spot);
    // The axe on the log (its FirewoodScript).
    engine::Routine ChopFirewood(engine::GameObject* firewood);
    // The forest spot's product picked by hand, or cut away with the sickle.
    engine::Routine PickForestProduct(int tile);
    engine::Routine CutForestProduct(int tile);
    // The pickaxe's show shared by the two: on the rock at `tile`, or on the dig spot of record id `id`.
    engine::Routine Dig(const char* verb, bool isRock, int tile, std::string id);

    // ---- fishing (player/FishingVerbs.cpp) ----
    // The cast: a whole 20 to 29 s wait (the touch step counts it), control taken.
    engine::Routine Fishing();
    // The catch drawn from the scene's list into the hand, once the wait is over.
    engine::Routine FinishFishing();
    // The line pulled in without a catch; the rod stays in hand.
    engine::Routine CancelFishing();

private:
    engine::Routine PausedPanel(std::string command);
    void detailCommand();
    engine::AudioSource* audio();
    static inline std::weak_ptr<engine::Component> instance_;
    std::weak_ptr<engine::Component> agent_;
};

}  // namespace Brindle
