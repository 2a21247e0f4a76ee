// The kitchen: matching a pot against the cookbook, the cooking screen's pot,
// the cooking show and its stock, taking a dish, the bin and the cookbook.
#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "economy/Cookbook.h"
#include "economy/Cooking.h"
#include "economy/ShopButtonInfoScript.h"
#include "economy/TrashController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "shell/ActionController.h"
#include "shell/PlayerController.h"
#include "shell/WarningDialog.h"
#include "tests/village/ProgressFixture.h"

using namespace Brindle;
using testing_support::ProgressSceneTest;
using testing_support::ProgressTest;

namespace {

// Makes a stack for either the bag or the seasonings; the picture name is derived from the id, so
// unit("Egg") has Item_Egg_128.
ItemInBag unit(const std::string& id, int amount = 1) { return ItemInBag(id, "Item_" + id + "_128", amount, "true"); }

// Wraps each inner list in a Recipe of its own. A menu may hold several recipes, which is why even
// a single one is passed in double braces.
Menu menu(const std::string& id, const std::string& station, std::vector<std::vector<std::string>> recipes) {
    Menu m;
    m.id = id;
    m.kitchenware = station;
    for (auto& r : recipes) m.recipes.push_back(Recipe{r});
    return m;
}

// Replaces the cookbook with six small menus, so the matching rules can be tested apart from the
// loaded dishes. The order is part of the setup: Eggy stands before EggyToo with the same recipe
// to show that the first match wins.
class KitchenTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        DataManager::foodConfig->cookbook = {
            menu("Grilled", "Pan", {{"Fish", "Salt"}}),
            menu("Twin", "Pan", {{"Fish", "Fish"}}),
            menu("Eggy", "Pan", {{"Egg"}}),
            menu("EggyToo", "Pan", {{"Egg"}}),
            menu("Soup", "Pot", {{"Corn", "Milk"}}),
            menu("Stew", "Pot", {{"Corn", "Milk", "Salt", "Onion", "Potato"}}),
        };
    }
};

}  // namespace

// A match needs the same station, the same number of entries and a different pot entry for each
// name in the recipe. FishThin with FishFat fails Grilled, since neither can stand for Salt, and
// goes on to Twin, where each fills one of the two Fish. Corn, Milk and Salt are one too many for
// Soup and two too few for Stew.
TEST_F(KitchenTest, APotCooksTheFirstMenuOfItsStationWhoseRecipeItMeetsAsAMultiset) {
    struct Case {
        const char* station;
        std::vector<std::string> pot;
        const char* dish;  // "" for none
    } cases[] = {
        {"Pan", {"FishThin", "Salt"}, "Grilled"},
        {"Pan", {"Salt", "FishFat"}, "Grilled"},  // any order, any fish
        {"Pan", {"Fish", "Salt"}, "Grilled"},
        // Two different fish meet the recipe naming "Fish" twice, not a fish and a seasoning.
        {"Pan", {"FishThin", "FishFat"}, "Twin"},
        {"Pan", {"FishThin", "Pepper"}, ""},
        {"Pan", {"Egg"}, "Eggy"},                // the first of two menus that match
        {"Pan", {"Corn", "Milk"}, ""},           // another station's menu
        {"Pot", {"Milk", "Corn"}, "Soup"},
        {"Pot", {"Corn", "Milk", "Salt", "Onion", "Potato"}, "Stew"},
        {"Pot", {"Corn", "Milk", "Salt"}, ""},    // more than a recipe holds
        {"Pan", {"FishThin"}, ""},                // fewer
        {"Pan", {}, ""},
    };
    for (const Case& c : cases) {
        // FindMenu returns null when nothing matches; it is turned into an empty text here so that
        // the same comparison covers both outcomes.
        const Menu* m = CookingInterfaceManager::FindMenu(c.station, c.pot);
        EXPECT_EQ(m ? m->id : "", c.dish) << c.station << " " << testing::PrintToString(c.pot);
    }
}

