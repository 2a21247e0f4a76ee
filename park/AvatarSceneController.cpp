/*
 * Runs the wardrobe scene, where the player picks a gender, tries on, buys and wears clothes,
 * enters a name and leaves for the park or the single-player game. Start prepares an outfit for
 * each gender, hands the clothing rows to the pages and opens the gender page. Trying a piece on
 * changes the preview and the page's mark; equipping it writes to the outfit held here, and
 * SaveAndGoToPark copies that outfit to the profile. A purchase is saved at once. Panels are shown
 * and hidden by their y position, which also serves as the record of what is open.
 */
#include "park/AvatarSceneController.h"

#include <algorithm>
#include <cctype>

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/net/Network.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "events/AvatarIAPInterfaceManager.h"
#include "park/AvatarPageController.h"
#include "park/FadeScreenController.h"
#include "park/NetworkController.h"
#include "park/ParkClothButtonInfoScript.h"
#include "park/ParkDataManager.h"
#include "park/ParkPlayerChangeCloth.h"
#include "park/ParkPlayerChangeClothesController.h"
#include "shell/ParkSceneDataManager.h"
#include "park/RoomNetworkController.h"

namespace Brindle {

REGISTER_COMPONENT(AvatarSceneController)

namespace {

AvatarParkProfile* profile() { return DataManager::avatarParkProfile; }

// Counts the UTF-16 units a UTF-8 text would take. Continuation bytes are skipped, and each
// leading byte adds one, or two when it opens a four-byte character: "a" gives 1, a two-byte
// accented letter 1 and an emoji of four bytes 2.
size_t utf16Units(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;  // outside the basic plane: a pair
    }
    return n;
}

std::string lower(std::string s) {
    // The unsigned char matters: tolower is undefined for negative values, which bytes of 0x80 and
    // above could become. The work is done byte by byte, so multi-byte letters are not folded.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

// Null also when the object is only waiting to be destroyed, so callers have to test the result.
AvatarSceneController* AvatarSceneController::Instance() {
    auto c = instance_.lock();
    if (!c || !c->alive() || !c->gameObject->alive() || c->gameObject->destroyPending()) return nullptr;
    return static_cast<AvatarSceneController*>(c.get());
}

void AvatarSceneController::Awake() {
    // A weak pointer, so that this registration does not keep the component alive.
    instance_ = weak_from_this();
    RegisterMethod("ChangeToMale", [this] { ChangeToMale(); });
    RegisterMethod("ChangeToFemale", [this] { ChangeToFemale(); });
    RegisterMethod("BuyElement", [this] { BuyElement(); });
    RegisterMethod("EquipElement", [this] { EquipElement(); });
    RegisterMethod("UnequipElement", [this] { UnequipElement(); });
    RegisterMethod("SaveAndGoToPark", [this] { SaveAndGoToPark(); });
    RegisterMethod("BackToSinglePlayer", [this] { BackToSinglePlayer(); });
    RegisterMethod("ShowInApp", [this] { ShowInApp(); });
    RegisterMethod("HideInApp", [this] { HideInApp(); });
    RegisterMethod("CloseIntroduction", [this] { CloseIntroduction(); });
    RegisterMethod("ClosePopup", [this] { ClosePopup(); });
    // The tab buttons, each by its page's type.
    for (const char* type : {"gender", "hair", "top", "bottom", "foots", "events"})
        RegisterMethod(std::string("ChangeTab_") + type, [this, t = std::string(type)] {
            // The enum's value is the index, so this order must follow ClothesType. The same goes
            // for the lists in GetPageFromType and ChangeTab.
            const engine::ObjectRef* refs[] = {&genderPageBT, &hairPageBT, &topPageBT, &bottomPageBT, &footsPageBT,
                                               &eventPageBT};
            auto type = ClothesTypeOf(t);
            if (type) ChangeTab(refs[static_cast<int>(*type)]->Get<engine::Button>(gameObject));
        });
}

void AvatarSceneController::OnDestroy() {
    // Clears the entry only if it is still this controller's, so a successor that has already
    // woken stays registered.
    if (instance_.lock().get() == this) instance_.reset();
}

// A panel that the scene does not have is skipped.
void AvatarSceneController::setY(const engine::ObjectRef& ref, float y) {
    if (engine::GameObject* o = ref.Resolve(gameObject)) engine::RectTransform::Of(o)->anchoredPosition.y = y;
}

void AvatarSceneController::Start() {
    if (FadeScreenController* f = FadeScreenController::Instance()) f->FadeInScreen();
    AvatarParkProfile* p = profile();
    playerName = p ? p->AvatarName : "";
    if (auto* in = nameInput.Get<engine::InputField>(gameObject)) {
        // Set before the listener is added, so filling in the stored name does not reach
        // OnInputChanged from here.
        in->SetText(playerName);
        in->onValueChanged.AddListener([this](std::string t) { OnInputChanged(t); });
    }
    if (engine::GameObject* b = blockObj.Resolve(gameObject)) b->SetActive(false);
    if (auto* shop = AvatarIAPInterfaceManager::instance) shop->Close();
    // The order matters: SetupStartAvatar chooses the gender and the outfits, SetupData files the
    // rows using that gender, and ChangeGender builds the buttons from the filed rows. ChangeTab
    // comes last because it shows the finished pages.
    SetupStartAvatar();
    SetupData();
    ChangeGender(gender);
    ChangeTab(genderPageBT.Get<engine::Button>(gameObject));
    // Sets the OK button by the stored name's length. For an empty name SetupStartAvatar has
    // already turned the button off.
    if (!playerName.empty()) OnInputChanged(playerName);
    if (auto* t = diamondText.Get<engine::Text>(gameObject)) t->text = std::to_string(p ? p->EventCoin : 0);
    if (auto* t = introductionLabel.Get<engine::Text>(gameObject)) t->text = TextManager::GetText("IntroductionPark");
    // Parked before the refusal is looked at, or the popup opened below would be put away again.
    setY(popupPanel, kParked);
    // Sent here because the room has somebody of this name: the popup says so once.
    if (!RoomNetworkController::joinRefusal.empty()) {
        OpenPopup(TextManager::GetText(RoomNetworkController::joinRefusal));
        RoomNetworkController::joinRefusal.clear();
    }
}

void AvatarSceneController::Update() {
    // Read again each frame, so a balance changed elsewhere shows without anyone telling this
    // controller.
    if (auto* t = diamondText.Get<engine::Text>(gameObject))
        if (const AvatarParkProfile* p = profile()) t->text = std::to_string(p->EventCoin);
}

// An avatar name marks a returning player, who keeps the saved pieces and gets defaults only where
// one is empty. Without a name the player starts as male in the default pieces, with the
// introduction open and the OK button off.
void AvatarSceneController::SetupStartAvatar() {
    AvatarParkProfile* p = profile();
    if (!p) return;
    std::map<std::string, std::vector<const ClothingData*>> defaults;
    for (const std::string* g : {&ParkClothesDataManager::male, &ParkClothesDataManager::female})
        defaults[*g] = ParkClothesDataManager::GetFirstDataListForGender(*g);
    // The index counts hair, top, bottom, foots, the same order as worn below. A default that does
    // not exist gives an empty id.
    auto idOf = [&](const std::string& g, size_t i) {
        const auto& list = defaults[g];
        return i < list.size() && list[i] ? list[i]->Id : std::string();
    };
    // These point into the profile itself, so defaults written through them change it at once,
    // though nothing is saved here.
    std::string* worn[] = {&p->Hair, &p->Top, &p->Bottom, &p->Foots};
    if (!playerName.empty()) {
        if (engine::GameObject* intro = introductionPanel.Resolve(gameObject)) intro->SetActive(false);
        // Any stored gender other than female is taken as male.
        gender = p->Gender == ParkClothesDataManager::female ? ParkClothesDataManager::female
                                                             : ParkClothesDataManager::male;
        for (size_t i = 0; i < 4; ++i)
            if (worn[i]->empty()) *worn[i] = idOf(gender, i);
    } else {
        if (engine::GameObject* intro = introductionPanel.Resolve(gameObject)) intro->SetActive(true);
        gender = ParkClothesDataManager::male;
        if (auto* ok = okBT.Get<engine::Button>(gameObject)) ok->interactable = false;
        p->Gender = gender;
        for (size_t i = 0; i < 4; ++i) *worn[i] = idOf(gender, i);
        // A new player owns the defaults of both genders, up to 2 * 4 = 8 ids, so a change of
        // gender does not lead to unowned starting clothes. A list that already has something in
        // it is left alone.
        if (p->myClothingList.empty())
            for (const std::string* g : {&ParkClothesDataManager::male, &ParkClothesDataManager::female})
                for (size_t i = 0; i < 4; ++i)
                    if (std::string id = idOf(*g, i); !id.empty()) p->myClothingList.push_back(id);
    }
    genderToClothesDataDict.clear();
    const std::string other = gender == ParkClothesDataManager::male ? ParkClothesDataManager::female
                                                                      : ParkClothesDataManager::male;
    ParkAvatarClothesData& mine = genderToClothesDataDict[gender];
    mine = {p->Hair, p->Top, p->Bottom, p->Foots, p->Pet, p->hatAcc};
    // The profile holds one outfit only, so the other gender begins with its defaults, without pet
    // or hat, each time the scene starts. Adding this entry leaves the reference above valid, as
    // std::map does not move its elements.
    ParkAvatarClothesData& theirs = genderToClothesDataDict[other];
    theirs = {idOf(other, 0), idOf(other, 1), idOf(other, 2), idOf(other, 3), "", ""};
}

void AvatarSceneController::SetupData() {
    const ParkClothingConfig* cf = ParkClothesDataManager::parkClothingCF();
    if (!cf) return;
    // Taken by reference because the pages keep the row's address; a copy would be gone after each
    // turn of the loop.
    for (const auto& row : cf->clothingList)
        if (AvatarPageController* page = GetPageFromType(row.Type)) page->AddData(&row, gender);
}

AvatarPageController* AvatarSceneController::GetPageFromType(ClothesType type) const {
    const engine::ObjectRef* refs[] = {&genderPageCtrl, &hairPageCtrl, &topPageCtrl, &bottomPageCtrl, &footsPageCtrl,
                                       &eventPageCtrl};
    return refs[static_cast<int>(type)]->Get<AvatarPageController>(gameObject);
}

// A text that names no type gives null, which callers treat as having no page.
AvatarPageController* AvatarSceneController::GetPageFromType(const std::string& type) const {
    auto t = ClothesTypeOf(type);
    return t ? GetPageFromType(*t) : nullptr;
}

void AvatarSceneController::ChangeGender(const std::string& g) {
    const bool male = g == ParkClothesDataManager::male;
    // Any other text changes nothing, not even the buttons.
    if (!male && g != ParkClothesDataManager::female) return;
    if (auto* b = maleButton.Get<engine::Button>(gameObject)) b->interactable = !male;
    if (auto* b = femaleButton.Get<engine::Button>(gameObject)) b->interactable = male;
    // Set before the pages are rebuilt: their new buttons ask IsCurrentClothes, which looks up the
    // outfit of this gender.
    gender = g;
    if (ParkPlayerChangeClothesController* preview = ParkPlayerChangeClothesController::Instance())
        preview->ChangeGender(g);
    // The gender page is left out, so its buttons and their marks stay as they are.
    for (ClothesType t : {ClothesType::hair, ClothesType::top, ClothesType::bottom, ClothesType::foots,
                          ClothesType::events})
        if (AvatarPageController* page = GetPageFromType(t)) page->ChangeGender(g);
    // Start changes the gender before any tab is open, and then there is no topic to name yet.
    if (currentPageBT) {
        if (auto* topic = AvatarTopicPageLocalization::Instance())
            topic->ChangeText(ClothesTypeName(currentClothesType), gender);
    }
}

void AvatarSceneController::ChangeTab(engine::Button* button) {
    if (!button) return;
    // The old tab is released first and the new one locked near the end, so choosing the open tab
    // again still leaves it locked.
    if (currentPageBT) currentPageBT->interactable = true;
    const engine::ObjectRef* refs[] = {&genderPageBT, &hairPageBT, &topPageBT, &bottomPageBT, &footsPageBT,
                                       &eventPageBT};
    // A button that is none of the six leaves the current type unchanged.
    for (int i = 0; i < 6; ++i)
        if (refs[i]->Get<engine::Button>(gameObject) == button) currentClothesType = static_cast<ClothesType>(i);
    currentPageBT = button;
    if (auto* topic = AvatarTopicPageLocalization::Instance())
        topic->ChangeText(ClothesTypeName(currentClothesType), gender);
    // Close also puts the marks back on the pieces worn, which keeps the pages left in step with
    // the preview reset below.
    for (int i = 0; i < 6; ++i)
        if (AvatarPageController* page = GetPageFromType(static_cast<ClothesType>(i))) {
            if (static_cast<ClothesType>(i) == currentClothesType) page->Open();
            else page->Close();
        }
    // Pieces only tried on come off.
    if (ParkPlayerChangeClothesController* preview = ParkPlayerChangeClothesController::Instance())
        preview->SetupCurrentClothes();
    button->interactable = false;
    // The panels spoke of the piece tried on, which has just come off.
    HideEquipAndBuyPanel();
}

void AvatarSceneController::OnInputChanged(const std::string& text) {
    playerName = text;
    // The name needs at least three units: "Al" has 2 and keeps the button off, "Ali" has 3 and
    // turns it on. Two four-byte emoji count 4 and are enough.
    if (auto* ok = okBT.Get<engine::Button>(gameObject)) ok->interactable = utf16Units(text) > 2;
}

// Tries a piece on without changing the outfit, then offers what can be done with it. Marking the
// button also makes it the one that BuyElement, EquipElement and UnequipElement find through
// GetCurrentElementButton.
void AvatarSceneController::ChangeElement(ParkClothButtonInfoScript* button) {
    if (!button || !button->data) return;
    const ClothingData& row = *button->data;
    auto position = ParkClothesDataManager::GetPostionType(row.Position);
    // With an unknown position the preview is skipped, but the button is still marked and a panel
    // chosen.
    if (ParkPlayerChangeClothesController* preview = ParkPlayerChangeClothesController::Instance(); preview && position)
        preview->ChangeClothes(*position, row.Id);
    if (AvatarPageController* page = GetPageFromType(row.Type)) page->SetCurrentButton(button);
    // Owned but not worn offers equipping; worn offers unequipping if the piece may come off,
    // otherwise nothing; not owned offers buying at the row's price.
    if (ParkClothesDataManager::IsHadClothes(row.Id)) {
        if (!IsCurrentClothes(row.Position, row.Id)) ShowEquipPanel();
        else if (ParkClothesDataManager::IsCanUnequipClothes(row)) ShowUnequipPanel();
        else HideEquipAndBuyPanel();
    } else {
        ShowBuyPanel();
        if (auto* t = priceText.Get<engine::Text>(gameObject)) t->text = std::to_string(row.EventCoin);
    }
}

// The button marked last on the open tab's page, or null when there is none.
ParkClothButtonInfoScript* AvatarSceneController::GetCurrentElementButton() const {
    AvatarPageController* page = GetPageFromType(currentClothesType);
    return page ? page->CurrentClothesBT() : nullptr;
}

void AvatarSceneController::BuyElement() {
    ParkClothButtonInfoScript* b = GetCurrentElementButton();
    AvatarParkProfile* p = profile();
    if (!b || !b->data || !p) return;
    const int price = b->data->EventCoin;
    // Checked before anything is taken, so a refusal leaves the coins and the owned list as they
    // were.
    if (!ParkDataManager::IsCanBuy(price)) {
        OpenPopup(TextManager::GetText("NotEnoughEventCoin"));
        return;
    }
    ParkDataManager::UseCoin(price);
    if (auto* t = diamondText.Get<engine::Text>(gameObject)) t->text = std::to_string(p->EventCoin);
    // Buying does not put the piece on: the player is offered to equip it next.
    ShowEquipPanel();
    auto& owned = p->myClothingList;
    if (std::find(owned.begin(), owned.end(), b->data->Id) == owned.end()) owned.push_back(b->data->Id);
    // Saved after both changes, so the payment and the new piece are stored together.
    DataManager::SaveProfile();
}

void AvatarSceneController::EquipElement() {
    ParkClothButtonInfoScript* b = GetCurrentElementButton();
    if (!b || !b->data) return;
    auto position = ParkClothesDataManager::GetPostionType(b->data->Position);
    if (!position) return;
    // Goes into the outfit of the gender shown; the profile gets it in SaveAndGoToPark.
    SetPositionId(*position, b->data->Id);
    if (ParkClothesDataManager::IsCanUnequipClothes(*b->data)) ShowUnequipPanel();
    else HideEquipAndBuyPanel();
}

void AvatarSceneController::UnequipElement() {
    ParkClothButtonInfoScript* b = GetCurrentElementButton();
    if (!b || !b->data) return;
    auto position = ParkClothesDataManager::GetPostionType(b->data->Position);
    if (!position) return;
    // An empty id means nothing is worn there. If it is saved, SetupStartAvatar fills an empty
    // hair, top, bottom or foots with the default next time, while pet and hat stay empty.
    SetPositionId(*position, "");
    ShowEquipPanel();
}

bool AvatarSceneController::IsCurrentClothes(PositionType position, const std::string& id) const {
    // The gender position is no piece of an outfit, so it never counts as worn.
    if (position == PositionType::gender) return false;
    auto it = genderToClothesDataDict.find(gender);
    return it != genderToClothesDataDict.end() && ParkClothesDataManager::OutfitPiece(it->second, position) == id;
}

bool AvatarSceneController::IsCurrentClothes(const std::string& position, const std::string& id) const {
    auto p = ParkClothesDataManager::GetPostionType(position);
    return p && IsCurrentClothes(*p, id);
}

// Empty both for a gender without an outfit and for a position with nothing in it.
std::string AvatarSceneController::GetCurrentClothesPositionFromGender(const std::string& g, PositionType p) const {
    auto it = genderToClothesDataDict.find(g);
    if (it == genderToClothesDataDict.end() || p == PositionType::gender) return "";
    return ParkClothesDataManager::OutfitPiece(it->second, p);
}

void AvatarSceneController::SetPositionId(PositionType position, const std::string& id) {
    ParkClothesDataManager::SetOutfitPiece(genderToClothesDataDict[gender], position, id);
}

void AvatarSceneController::OpenPopup(const std::string& text) {
    setY(popupPanel, 0.0f);
    if (auto* t = detailPopupLabel.Get<engine::Text>(gameObject)) t->text = text;
}

void AvatarSceneController::ClosePopup() { setY(popupPanel, kParked); }

void AvatarSceneController::CloseIntroduction() {
    if (engine::GameObject* intro = introductionPanel.Resolve(gameObject)) intro->SetActive(false);
}

// The Show methods below all call this first, so no more than one of the three panels is at 0.
void AvatarSceneController::HideEquipAndBuyPanel() {
    setY(equipPanel, kParked);
    setY(unequipPanel, kParked);
    setY(buyClothPanel, kParked);
}

void AvatarSceneController::ShowBuyPanel() {
    HideEquipAndBuyPanel();
    setY(buyClothPanel, 0.0f);
}

void AvatarSceneController::ShowEquipPanel() {
    HideEquipAndBuyPanel();
    setY(equipPanel, 0.0f);
}

void AvatarSceneController::ShowUnequipPanel() {
    HideEquipAndBuyPanel();
    setY(unequipPanel, 0.0f);
}

// Reads the open panel back from the positions; comparing with exactly 0 works because setY stores
// the value unchanged.
std::string AvatarSceneController::ShownPanel() const {
    auto at = [&](const engine::ObjectRef& ref) {
        engine::GameObject* o = ref.Resolve(gameObject);
        return o && engine::RectTransform::Of(o)->anchoredPosition.y == 0.0f;
    };
    if (at(buyClothPanel)) return "buy";
    if (at(equipPanel)) return "equip";
    if (at(unequipPanel)) return "unequip";
    return "";
}

// A square bracket is refused anywhere in the name, but a listed word only when it is the whole
// name, whatever the case of its plain letters: with "bad" on the list, "BAD" is refused and
// "badger" passes. An empty name passes too; the length rule sits in OnInputChanged.
bool AvatarSceneController::IsNameAllowed(const std::string& name) {
    if (name.find('[') != std::string::npos || name.find(']') != std::string::npos) return false;
    if (const ForbiddenWordConfig* words = DataManager::forbiddenWordConfig) {
        const std::string l = lower(name);
        for (const auto& w : words->words)
            if (lower(w) == l) return false;
    }
    return true;
}

void AvatarSceneController::SaveAndGoToPark() {
    if (!IsNameAllowed(playerName)) {
        OpenPopup(TextManager::GetText("ForbiddenWordName"));
        // Empties the name held here, which turns the OK button off until a long enough one is
        // entered.
        OnInputChanged("");
        return;
    }
    AvatarParkProfile* p = profile();
    if (!p) return;
    // Only the outfit of the gender shown is stored; what was put on the other gender is lost with
    // the scene.
    const ParkAvatarClothesData& outfit = genderToClothesDataDict[gender];
    p->AvatarName = playerName;
    p->Gender = gender;
    p->Hair = outfit.hair;
    p->Top = outfit.top;
    p->Bottom = outfit.bottom;
    p->Foots = outfit.foots;
    p->hatAcc = outfit.hatacc;
    p->Pet = outfit.pet;
    DataManager::SaveProfile();
    ++saves;
    // Called when the profile has been saved and before the fade begins.
    if (afterSave) afterSave();
    StartCoroutine(goToPark(), "SaveAndGoToPark");
}

engine::Routine AvatarSceneController::goToPark() {
    if (FadeScreenController* f = FadeScreenController::Instance()) f->FadeOutScreen();
    // Gives the fade a second before the scene is changed.
    co_await engine::WaitForSeconds(1.0f);
    if (NetworkController* net = NetworkController::Instance()) net->LoadLastNetworkScene();
}

void AvatarSceneController::BackToSinglePlayer() { StartCoroutine(backToGame(), "BackToSinglePlayer"); }

// Leaves without copying the name, gender or outfit chosen here to the profile, so choices not
// saved through SaveAndGoToPark are dropped.
engine::Routine AvatarSceneController::backToGame() {
    if (FadeScreenController* f = FadeScreenController::Instance()) f->FadeOutScreen();
    co_await engine::WaitForSeconds(1.0f);
    // Swaps the two scenes so that the game resumes where the player came from: lobby and "A"
    // become "A" and lobby. The test on LastScene keeps a second pass from swapping them back.
    if (ProfileSlot* s = DataManager::Slot(); s && s->LastScene == ParkSceneDataManager::parkLobbyScene) {
        s->LastScene = s->CameForm;
        s->CameForm = ParkSceneDataManager::parkLobbyScene;
    }
    DataManager::SaveProfile();
    ++saves;
    if (afterSave) afterSave();
    // HasClient comes first, so the client is not asked for when there is none.
    const bool connected = engine::net::Network::HasClient() && engine::net::Network::Client().IsConnected();
    if (NetworkController* net = NetworkController::Instance()) {
        // Without a connection there is nothing to disconnect, so the handler for a lost
        // connection is called directly.
        if (connected) net->Disconnect();
        else net->OnDisconnectEvent();
    }
}

// The block object and the shop are switched together here and in HideInApp; Start puts both in
// the closed state.
void AvatarSceneController::ShowInApp() {
    if (engine::GameObject* b = blockObj.Resolve(gameObject)) b->SetActive(true);
    if (auto* shop = AvatarIAPInterfaceManager::instance) shop->OpenWithAnimation();
}

void AvatarSceneController::HideInApp() {
    if (engine::GameObject* b = blockObj.Resolve(gameObject)) b->SetActive(false);
    if (auto* shop = AvatarIAPInterfaceManager::instance) shop->CloseWithAnimation();
}

}  // namespace Brindle
