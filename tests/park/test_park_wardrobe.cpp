// The wardrobe in the avatar scene: names, buying, wearing, genders, pages and saving.
#include <gtest/gtest.h>

#include "data/TextManager.h"
#include "engine/ui/Widgets.h"
#include "park/AvatarPageController.h"
#include "park/AvatarSceneController.h"
#include "park/ParkClothButtonInfoScript.h"
#include "park/ParkPlayerChangeCloth.h"
#include "park/ParkPlayerChangeClothesController.h"
#include "park/ParkPlayerClothesForAllController.h"
#include "tests/park/ParkFixture.h"

namespace parktest {
namespace {

using Brindle::AvatarSceneController;
using Brindle::ClothesType;
using Brindle::PositionType;

// Works the wardrobe as a player would, by opening pages, pressing clothes and using the buy,
// equip and save actions, and compares three places that can differ. These are the saved avatar
// data, the outfit the controller keeps per gender, and the preview on the figure. open() has to
// come first, as it resets the name and coins and walks into the avatar scene. tab() then selects
// a page, and pick() and button() search just that page.
class WardrobeTest : public ParkTest {
protected:
    // A player without an avatar goes from the park's gate to the wardrobe.
    AvatarSceneController* open(int coins = 0) {
        // The empty name is what marks a player without an avatar, so connecting to the park leads
        // to the wardrobe.
        avatar().AvatarName = "";
        avatar().EventCoin = coins;
        slot().LastScene = Brindle::ParkSceneDataManager::prepareToDownloadParkScene;
        slot().CameForm = "VillageScene2";
        Brindle::ParkSceneDataManager::SetToConnectPark();
        // The controller exists before its first page is open, so the wait is for the current page
        // button as well; the tabs and buttons are of use from then on.
        until([] {
            auto* w = AvatarSceneController::Instance();
            return w && w->currentPageBT;
        });
        return AvatarSceneController::Instance();
    }
    void tab(AvatarSceneController* w, ClothesType t) {
        // Indexed by the number of the ClothesType, so the order here must be that of the enum:
        // gender, hair, top, bottom, foots, events.
        const engine::ObjectRef* refs[] = {&w->genderPageBT, &w->hairPageBT,  &w->topPageBT,
                                           &w->bottomPageBT, &w->footsPageBT, &w->eventPageBT};
        w->ChangeTab(refs[static_cast<int>(t)]->Get<engine::Button>(w->gameObject));
    }
    Brindle::ParkClothButtonInfoScript* button(AvatarSceneController* w, const std::string& id) {
        // Looks through the active buttons of the open page; an id that belongs to another page
        // gives null.
        for (auto* b : w->GetPageFromType(w->currentClothesType)->activeBTList)
            if (b->id() == id) return b;
        return nullptr;
    }
    void pick(AvatarSceneController* w, const std::string& id) {
        auto* b = button(w, id);
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // checks still run and may fail too.
        ASSERT_NE(b, nullptr) << id;
        w->ChangeElement(b);
    }
    std::vector<std::string> shownIds(AvatarSceneController* w) {
        std::vector<std::string> out;
        // Keeps the order of the buttons, so comparing two of these lists compares their order as
        // well.
        for (auto* b : w->GetPageFromType(w->currentClothesType)->activeBTList) out.push_back(b->id());
        return out;
    }
    bool okOn(AvatarSceneController* w) { return w->okBT.Get<engine::Button>(w->gameObject)->interactable; }
    std::string preview(PositionType p) {
        auto* d = Brindle::ParkPlayerChangeClothesController::Instance();
        // The hat is held in one place for both genders; other pieces belong to the figure of the
        // gender now shown.
        if (p == PositionType::hatacc) return d->all()->currentHat;
        return d->currentCtrl()->GetCurrentClothesInPosition(p);
    }
};

TEST_F(WardrobeTest, ANewPlayerStartsMaleInDefaultsOwningBothGendersDefaults) {
    AvatarSceneController* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gender, "male");
    EXPECT_FALSE(okOn(w));
    EXPECT_TRUE(w->introductionPanel.Resolve(w->gameObject)->activeSelf());
    EXPECT_EQ(avatar().Gender, "male");
    // The player owns the female defaults from the start, so changing gender finds a full outfit
    // without buying.
    EXPECT_EQ(avatar().myClothingList,
              (std::vector<std::string>{"Hair_M01", "Top_M01", "Bottom_M01", "Foots_M01", "Hair_F01", "Top_F01",
                                        "Bottom_F01", "Foots_F01"}));
    EXPECT_EQ(w->genderToClothesDataDict["female"].hair, "Hair_F01");
    EXPECT_EQ(preview(PositionType::hair), "Hair_M01");
}

TEST_F(WardrobeTest, NameLengthsAndForbiddenNames) {
    AvatarSceneController* w = open();
    struct Length {
        const char* name;
        bool ok;
    };
    // Three letters are the least. The Thai name has three letters, which are nine bytes in UTF-8,
    // and passes as well.
    for (const Length& c : {Length{"", false}, Length{"Bo", false}, Length{"Bob", true}, Length{"กขค", true}}) {
        w->OnInputChanged(c.name);
        EXPECT_EQ(okOn(w), c.ok) << c.name;
    }
    const std::string word = Brindle::DataManager::forbiddenWordConfig->words.at(0);
    std::string upper = word;
    // toupper is undefined for negative values other than EOF, which plain chars of non-ASCII text
    // can be, hence the cast to unsigned char.
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    struct Name {
        std::string name;
        bool allowed;
    };
    // A forbidden word is refused as the whole name in either case, but allowed inside a longer
    // one. A square bracket is refused even if just the closing one is there.
    for (const Name& c : {Name{word, false}, Name{upper, false}, Name{"my" + word + "x", true}, Name{"[Bob]", false},
                          Name{"Bob]", false}, Name{"Bobby", true}}) {
        EXPECT_EQ(AvatarSceneController::IsNameAllowed(c.name), c.allowed) << c.name;
    }
    // A refused name: the popup says so, nothing is saved, OK waits for a new name.
    w->OnInputChanged("[Bob]");
    w->SaveAndGoToPark();
    EXPECT_EQ(avatar().AvatarName, "");
    EXPECT_FALSE(okOn(w));
    // The typed name is cleared along with the refusal, which is why OK goes off again.
    EXPECT_EQ(w->playerName, "");
    EXPECT_EQ(w->detailPopupLabel.Get<engine::Text>(w->gameObject)->text, Brindle::TextManager::GetText("ForbiddenWordName"));
}

TEST_F(WardrobeTest, BuyingAtThePriceAndShortOfIt) {
    // Exactly the price of the pumpkin hat: 30 - 30 leaves 0, so having just enough has to be
    // accepted.
    AvatarSceneController* w = open(30);
    tab(w, ClothesType::events);
    pick(w, "Hat_Pumpkin");
    EXPECT_EQ(w->ShownPanel(), "buy");
    EXPECT_EQ(w->priceText.Get<engine::Text>(w->gameObject)->text, "30");
    w->BuyElement();
    EXPECT_EQ(avatar().EventCoin, 0);
    // The panel moves on to equip at once, without the button being pressed again.
    EXPECT_EQ(w->ShownPanel(), "equip");
    EXPECT_EQ(std::count(avatar().myClothingList.begin(), avatar().myClothingList.end(), "Hat_Pumpkin"), 1);
    // Bought pieces are not worn until equipped.
    EXPECT_EQ(w->genderToClothesDataDict["male"].hatacc, "");
    pick(w, "Hat_Santa");
    // Tried with 0 coins left. The purchase is refused as a whole: neither the coins nor the list
    // of owned pieces changes.
    w->BuyElement();
    EXPECT_EQ(w->detailPopupLabel.Get<engine::Text>(w->gameObject)->text,
              Brindle::TextManager::GetText("NotEnoughEventCoin"));
    EXPECT_EQ(avatar().EventCoin, 0);
    EXPECT_EQ(std::count(avatar().myClothingList.begin(), avatar().myClothingList.end(), "Hat_Santa"), 0);
}

TEST_F(WardrobeTest, EquippingAHatOffersToTakeItOffAndTakingItOffClearsIt) {
    AvatarSceneController* w = open();
    // Owned before the button is pressed, so the panel offers to equip the hat and not to buy it.
    avatar().myClothingList.push_back("Hat_Straw");
    // This hat is listed on the hair page, while the pumpkin and Santa hats are found under
    // events.
    tab(w, ClothesType::hair);
    pick(w, "Hat_Straw");
    EXPECT_EQ(w->ShownPanel(), "equip");
    w->EquipElement();
    EXPECT_EQ(w->ShownPanel(), "unequip");
    EXPECT_EQ(w->genderToClothesDataDict["male"].hatacc, "Hat_Straw");
    EXPECT_EQ(button(w, "Hat_Straw")->look(), "deselect");
    EXPECT_TRUE(button(w, "Hat_Straw")->bt()->interactable) << "a worn hat stays pressable";
    w->UnequipElement();
    EXPECT_EQ(w->ShownPanel(), "equip");
    // An empty string stands for no hat. Hair differs: its worn piece cannot be pressed, so it can
    // be replaced but not taken off.
    EXPECT_EQ(w->genderToClothesDataDict["male"].hatacc, "");
    // A worn hair piece cannot be pressed again.
    EXPECT_FALSE(button(w, "Hair_M01")->bt()->interactable);
}

TEST_F(WardrobeTest, EachGenderKeepsItsOutfitAndSavingStoresTheOneShown) {
    AvatarSceneController* w = open();
    // The second male hair is given to the player so that the male outfit differs from its
    // defaults. Otherwise coming back to it would prove nothing.
    avatar().myClothingList.push_back("Hair_M02");
    tab(w, ClothesType::hair);
    pick(w, "Hair_M02");
    w->EquipElement();
    w->ChangeToFemale();
    EXPECT_EQ(preview(PositionType::hair), "Hair_F01");
    EXPECT_EQ(w->genderToClothesDataDict["female"].hair, "Hair_F01");
    // The change back must bring the equipped Hair_M02 to both the stored outfit and the figure,
    // not the default Hair_M01.
    w->ChangeToMale();
    EXPECT_EQ(w->genderToClothesDataDict["male"].hair, "Hair_M02");
    EXPECT_EQ(preview(PositionType::hair), "Hair_M02");
    // Saved while female is shown, so Hair_F01 is stored although the male outfit still holds
    // Hair_M02.
    w->ChangeToFemale();
    w->OnInputChanged("Bobby");
    w->SaveAndGoToPark();
    EXPECT_EQ(avatar().AvatarName, "Bobby");
    EXPECT_EQ(avatar().Gender, "female");
    EXPECT_EQ(avatar().Hair, "Hair_F01");
    EXPECT_EQ(avatar().Top, "Top_F01");
}

TEST_F(WardrobeTest, AllRowsAreListedForBothGendersAndTryingOnIsUndoneByATab) {
    AvatarSceneController* w = open();
    tab(w, ClothesType::events);
    auto male = shownIds(w);
    w->ChangeToFemale();
    auto female = shownIds(w);
    // Same pieces in the same order, so the list does not depend on the gender.
    EXPECT_EQ(male, female);
    EXPECT_NE(std::find(male.begin(), male.end(), "Pet_Dog"), male.end());
    tab(w, ClothesType::top);
    pick(w, "Top_F02");  // not owned: tried on only
    EXPECT_EQ(w->ShownPanel(), "buy");
    // The figure wears the piece while the panel still asks for the price; the outfit itself is
    // untouched.
    EXPECT_EQ(preview(PositionType::top), "Top_F02");
    tab(w, ClothesType::bottom);
    // Opening another page puts the worn Top_F01 back on the figure and closes the buy panel.
    EXPECT_EQ(preview(PositionType::top), "Top_F01");
    EXPECT_EQ(w->ShownPanel(), "");
    // The topic follows the page and the gender.
    auto* topic = Brindle::AvatarTopicPageLocalization::Instance();
    // The bottom page is open and the gender is female, which together give the skirt heading.
    EXPECT_EQ(topic->topicText.Get<engine::Text>(topic->gameObject)->text, Brindle::TextManager::GetText("Skirt"));
}

TEST_F(WardrobeTest, BackToTheGameFromTheLobbySwapsTheMarks) {
    AvatarSceneController* w = open();
    // Set after open(), which had marked the park's gate as the last scene; here the player came
    // through the lobby.
    slot().LastScene = "ParkLobbyScene";
    slot().CameForm = "VillageScene2";
    // Typed but not saved, to show below that leaving this way does not store it.
    w->OnInputChanged("Unsaved");
    w->BackToSinglePlayer();
    ASSERT_TRUE(until([] { return engine::SceneManager::GetActiveScene().name == "VillageScene2"; }));
    // The two marks change places: the game scene becomes the last scene, and the lobby is where
    // the player came from.
    EXPECT_EQ(slot().LastScene, "VillageScene2");
    EXPECT_EQ(slot().CameForm, "ParkLobbyScene");
    EXPECT_EQ(avatar().AvatarName, "") << "a name not confirmed with OK is not kept";
}

}  // namespace
}  // namespace parktest