// Each entry names its stock by the flag, true for the bag and false for the seasonings, and its
// place in that stock by the number. Place 1 is therefore Pepper in one list and FishThin in the
// other.
TEST_F(KitchenTest, TheShowUsesOneUnitOfEachEntryFromItsOwnStock) {
    DataManager::bagsProfile->items = {unit("Egg"), unit("FishThin"), unit("Corn")};
    DataManager::cookingProfile->seasonings = {unit("Salt", 3), unit("Pepper", 1), unit("Sugar", 2)};
    // The amount in an entry is not what gets used: Salt is passed with 3 but loses one unit and
    // keeps 2. Pepper and FishThin had a single unit, so their stacks disappear and the ones
    // behind them move up.
    CookingManager::UseStock({{unit("Salt", 3), false, 0}, {unit("Pepper", 1), false, 1}, {unit("FishThin"), true, 1}});
    const auto& s = DataManager::cookingProfile->seasonings;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].id, "Salt");
    EXPECT_EQ(s[0].amount, 2);
    EXPECT_EQ(s[1].id, "Sugar");
    ASSERT_EQ(DataManager::bagsProfile->items.size(), 2u);
    EXPECT_EQ(DataManager::bagsProfile->items[0].id, "Egg");
    EXPECT_EQ(DataManager::bagsProfile->items[1].id, "Corn");
}

// A null menu is what FindMenu gives for a pot without a match, and it becomes WasteFood. A menu
// whose id is not in the catalogue falls back on that id, so the dish is not left without a name.
TEST_F(KitchenTest, AMenuWithoutACatalogueItemStillNamesTheDish) {
    const Menu known = menu("FriedEgg", "Pan", {{"Egg"}});
    const Menu unknown = menu("NoSuchDish", "Pan", {{"Egg"}});
    EXPECT_EQ(CookingManager::DishOf(&known), "FriedEgg");
    EXPECT_EQ(CookingManager::DishOf(&unknown), "NoSuchDish");
    EXPECT_EQ(CookingManager::DishOf(nullptr), "WasteFood");
}

// ---- in the house, with the HUD ----

namespace {

// Adds a hand-made pan to the loaded scene and works with the scene's own cooking screen. Unlike
// KitchenTest it keeps the loaded cookbook, so dishes such as FriedFish come from the game's data.
// The station's id ties it to the pan entry of the cooking profile.
class KitchenSceneTest : public ProgressSceneTest {
protected:
    void SetUp() override {
        ProgressSceneTest::SetUp();
        screen = CookingInterfaceManager::Instance;
        ASSERT_NE(screen, nullptr);
        stationObj = engine::World::Get().CreateObject("TestPan");
        station = stationObj->AddComponent<CookingManager>();
        station->id = "Pan";
        engine::GameObject* anim = engine::World::Get().CreateObject("Anim");
        // The animated object is a child of the station, which refers to it by name; both are in
        // place before the first frame runs.
        anim->transform.SetParent(&stationObj->transform);
        anim->AddComponent<engine::Animator>()->controller = "Animators/Kitchenware";
        station->animator = "Anim";
        frames(1);
    }
    // Relies on materials and materialSlots sharing their indices. Entries move between the lists
    // as the pot changes, so the slot is looked up anew for each click; the result is null when no
    // entry has the id.
    ItemInbagButtonInfoScript* material(const std::string& id) {
        for (size_t i = 0; i < screen->materials.size(); ++i)
            if (screen->materials[i].item.id == id) return screen->materialSlots[i];
        return nullptr;
    }
    CookingInterfaceManager* screen = nullptr;
    engine::GameObject* stationObj = nullptr;
    CookingManager* station = nullptr;
};

}  // namespace

