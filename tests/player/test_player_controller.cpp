// The farmer on the walk test scene: walking, halting, the arrival turn, and
// what he senses of the plot selected and the object in front of him.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/harness/Script.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "player/PlayerStartScenePosition.h"
#include "player/TouchTargeting.h"
#include "tests/player/PlayerFixture.h"

using namespace engine;
using Brindle::PlayerAnimation;

namespace player_test {
namespace {

// A target of exactly zero stands for "no target", so a walk counts as over when the target has
// been dropped and the agent has no path left. Tests set the target before waiting on this; with
// no walk begun it could be true at once.
bool stopped(Brindle::PlayerController* p) {
    return Brindle::ActionController::point == glm::vec3(0.0f) && !p->agent()->hasPath();
}

// The first frame is enough for the agent to get a path, while the walking animation is looked for
// after two more. The farmer sets off 8 away, and arrival drops the target, which is what the wait
// looks for.
TEST_F(FarmerTest, WalksToTheTargetOnTheMeshAndStopsNearIt) {
    place({0, 0, -4}, 0);
    AC::point = {0, 0, 4};
    AC::distance = 0.55f;
    frames(1);
    EXPECT_TRUE(farmer->agent()->hasPath());
    frames(2);
    EXPECT_TRUE(PlayerAnimation::IsWalking());
    ASSERT_TRUE(harness::StepUntil([&] { return stopped(farmer); }, 5.0f));
    // The walk is allowed to end 0.55 short of the target, so the bound of 0.6 leaves 0.05 to
    // spare.
    EXPECT_LT(flat(at(), {0, 0, 4}), 0.6f);
    frames(2);
    EXPECT_TRUE(PlayerAnimation::IsIdle());
}

TEST_F(FarmerTest, TheWalkSoundStopsWhileTheGameIsPausedAndResumesAfter) {
    auto* sound = farmer->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    place({0, 0, -4}, 0);
    AC::point = {0, 0, 6};
    AC::distance = 0.55f;
    frames(2);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->loop);
    // A time scale of zero is the pause. It has to be put back to 1 further down, or the farmer
    // would never arrive and the wait would run out.
    Time::timeScale = 0.0f;
    frames(1);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_NE(AC::point, glm::vec3(0.0f));  // the walk waits, it is not dropped
    Time::timeScale = 1.0f;
    frames(1);
    EXPECT_TRUE(sound->isPlaying());
    ASSERT_TRUE(harness::StepUntil([&] { return stopped(farmer); }, 5.0f));
    // Arrival and the end of the sound need not fall in the same frame, so one more is given
    // before the sound is looked at.
    frames(1);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(FarmerTest, WalksAroundAnObstacle) {
    place({-6, 0, -1}, 0);
    AC::point = {-6, 0, 5};  // straight through the rock at (-6, 2)
    ASSERT_TRUE(harness::StepUntil([&] { return stopped(farmer); }, 8.0f));
    EXPECT_LT(flat(at(), {-6, 0, 5}), 0.6f);
}

TEST_F(FarmerTest, StopWalkingHaltsAtOnceAndReleasesAFrameLater) {
    place({0, 0, -4}, 0);
    AC::point = {0, 0, 6};
    seconds(0.5f);
    // Without real speed at this point, the check that he stays where he halted would prove
    // nothing.
    ASSERT_GT(glm::length(farmer->agent()->velocity()), 1.0f);
    // The routine's first part runs within this call, before any frame, so the checks below see
    // the halt itself. The huge stopping distance makes the agent count as arrived wherever it is;
    // the next frame sets it back to 0 so that later walks work.
    farmer->StartCoroutine(farmer->StopWalking());
    EXPECT_EQ(farmer->agent()->stoppingDistance, 100000.0f);
    EXPECT_EQ(AC::point, glm::vec3(0.0f));
    EXPECT_EQ(AC::distance, -1.0f);
    // The halt raises the flag itself, whether or not anything stands in the way. It is the probe
    // in the next frame that takes it down again.
    EXPECT_TRUE(PC::haveCollisionInFront);
    glm::vec3 halted = at();
    frames(1);
    EXPECT_EQ(farmer->agent()->stoppingDistance, 0.0f);
    EXPECT_LT(flat(at(), halted), 0.01f);
    // Nothing in front: the probe lets him walk again.
    EXPECT_FALSE(PC::haveCollisionInFront);
}

TEST_F(FarmerTest, BlockedInFrontHeDoesNotWalkTowardsTheTarget) {
    // The box is 1 deep around z = -1, so its near face lies at -1.5, which is 1.5 from the farmer
    // at -3.
    box("Crate", {0, 1, -1}, {2, 2, 1});
    place({0, 0, -3}, 0);  // the crate 1.5 ahead
    PC::haveCollisionInFront = true;
    AC::point = {4, 0, -3};  // off to the side: the flag alone keeps him standing
    AC::distance = 0.55f;
    frames(3);
    EXPECT_EQ(AC::point, glm::vec3(0.0f));  // dropped, not walked
    EXPECT_TRUE(PC::haveCollisionInFront);   // the crate is still within 3
    EXPECT_LT(flat(at(), {0, 0, -3}), 0.01f);
    // He is put back on the same spot with the crate still standing, so his heading is all that
    // differs from the check above.
    place({0, 0, -3}, 180);  // turned away: the probe clears the flag
    frames(1);
    EXPECT_FALSE(PC::haveCollisionInFront);
}

TEST_F(FarmerTest, ArrivalTurnsToTheStandPointOrTheVillager) {
    place({0, 0, -4}, 0);
    AC::point = {3, 0, -4};
    AC::walkToPoint = true;
    // Walking from x = 0 to x = 3 he heads for yaw 90. A final yaw of 270 can therefore not be
    // left over from the walk; it must come from the stand point's rotation.
    AC::standPointRotation = Transform::EulerToQuat({0, 270, 0});
    // Arrival clears the flag, so waiting on it rather than on the target ensures that the turn
    // has been made when the yaw is read.
    ASSERT_TRUE(harness::StepUntil([&] { return !AC::walkToPoint; }, 5.0f));
    EXPECT_NEAR(farmer->transform().eulerAngles().y, 270.0f, 0.5f);

    AC::point = {0, 0, -4};
    // This kind of walk ends with a turn towards standPointPosition, and standPointRotation, still
    // 270 from the first half, must not be used.
    AC::walkToNpc = true;
    AC::standPointPosition = {0, 0, -9};  // the villager stands south of the target
    ASSERT_TRUE(harness::StepUntil([&] { return !AC::walkToNpc; }, 5.0f));
    glm::vec3 to = AC::standPointPosition - at();
    // He comes from the east and halts short of x = 0, so to.x is a little below zero and atan2
    // gives a negative angle. Halted at x = 0.5, for example, to is (-0.5, -5), the angle about
    // -174.3, and adding 360 gives 185.7, in the range eulerAngles uses. The sum would be wrong
    // for a positive angle.
    EXPECT_NEAR(farmer->transform().eulerAngles().y, glm::degrees(std::atan2(to.x, to.z)) + 360.0f, 0.5f);
}

TEST_F(FarmerTest, WithTheSpeedShoesHeRunsFasterAndTheirEffectShowsWhileHeWalks) {
    auto* effect = GameObject::FindByPath("Farmer/ShoesParticle");
    ASSERT_NE(effect, nullptr);
    // Owning the shoes is not stored as such: they are his when the tool shop has no row for them.
    // The test therefore adds the row to see "not owned" and removes it again to see "owned".
    auto& stock = Brindle::DataManager::toolShop->items;
    stock.emplace_back("SpeedShoes", 1, "false");
    EXPECT_FALSE(PC::IsHaveShoes());  // still in the tool shop's stock
    std::erase_if(stock, [](const auto& row) { return row.id == "SpeedShoes"; });
    ASSERT_TRUE(PC::IsHaveShoes());
    place({0, 0, -4}, 0);
    AC::point = {0, 0, 6};
    AC::distance = 0.55f;
    frames(3);
    EXPECT_TRUE(PlayerAnimation::instance()->IsName("FasterRun"));
    EXPECT_TRUE(PlayerAnimation::IsWalking());
    EXPECT_TRUE(effect->activeSelf());
    ASSERT_TRUE(harness::StepUntil([&] { return stopped(farmer); }, 5.0f));
    frames(1);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(FarmerTest, RotatePlayerFacesTheTargetAtHisOwnHeight) {
    place({0, 0, 0}, 0);
    // The target is 3 higher than he is. The yaw is atan2(-5, 0) = -90, read as 270, and the pitch
    // must stay 0, so the height difference may not tilt him.
    AC::point = {-5, 3, 0};
    PC::RotatePlayer();
    EXPECT_NEAR(farmer->transform().eulerAngles().y, 270.0f, 0.5f);
    EXPECT_NEAR(farmer->transform().eulerAngles().x, 0.0f, 0.01f);
}

// ---- the selected plot ----

TEST_F(FarmerTest, ThePlotIndexComesFromTheSelectedPlotsTagAndCell) {
    // The index is x times the row length plus y, with a row length of 10 for land and grain, 4
    // for the mine and 3 for the forest. Cell (2, 3) gives 23 on land but 2 * 4 + 3 = 11 in the
    // mine, and forest cell (1, 2) gives 5.
    struct Case {
        const char* tag;
        const char* type;
        int x, y;
        const char* action;
        int index;
    } cases[] = {{"LandTile", "TileControl", 2, 3, "Tile", 2 * 10 + 3},
                 {"GrainTile", "TileControl", 2, 3, "GrainTile", 2 * 10 + 3},
                 {"MineTile", "TileControl", 2, 3, "Mine", 2 * 4 + 3},
                 {"ForestTile", "ForestTileControl", 1, 2, "Forest", 1 * 3 + 2}};
    // Outside the first forest a spot shows the second forest's product.
    for (auto& spot : Brindle::DataManager::forestProfile->tiles2) spot.product = "Yam";
    place({0, 0, -4}, 180);
    for (const auto& c : cases) {
        AC::action = "Normal";
        // Land and grain both expect 23, so without this reset the grain row would pass on the
        // index left by the land row.
        PC::tileActive = -1;
        AC::currentTileSelected = plot(c.tag, c.x, c.y, c.type);
        frames(1);
        EXPECT_EQ(AC::action, c.action) << c.tag;
        EXPECT_EQ(PC::tileActive, c.index) << c.tag;
    }
}

TEST_F(FarmerTest, PlotsWithoutTheirCellOrProductLeaveTheIndex) {
    place({0, 0, -4}, 180);
    // The 7 is a marker that must survive both halves. The forest spot below, cell (1, 1), would
    // give 1 * 3 + 1 = 4 if it were taken up.
    PC::tileActive = 7;
    auto* bare = box("Plot", {20, 0, 20}, {1, 0.05f, 1}, true, "LandTile");  // no plot component
    AC::currentTileSelected = bare;
    frames(1);
    // The action follows from the tag alone, so it is set even though there is no cell to compute
    // an index from.
    EXPECT_EQ(AC::action, "Tile");
    EXPECT_EQ(PC::tileActive, 7);

    AC::action = "Normal";
    // The last argument leaves the spot without a product. Unlike the bare land plot above, such a
    // spot does not even set the action.
    AC::currentTileSelected = plot("ForestTile", 1, 1, "ForestTileControl", false);
    frames(1);
    EXPECT_EQ(AC::action, "Normal");
    EXPECT_EQ(PC::tileActive, 7);
}

TEST_F(FarmerTest, DeselectingClearsPlotActionsButNotTheStickyOnes) {
    place({0, 0, -4}, 180);
    // With nothing selected, "GrainTile" is kept along with the hidden spot and the firewood. It
    // gives way when some other object is selected, as the last part shows.
    struct Case {
        const char* before;
        const char* after;
    } none[] = {{"Tile", "Normal"}, {"Mine", "Normal"}, {"Forest", "Normal"}, {"GrainTile", "GrainTile"},
                {"HiddenObject", "HiddenObject"}, {"firewoodAction", "firewoodAction"}};
    for (const auto& c : none) {
        AC::action = c.before;
        AC::currentTileSelected = nullptr;
        // Any value but -1 will do here. The index is cleared in every row, also in those whose
        // action is kept.
        PC::tileActive = 5;
        frames(1);
        EXPECT_EQ(AC::action, c.after) << c.before;
        EXPECT_EQ(PC::tileActive, -1);
    }
    // Another object selected: "GrainTile" becomes "Normal" too.
    AC::action = "GrainTile";
    AC::currentTileSelected = box("Stone", {20, 0, 20}, {1, 1, 1}, true);
    frames(1);
    EXPECT_EQ(AC::action, "Normal");
}

TEST_F(FarmerTest, TheHiddenSpotIsSensedByName) {
    place({0, 0, -4}, 180);
    // Raised beforehand so that the check at the end shows the sensing of the spot taking it down.
    PC::haveCollisionInFront = true;
    auto* spot = box("Spot3", {20, 0, 20}, {1, 0.05f, 1}, true, "HiddenObjectTile");
    AC::currentTileSelected = spot;
    frames(1);
    EXPECT_EQ(AC::action, "HiddenObject");
    // The spot is remembered by its object's name, not by an index, so spots need names that
    // differ.
    EXPECT_EQ(PC::hiddenActive, "Spot3");
    EXPECT_FALSE(PC::haveCollisionInFront);
}

TEST_F(FarmerTest, TheSelectedPlotIsHighlightedUnlessHeWalks) {
    auto* marker = GameObject::Find("InteracTile");
    ASSERT_NE(marker, nullptr);
    auto* r = marker->GetComponent<Renderer>();
    place({0, 0, -4}, 180);
    AC::currentTileSelected = plot("LandTile", 0, 1);
    frames(1);
    // The marker is shown and hidden through its renderer, so the object itself can still be found
    // by name while hidden.
    EXPECT_TRUE(r->enabled());
    EXPECT_NEAR(marker->transform.position().y, 0.1f, 1e-4f);
    // The test leaves the selection alone and merely sets a target, so it is the walk that hides
    // the marker.
    AC::point = {0, 0, 6};
    frames(3);
    ASSERT_TRUE(PlayerAnimation::IsWalking());
    EXPECT_FALSE(r->enabled());
}

// ---- the object in front ----

TEST_F(FarmerTest, AVillagerInFrontOffersTalkOrAGift) {
    // The icon depends on both the name and the hand: corn offers a gift to "NPC_Ann" but talk to
    // "NPC_Tida", and a tool offers talk. The action is "NPC" in every row.
    struct Case {
        const char* name;
        const char* hand;
        const char* icon;
    } cases[] = {{"NPC_Ann", "Hand", "Talk"},   // the empty hand counts as a tool
                 {"NPC_Ann", "Corn", "SendGift"},
                 {"NPC_Ann", "Hoe", "Talk"},
                 {"NPC_Tida", "Corn", "Talk"}};
    // Found once, before the loop renames it. The same object serves all rows, so a changed icon
    // can come from the name or the hand and not from another villager.
    auto* villager = GameObject::Find("NPC_Ann");
    place({-8, 0, -3}, 180);  // the villager 3 ahead
    for (const auto& c : cases) {
        villager->name = c.name;
        PC::inHand = c.hand;
        AC::action = "Normal";
        // The last two rows both expect "Talk", so the icon is reset to keep one row from passing
        // on the result of the row before.
        setIconA("Hand");
        frames(1);
        EXPECT_EQ(AC::action, "NPC") << c.name << " " << c.hand;
        EXPECT_EQ(iconA(), c.icon) << c.name << " " << c.hand;
        EXPECT_EQ(AC::npc.get(), villager);
    }
    // Turning away gives back the remembered icon and "Normal".
    place({-8, 0, -3}, 0);
    frames(1);
    EXPECT_EQ(AC::action, "Normal");
    EXPECT_EQ(iconA(), hud->mButtonA);
}

TEST_F(FarmerTest, TheFrontTableSetsActionsAndIcons) {
    // Each row gives the object's name and tag, the item in hand and the action standing before,
    // then the action and icon expected after one frame. Rows tagged "Untagged" are told apart by
    // name; the two "Bin" rows differ in the hand alone, which changes the icon but not the
    // action.
    struct Case {
        const char* name;
        const char* tag;
        const char* hand;
        const char* before;
        const char* action;
        const char* icon;
    } cases[] = {
        {"House", "Untagged", "Hand", "Normal", "House", "Sleep"},
        {"Market", "Untagged", "Hand", "Normal", "Market", "Enter"},
        {"SpecialItemsShop", "Untagged", "Hand", "Normal", "SpecialItemsShop", "Talk"},
        {"MailBox", "Untagged", "Hand", "Normal", "MailBox", "Letter"},
        {"Well", "Untagged", "Watering", "Normal", "Well", "RefuseWater"},
        {"Chest", "CHEST", "Hand", "Normal", "CHEST", "Talk"},
        {"Bike", "ExerciseMachine", "Hand", "Normal", "ExerciseMachine", "BTExercise"},
        {"Bin", "HomeTrash", "WasteFood", "Normal", "HomeTrash", "TrashFood"},
        {"Bin", "HomeTrash", "Corn", "Normal", "HomeTrash", "Hand"},
        {"Board", "Sign", "Hand", "Normal", "Sign", "Talk"},
        {"Lake", "FishingArea", "Fishing", "Normal", "Fishing", "Fishing"},
        {"Cow", "Animal", "CowMedicine", "Normal", "Animal", "Talk"},
        {"Tray", "FoodTray", "Grain", "Normal", "FoodTray", "Food"},
        {"MapNoticeUnlock", "Untagged", "Hand", "Normal", "MapNoticeUnlock", "Talk"},
        {"WoodShedShow", "Untagged", "Hand", "Normal", "WoodShedShow", "Talk"},
        {"NPCWarp(MiniGameOre)", "Untagged", "Hand", "Normal", "NPCWarp(MiniGameOre)", "Talk"},
        // Rows taken up only from "Normal": facing a shop while a plot action stands changes nothing.
        {"ShopSeeds", "Untagged", "Hand", "GrainTile", "GrainTile", "Blank"},
        // Rows that need a hand: the well with a hoe and a cow with a tool fall through.
        {"Well", "Untagged", "Hoe", "Normal", "Normal", "Blank"},
        {"Cow", "Animal", "Hoe", "Normal", "Normal", "Blank"},
    };
    for (const auto& c : cases) {
        auto* thing = box(c.name, {0, 1, -1}, {2, 2, 1}, false, c.tag);
        place({0, 0, -4}, 0);  // the thing 2.5 ahead
        PC::inHand = c.hand;
        AC::action = c.before;
        // No row of the table sets "Blank", so finding it afterwards means that the icon was not
        // touched.
        setIconA("Blank");
        // A walk is under way in every row, so that taking up an action can be seen to drop the
        // target.
        AC::point = {3, 0, 3};
        frames(1);
        std::string what = std::string(c.name) + " with " + c.hand;
        EXPECT_EQ(AC::action, c.action) << what;
        EXPECT_EQ(iconA(), c.icon) << what;
        // Where the action stays as it was, nothing was taken up, and the walk is not checked.
        if (std::string(c.action) != c.before) {
            EXPECT_EQ(AC::point, glm::vec3(0.0f)) << what;
        }
        // Every row builds its object on the same spot, so the old one must be gone at once or the
        // next probe could hit it instead.
        World::Get().DestroyImmediate(thing);
    }
}

TEST_F(FarmerTest, ActionsStickUntilRestoredOrReplaced) {
    place({0, 0, -4}, 0);
    setIconA("Hand");
    // Makes the "Hand" icon just set the remembered one, which is given back after each shop
    // below. It has to come after setIconA.
    hud->SetDefualtIconAction();
    auto* sign = box("Board", {0, 1, -1}, {2, 2, 1}, false, "Sign");
    frames(1);
    ASSERT_EQ(AC::action, "Sign");
    World::Get().DestroyImmediate(sign);
    frames(1);
    EXPECT_EQ(AC::action, "Sign");  // not in the restore list

    // Every shop is given back when he turns away, those whose keeper talks too:
    // a shop kept would block the next one (taken up only from "Normal") and
    // open from afar.
    struct Shop {
        const char* name;
        const char* icon;
    } shops[] = {{"ShopTools", "Enter"},
                 {"ShopHouseOfLuck", "Enter"},
                 {"SpecialItemsShop", "Talk"},
                 {"ActiveMineShop", "Talk"}};
    for (const auto& s : shops) {
        // Needed in the first round above all: "Sign" still stands from the part above, and a shop
        // is not taken up over it.
        AC::action = "Normal";
        auto* shop = box(s.name, {0, 1, -1}, {2, 2, 1});
        frames(1);
        ASSERT_EQ(AC::action, s.name);
        EXPECT_EQ(iconA(), s.icon) << s.name;
        World::Get().DestroyImmediate(shop);
        frames(1);
        EXPECT_EQ(AC::action, "Normal") << s.name;
        EXPECT_EQ(iconA(), "Hand") << s.name;
    }

    // The rod in hand: facing nothing, A offers to cancel the cast.
    PC::inHand = "Fishing";
    // The change takes two frames. The first gives "Fishing" back to "Normal" and shows the rod's
    // own icon; the second, starting from "Normal" with the rod still in hand, offers the cancel.
    AC::action = "Fishing";
    frames(1);
    EXPECT_EQ(AC::action, "Normal");
    EXPECT_EQ(iconA(), "Fishing");
    frames(1);
    EXPECT_EQ(iconA(), "FishingCancel");
}

TEST_F(FarmerTest, FacingAShopStopsTheWalkAndLeavingTheSelectedPlotLetsItIn) {
    place({8, 0, 0}, 0);  // the tool shop 6.5 ahead
    AC::action = "Tile";
    AC::currentTileSelected = plot("LandTile", 0, 0);
    AC::point = {8, 0, 5};
    AC::distance = 0.55f;
    // The shop's front, 6.5 away at the start, is less than 5.9 away after this stretch and within
    // the probe's reach. The plot action still standing is what keeps the shop out.
    ASSERT_TRUE(harness::StepUntil([&] { return flat(at(), {8, 0, 0}) > 0.6f; }, 2.0f));
    EXPECT_EQ(AC::action, "Tile");
    AC::currentTileSelected = nullptr;
    // One frame does both steps: losing the plot turns "Tile" into "Normal", and the shop in front
    // is then taken up. The plot must be handled before the front probe for this to hold.
    frames(1);
    EXPECT_EQ(AC::action, "ShopTools");
    EXPECT_EQ(AC::point, glm::vec3(0.0f));
}

TEST_F(FarmerTest, TheModelFollowsAlongTheShorterArc) {
    auto* model = GameObject::Find("Character");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform.parent(), nullptr);  // detached once the scene runs
    place({2, 0, -2}, 350);
    // From yaw 10 to 350 the shorter way is 20 degrees down through 0, the longer 340 degrees up.
    // After one frame the model has taken its position in full but its yaw may still be on the
    // way, so a range is checked.
    model->transform.setEulerAngles({0, 10, 0});
    frames(1);
    EXPECT_LT(flat(model->transform.position(), at()), 1e-4f);
    float yaw = model->transform.eulerAngles().y;
    EXPECT_TRUE(yaw < 10.0f || yaw > 350.0f) << yaw;  // through 0, not round through 180
}

TEST_F(FarmerTest, ATapOnTheGroundWalksHimThere) {
    place({0, 0, -4}, 0);
    auto* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The ground point is turned into a screen point, and the tap has to find its way back to the
    // same place. Finger down and finger up get a frame each so that both are noticed.
    glm::vec3 screen = cam->WorldToScreenPoint({2, 0, -1});
    Input::PointerDown({screen.x, screen.y});
    frames(1);
    Input::PointerUp({screen.x, screen.y});
    frames(1);
    EXPECT_NEAR(AC::point.x, 2.0f, 0.05f);
    EXPECT_NEAR(AC::point.z, -1.0f, 0.05f);
    EXPECT_EQ(AC::ground, "FarmArea");
    ASSERT_TRUE(harness::StepUntil([&] { return stopped(farmer); }, 5.0f));
    EXPECT_LT(flat(at(), {2, 0, -1}), 0.6f);
}

TEST_F(FarmerTest, TapsOverTheInterfaceOrWithoutControlDoNotWalk) {
    place({0, 0, -4}, 0);
    glm::vec3 screen = Camera::main()->WorldToScreenPoint({2, 0, -1});
    auto tap = [&] {
        Input::PointerDown({screen.x, screen.y});
        frames(1);
        Input::PointerUp({screen.x, screen.y});
        frames(1);
    };
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* cover = GameObject::Create("Cover", &canvas->transform);
    auto* r = RectTransform::Of(cover);
    // Anchors from 0 to 1 with no size added stretch the cover over the whole canvas, so the tap
    // lands on it wherever the ground point appears on screen.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    cover->AddComponent<Image>();
    tap();
    EXPECT_EQ(AC::point, glm::vec3(0.0f));
    // The cover has to go, and control has to be given back further down, so that each part has a
    // single reason for the tap to be ignored.
    World::Get().DestroyImmediate(canvas);

    AC::controllable = false;
    tap();
    EXPECT_EQ(AC::point, glm::vec3(0.0f));
    AC::controllable = true;

    PlayerAnimation::Tired();  // a tired farmer takes no taps either
    frames(1);
    tap();
    EXPECT_EQ(AC::point, glm::vec3(0.0f));
}

TEST_F(FarmerTest, LiftingTheFingerOverAPlotSelectsItAndHeStopsWithinReach) {
    place({0, 0, -4}, 0);
    // Cell (1, 4) of a land plot gives index 1 * 10 + 4 = 14, checked at the end.
    auto* p = plot("LandTile", 1, 4);
    p->setLayer(15);
    p->transform.localPosition = {0, 0.02f, 5};
    glm::vec3 screen = Camera::main()->WorldToScreenPoint({0, 0, 5});
    Input::PointerDown({screen.x, screen.y});
    frames(1);
    Input::PointerUp({screen.x, screen.y});
    frames(1);
    EXPECT_EQ(AC::currentTileSelected.get(), p);
    EXPECT_EQ(AC::distance, 5.0f);
    ASSERT_TRUE(harness::StepUntil([&] { return stopped(farmer); }, 5.0f));
    // He starts 9 from the plot, at z = -4 against 5, and so walks about 4 before the reach of 5
    // stops him. The walk ends at that distance, not on the plot.
    EXPECT_NEAR(flat(at(), {0, 0, 5}), 5.0f, 0.3f);
    EXPECT_EQ(AC::action, "Tile");
    EXPECT_EQ(PC::tileActive, 14);
}

TEST_F(FarmerTest, TooCloseToTheSelectedPlotHeStepsBackAtHalfSpeedStillFacingIt) {
    place({0, 0, -4}, 0);
    PC::inHand = "Hoe";
    auto* p = plot("LandTile", 0, 0);
    p->setLayer(15);
    p->transform.localPosition = {0, 0.02f, -2.5f};  // 1.5 ahead
    glm::vec3 screen = Camera::main()->WorldToScreenPoint({0, 0, -2.5f});
    Input::PointerDown({screen.x, screen.y});
    frames(1);
    Input::PointerUp({screen.x, screen.y});
    frames(1);
    EXPECT_EQ(AC::currentTileSelected.get(), p);
    // The distance to be kept here is 4. At 1.5 from the plot he has to go back 4 - 1.5 = 2.5,
    // from z = -4 to about -6.5. His present position is used because he may have moved a little
    // between finger down and lift.
    EXPECT_NEAR(AC::point.z, at().z - (4.0f - glm::distance(at(), p->transform.position())), 0.3f);
    EXPECT_EQ(AC::distance, 0.55f);
    EXPECT_TRUE(AC::onMoveback);
    seconds(0.5f);
    EXPECT_NEAR(glm::length(farmer->agent()->velocity()), farmer->agent()->speed, 0.05f);
    // The full walking speed is kept apart from the agent's own speed, which is halved for the
    // step back and must return to this value afterwards.
    const float walking = AC::Instance()->preNavSpeed;
    EXPECT_NEAR(farmer->agent()->speed, walking / 2.0f, 1e-4f);
    EXPECT_LT(at().z, -4.0f);
    ASSERT_TRUE(harness::StepUntil([&] { return !AC::onMoveback; }, 5.0f));
    float yaw = farmer->transform().eulerAngles().y;
    // A heading of about 0 can be read as just under 360, so both ends of the circle are accepted.
    EXPECT_TRUE(yaw < 1.0f || yaw > 359.0f) << yaw;  // still facing the plot
    EXPECT_NEAR(at().z, -6.5f, 0.6f);
    EXPECT_EQ(farmer->agent()->speed, walking);
    // The agent must be turning him again by now, or he would make his next walk without facing
    // the way he goes.
    EXPECT_TRUE(farmer->agent()->updateRotation);
}

// ---- spawn points ----

class SpawnFromFarm : public FarmerTest {
    // Tells the fixture which scene he arrives from. It is an override because the spawn is
    // already done when the test body begins, too late to set it there.
    std::string cameFrom() const override { return "FarmScene"; }
};
// Stands for arriving from a scene that has no spawn object here, so he must stay at (0, 0, -4),
// where the scene has him.
class SpawnFromVillage : public FarmerTest {
    std::string cameFrom() const override { return "VillageScene"; }
};

TEST_F(SpawnFromFarm, TheFarmerStartsAtTheSpawnObjectOfWhereHeCameFrom) {
    EXPECT_LT(flat(at(), {-4, 0, -8}), 0.05f);
    EXPECT_NEAR(farmer->transform().eulerAngles().y, 90.0f, 0.5f);
    EXPECT_NEAR(at().y, 0.0f, 0.3f);  // put 3 up, then on the mesh
}

TEST_F(SpawnFromVillage, AMissingSpawnObjectLeavesHimWhereTheSceneStandsHim) {
    EXPECT_LT(flat(at(), {0, 0, -4}), 0.05f);
}

TEST_F(FarmerTest, ASavedPoseIsUsedOnceEvenWithOnlyItsHeight) {
    auto& s = *Brindle::DataManager::Slot();
    // With x and z at zero, the height alone must be enough for the pose to count as saved.
    s.PositionX = 0;
    s.PositionY = 0.5f;
    s.PositionZ = 0;
    auto* o = GameObject::Create("Probe");
    auto* c = o->AddComponent<Brindle::PlayerStartScenePosition>();
    c->SetPosition();
    // The pose is applied 3 above the saved height: 0.5 + 3 = 3.5. The probe object has no agent
    // to bring it down to the mesh, so the raised value can be read directly.
    EXPECT_NEAR(o->transform.position().y, 3.5f, 1e-4f);
    // Using the pose clears it in the slot, so a later start does not put him there again.
    EXPECT_EQ(s.PositionY, 0.0f);
}

}  // namespace
}  // namespace player_test