// The pot works on the screen's own lists, and the stocks stay as they were until a dish is
// cooked. Of the eight bag stacks Hay is no cooking material, which leaves seven.
TEST_F(KitchenSceneTest, ThePotTakesFiveDifferentEntriesAndGivesThemBackByKind) {
    s->BagLevel = 4;
    DataManager::bagsProfile->items = {unit("Egg"), unit("Egg"), unit("Corn"), unit("Milk"), unit("Hay"),
                                       unit("Potato"), unit("Onion"), unit("Rice")};
    DataManager::cookingProfile->seasonings = {unit("Salt", 3)};
    station->Open();
    frames(2);
    ASSERT_TRUE(screen->IsShown());
    // Cooking materials only, in bag order; the slots filled up to 20.
    ASSERT_EQ(screen->materials.size(), 7u);
    EXPECT_EQ(screen->materialSlots.size(), 20u);
    EXPECT_EQ(screen->potSlots.size(), 5u);
    screen->AddItemToPot(material("Egg"));
    screen->AddItemToPot(material("Egg"));  // the same id again: ignored
    EXPECT_EQ(screen->potItems.size(), 1u);
    // With Egg already in, four of these five fit: Corn, Milk, Potato and Onion fill the pot and
    // Rice is refused.
    for (const char* id : {"Corn", "Milk", "Potato", "Onion", "Rice"}) screen->AddItemToPot(material(id));
    ASSERT_EQ(screen->potItems.size(), 5u);  // the sixth stays out
    EXPECT_EQ(screen->potItems.back().item.id, "Onion");
    // The pot is full here, so Salt stays among the seasonings.
    screen->AddItemToPot(screen->seasoningSlots[0]);
    EXPECT_EQ(screen->seasonings.size(), 1u);
    // Egg leaves slot 0 and is appended to the materials, while the other four move up. Salt then
    // enters at index 4, and taking that slot out has to return it to the seasonings and not to
    // the materials.
    screen->AddItemToIngredient(screen->potSlots[0]);
    EXPECT_EQ(screen->materials.back().item.id, "Egg");
    screen->AddItemToPot(screen->seasoningSlots[0]);
    screen->AddItemToIngredient(screen->potSlots[4]);
    EXPECT_EQ(screen->seasonings.back().item.id, "Salt");
    // Nothing left the stocks.
    EXPECT_EQ(DataManager::bagsProfile->items.size(), 8u);
    EXPECT_EQ(DataManager::cookingProfile->seasonings[0].amount, 3);
}

// A page has 20 slots, so 25 seasonings check that the list grows past it and nothing is cut off.
TEST_F(KitchenSceneTest, ListsLongerThanAPageAreDrawnWhole) {
    for (int i = 0; i < 25; ++i) DataManager::cookingProfile->seasonings.push_back(ItemInBag("Salt" + std::to_string(i), "Item_Salt_128", 1, "true"));
    station->Open();
    frames(1);
    EXPECT_EQ(screen->seasoningSlots.size(), 25u);
    screen->Close();
}

// The open screen sets the time scale to 0, so a show timed by scaled time would not advance. It
// has to count real seconds, and game time resumes after it ends.
TEST_F(KitchenSceneTest, TheShowRunsOnRealTimeWhilePausedThenPlacesTheDish) {
    DataManager::bagsProfile->items = {unit("FishThin"), unit("Egg")};
    DataManager::cookingProfile->seasonings = {unit("Salt", 1)};
    station->Open();
    frames(1);
    screen->AddItemToPot(material("FishThin"));
    screen->AddItemToPot(screen->seasoningSlots[0]);
    seconds(0.5f);
    ASSERT_EQ(engine::Time::timeScale, 0.0f);
    screen->Confirm();
    EXPECT_FALSE(screen->IsShown());
    // The two waits enclose the end of the show: at 5.8 seconds it is still running, at 6.2 it is
    // over.
    seconds(5.8f);
    EXPECT_TRUE(station->IsCooking());
    EXPECT_EQ(DataManager::bagsProfile->items.size(), 2u);  // the stock changes at the end only
    // At the end everything changes together: the dish goes to the station and the saved profile,
    // Salt and FishThin lose their last unit, the menu is unlocked and the model is placed. Egg
    // was not in the pot and stays.
    seconds(0.4f);
    EXPECT_FALSE(station->IsCooking());
    EXPECT_EQ(station->CurrentFood(), "FriedFish");
    EXPECT_EQ(DataManager::cookingProfile->kitchenwareData.pan, "FriedFish");
    EXPECT_TRUE(DataManager::cookingProfile->seasonings.empty());
    ASSERT_EQ(DataManager::bagsProfile->items.size(), 1u);
    EXPECT_EQ(DataManager::cookingProfile->unlockedMenus, std::vector<std::string>{"FriedFish"});
    EXPECT_NE(station->currentFoodTrf.get(), nullptr);
    seconds(0.5f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(ActionController::controllable);
}

// Confirming an empty pot costs nothing, so Corn is still there for the second try. A pot that
// matches no menu still runs the show and uses up its contents, but unlocks nothing.
TEST_F(KitchenSceneTest, NoMatchLeavesWasteFoodAndAnEmptyPotOnlyCloses) {
    DataManager::bagsProfile->items = {unit("Corn")};
    station->Open();
    frames(1);
    screen->Confirm();  // empty pot
    EXPECT_FALSE(screen->IsShown());
    EXPECT_FALSE(station->IsCooking());
    station->Open();
    frames(1);
    screen->AddItemToPot(material("Corn"));
    screen->Confirm();
    seconds(6.5f);
    EXPECT_EQ(station->CurrentFood(), "WasteFood");
    EXPECT_TRUE(DataManager::bagsProfile->items.empty());
    EXPECT_TRUE(DataManager::cookingProfile->unlockedMenus.empty());
}

// Open() on a station that holds a dish hands it over instead of showing the cooking screen. An
// occupied hand gets a warning, and both the dish and the held item stay where they are.
TEST_F(KitchenSceneTest, ADishIsTakenOnlyIntoAnEmptyHand) {
    DataManager::cookingProfile->kitchenwareData.pan = "Omelette";
    PlayerController::inHand = "Hoe";
    station->Open();
    frames(2);
    EXPECT_EQ(WarningDialog::Instance()->ShownKey(), "CantActItemInHand");
    EXPECT_EQ(station->CurrentFood(), "Omelette");
    EXPECT_EQ(PlayerController::inHand, "Hoe");
    WarningDialog::Instance()->CloseDialog();
    // The text "Hand" stands for an empty hand. Taking the dish then writes both the live value
    // and the saved slot, empties the station and turns button A to eating.
    PlayerController::inHand = "Hand";
    station->Open();
    EXPECT_EQ(PlayerController::inHand, "Omelette");
    EXPECT_EQ(s->InHand, "Omelette");
    EXPECT_EQ(station->CurrentFood(), "");
    EXPECT_EQ(hud->IconA(), "Eat");
}

TEST_F(KitchenSceneTest, AStationWithoutItsDishModelLogsIt) {
    DataManager::cookingProfile->kitchenwareData.pan = "NoSuchDish";
    // The capture has to exist before the call whose message it is to catch. The path in the
    // message ends in the dish id, and no model is left on the station.
    engine::LogCapture log;
    station->InstantiateFood();
    EXPECT_TRUE(log.contains("No Model: Object/Product/NoSuchDish"));
    EXPECT_EQ(station->currentFoodTrf.get(), nullptr);
}

// The bin is built with its own sound source and a child lid, found by name. Corn is refused
// because it is an ingredient, not a dish, and the refusal must neither open the lid nor lock
// control.
TEST_F(KitchenSceneTest, TheBinTakesOnlyADishAndEmptiesTheHandAfterASecond) {
    engine::GameObject* bin = engine::World::Get().CreateObject("HomeTrash");
    bin->AddComponent<engine::AudioSource>();
    engine::GameObject* lid = engine::World::Get().CreateObject("Lid");
    lid->transform.SetParent(&bin->transform);
    lid->AddComponent<engine::Animator>()->controller = "Animators/HomeTrash";
    auto* trash = bin->AddComponent<TrashController>();
    trash->animator = "Lid";
    frames(1);
    PlayerController::inHand = "Corn";
    trash->Trash();
    frames(1);
    EXPECT_FALSE(trash->IsOpen());
    EXPECT_TRUE(ActionController::controllable);
    EXPECT_EQ(PlayerController::inHand, "Corn");

    PlayerController::inHand = "WasteFood";
    // Both copies of the held item are filled, since the bin has to empty the saved one as well as
    // the live one.
    s->InHand = "WasteFood";
    trash->Trash();
    frames(1);
    EXPECT_TRUE(trash->IsOpen());
    EXPECT_FALSE(ActionController::controllable);
    // The waits add up: at 0.55 seconds the dish is still held, at 1.05 the hand is empty and the
    // lid closed but control stays locked, and by 2.25 the player can move again.
    seconds(0.55f);
    EXPECT_EQ(PlayerController::inHand, "WasteFood");
    seconds(0.5f);
    EXPECT_EQ(PlayerController::inHand, "Hand");
    EXPECT_EQ(s->InHand, "Hand");
    EXPECT_FALSE(trash->IsOpen());
    EXPECT_FALSE(ActionController::controllable);
    seconds(1.2f);
    EXPECT_TRUE(ActionController::controllable);
}

// One menu is unlocked, so the same page shows both states. The book selects its first entry on
// opening; that one is still unknown and hides its name and effect behind question marks.
TEST_F(KitchenSceneTest, TheCookbookShowsKnownDishesAndSilhouettes) {
    DataManager::cookingProfile->unlockedMenus = {"FishSoup"};
    CookbookInterfaceManager* book = CookbookInterfaceManager::Instance;
    ASSERT_NE(book, nullptr);
    book->Open();
    frames(1);
    ASSERT_TRUE(book->IsShown());
    const auto& cookbook = DataManager::foodConfig->cookbook;
    ASSERT_EQ(book->menuItems.size(), cookbook.size());
    EXPECT_EQ(book->selectedMenu, cookbook[0].id);
    // The reference is resolved from the object of the component passed in, so the same helper
    // reads labels of the book and of a single entry.
    auto text = [](const engine::ObjectRef& ref, engine::Component* c) { return ref.Get<engine::Text>(c->gameObject)->text; };
    EXPECT_EQ(text(book->foodName, book), "????");
    EXPECT_EQ(text(book->effect, book), "???");
    CookbookInfo* soup = nullptr;
    // The entry is searched by id, so the test does not depend on where FishSoup stands in the
    // cookbook.
    for (CookbookInfo* e : book->menuItems)
        if (e->menu.id == "FishSoup") soup = e;
    ASSERT_NE(soup, nullptr);
    EXPECT_TRUE(soup->known);
    EXPECT_FALSE(book->menuItems[0]->known);
    EXPECT_EQ(text(book->menuItems[0]->foodName, book->menuItems[0]), "????");
    soup->Select();
    EXPECT_EQ(text(book->effect, book), "Stamina: 30%");
    ASSERT_TRUE(book->ingredientsItems[0]->gameObject->activeSelf());
    EXPECT_EQ(book->ingredientsItems[0]->Shown(),
              (std::vector<std::string>{"Item_FishThin_128", "Item_Onion_128", "Item_Salt_128"}));
    // A later recipe of fewer ingredients hides the third picture and its sign.
    book->SetDetail(menu("Pair", "Pan", {{"Egg", "Milk"}}));
    EXPECT_EQ(book->ingredientsItems[0]->Shown(), (std::vector<std::string>{"Item_Egg_128", "Item_Milk_128"}));
    // There is one plus sign fewer than pictures: two ingredients need sign 0, and sign 1, which
    // led to the third picture, has to go.
    EXPECT_FALSE(book->ingredientsItems[0]->plusList[1].Resolve(book->ingredientsItems[0]->gameObject)->activeSelf());
    EXPECT_TRUE(book->ingredientsItems[0]->plusList[0].Resolve(book->ingredientsItems[0]->gameObject)->activeSelf());
    engine::LogCapture log;
    // An ingredient that is not in the catalogue is reported by its id.
    book->SetDetail(menu("Odd", "Pan", {{"Egg", "NoSuchThing"}}));
    EXPECT_TRUE(log.contains("Error: NoSuchThing"));
    book->Close();
}

// Needs no fixture, as the line is built from the text alone: the part before the colon gives the
// name and a trailing p becomes a percent sign.
TEST(CookbookEffectLine, NamesTheKindAndTheAmount) {
    EXPECT_EQ(CookbookInterfaceManager::EffectLine("stamina:30"), "Stamina: 30");
    EXPECT_EQ(CookbookInterfaceManager::EffectLine("stamina:50p"), "Stamina: 50%");
    EXPECT_EQ(CookbookInterfaceManager::EffectLine("overcharge:5"), "Overcharge: 5");
    EXPECT_EQ(CookbookInterfaceManager::EffectLine("discount:50p"), "Discount: 50%");
    EXPECT_EQ(CookbookInterfaceManager::EffectLine("growing:3"), "Growing: 3");
    // An unknown kind leaves the name empty but keeps the colon and the amount.
    EXPECT_EQ(CookbookInterfaceManager::EffectLine("luck:3"), ": 3");
}
