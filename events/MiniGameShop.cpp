/*
 * Lets the player choose a mini-game, pay its diamonds and go to its scene. The shop makes one
 * MiniGameControl for a configured game, and pressing it hands its row to the popup, which shows
 * the name, details and cost. PlayMiniGame checks the balance and starts launch, which charges,
 * saves and loads the scene named by the row's id. Shop and popup publish themselves through
 * static instance pointers from Awake until OnDestroy. PanelIntro stands apart and shows a game's
 * introduction until it is closed.
 */
#include "events/MiniGameShop.h"

#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "shell/PlayerController.h"
#include "shell/GameInterfaceManager.h"
#include "shell/ScreenController.h"
#include "shell/TimeManager.h"

namespace Brindle {

REGISTER_COMPONENT(MiniGameControl)
REGISTER_COMPONENT(MiniGameShopInterfaceManager)
REGISTER_COMPONENT(MiniGamePopupInterfaceManager)
REGISTER_COMPONENT(PanelIntro)
REGISTER_COMPONENT(UIMiniGame)

MiniGameShopInterfaceManager* MiniGameShopInterfaceManager::instance = nullptr;
MiniGamePopupInterfaceManager* MiniGamePopupInterfaceManager::instance = nullptr;

namespace {
// A missing object or Text is passed over, so a layout may leave out a label.
void setText(const engine::ObjectRef& ref, const engine::Component* from, const std::string& text) {
    if (engine::GameObject* o = ref.Resolve(from->gameObject))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
}
}  // namespace

// ---- an entry ----

void MiniGameControl::Awake() {
    RegisterMethod("ViewDetail", [this] { ViewDetail(); });
    // A Button on the entry itself is wired here, so its press needs no entry in the layout; the
    // registered name serves callers that go by name.
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { ViewDetail(); });
}

void MiniGameControl::Setup(const MiniGameData& row) {
    data = row;
    setText(nameLB, this, TextManager::GetText(row.Name));
    // The entry shows the game's own picture (named after its scene).
    if (engine::GameObject* p = engine::ObjectRef("Picture").Resolve(gameObject))
        if (auto* img = p->GetComponent<engine::Image>()) img->sprite = engine::Sprites::Get(row.Id);
}

void MiniGameControl::ViewDetail() {
    // Without a popup in the scene the press does nothing.
    if (MiniGamePopupInterfaceManager::instance) MiniGamePopupInterfaceManager::instance->OpenAndSetup(data);
}

// ---- the shop ----

void MiniGameShopInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("CloseMiniGameShop", [this] { CloseMiniGameShop(); });
}

void MiniGameShopInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MiniGameShopInterfaceManager::Start() { SetupMiniGame(); }

void MiniGameShopInterfaceManager::SetupMiniGame() {
    engine::GameObject* grid = miniGameGrid.Resolve(gameObject);
    if (!grid || !DataManager::miniGameConfig) return;
    const auto& rows = DataManager::miniGameConfig->miniGames;
    // The x positions follow from i: 3 games sit at -280, 0 and 280, and 2 games at -140 and 140.
    // Skipping an entry does not shift the others. The unsigned size() - 1 cannot wrap, as the
    // body runs only when there is a row.
    for (size_t i = 0; i < rows.size(); ++i) {
        const MiniGameData& row = rows[i];
        engine::GameObject* entry = engine::Instantiate(miniGamePF, &grid->transform);
        auto* control = entry ? entry->GetComponent<MiniGameControl>() : nullptr;
        if (!control) continue;
        entry->name = row.Id;
        // A row of entries, side by side about the grid's middle.
        engine::RectTransform::Of(entry)->anchoredPosition.x =
            (static_cast<float>(i) - static_cast<float>(rows.size() - 1) / 2.0f) * 280.0f;
        control->Setup(row);
        minigameList.push_back(control);
    }
}

void MiniGameShopInterfaceManager::CloseMiniGameShop() {
    // Done before the HUD is looked up, so time runs again even where there is none.
    engine::Time::timeScale = 1.0f;
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) {
        hud->Call("HideShopMiniGame");
        hud->ShowDefaultInterface();
    }
}

// ---- the popup ----

void MiniGamePopupInterfaceManager::Awake() {
    instance = this;
    RegisterMethod("PlayMiniGame", [this] { PlayMiniGame(); });
    RegisterMethod("CloseMiniGamePopup", [this] { CloseMiniGamePopup(); });
}

void MiniGamePopupInterfaceManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool MiniGamePopupInterfaceManager::IsOpen() const {
    // An empty path means that the popup is this component's own object.
    engine::GameObject* p = popupMiniGamePanel.path.empty() ? gameObject : popupMiniGamePanel.Resolve(gameObject);
    // Open means exactly 0, the value OpenAndSetup stores; CloseMiniGamePopup stores 10000.
    return p && engine::RectTransform::Of(p)->anchoredPosition.y == 0.0f;
}

void MiniGamePopupInterfaceManager::OpenAndSetup(const MiniGameData& row) {
    engine::GameObject* p = popupMiniGamePanel.path.empty() ? gameObject : popupMiniGamePanel.Resolve(gameObject);
    if (p) engine::RectTransform::Of(p)->anchoredPosition.y = 0.0f;
    // PlayMiniGame charges and launches from this row, so the price paid is the one shown in
    // costLabel.
    data = row;
    setText(nameLabel, this, TextManager::GetText(row.Name));
    setText(detailLabel, this, TextManager::GetText(row.DetailID));
    setText(costLabel, this, std::to_string(row.Diamond));
}

void MiniGamePopupInterfaceManager::CloseMiniGamePopup() {
    // With no row held, PlayMiniGame returns at once, so a press after closing cannot start the
    // last game.
    data.reset();
    engine::GameObject* p = popupMiniGamePanel.path.empty() ? gameObject : popupMiniGamePanel.Resolve(gameObject);
    if (p) engine::RectTransform::Of(p)->anchoredPosition.y = 10000.0f;
}

void MiniGamePopupInterfaceManager::PlayMiniGame() {
    ProfileSlot* slot = DataManager::Slot();
    // A second press while a launch runs would pay twice.
    if (!data || !slot || launching) return;
    // A balance equal to the cost is enough: with 5 diamonds a game for 5 starts, while one for 6
    // is refused and the popup stays as it is.
    if (slot->Diamond < data->Diamond) return;
    // Raised before the routine starts, so a press during its one-second wait is already turned
    // away.
    launching = true;
    StartCoroutine(launch(*data));
}

// Takes the row by value: closing the popup during the wait resets data, and the routine still
// needs the scene's id afterwards.
engine::Routine MiniGamePopupInterfaceManager::launch(MiniGameData game) {
    // PlayMiniGame has checked the slot and the balance. The charge comes before SaveProfile so
    // that the saved profile already holds it when the scene changes.
    DataManager::Slot()->Diamond -= game.Diamond;
    PlayerController::SetLastPosition();
    DataManager::SaveProfile();
    if (GameInterfaceManager* hud = GameInterfaceManager::Instance()) hud->FadeOutScreen();
    TimeManager::stopTime = true;
    // Set before the wait, so that a scale left at 0 cannot hold up the launch or carry over into
    // the next scene.
    engine::Time::timeScale = 1.0f;
    co_await engine::WaitForSeconds(1.0f);
    ScreenController::LoadScene(game.Id);
}

// ---- the intro of a mini-game scene ----

void PanelIntro::Awake() {
    RegisterMethod("Close", [this] { Close(); });
}

void PanelIntro::Start() {
    // Each game's intro text is its key prefix and the game's scene name.
    static const std::string prefix = "minigame_intro_";
    // A gameName of "Fishing" would look up "minigame_intro_Fishing".
    setText(text, this, TextManager::GetText(prefix + gameName));
}

void PanelIntro::Close() { gameObject->SetActive(false); }

}  // namespace Brindle

namespace Brindle {

void UIMiniGame::CloseButton() {
    // The count is checked first, so an object without children gives a null sprite instead of a
    // request for child 0.
    engine::Transform* first = gameObject->transform.childCount() > 0 ? gameObject->transform.GetChild(0) : nullptr;
    sprite = first ? first->gameObject->GetComponent<engine::Image>() : nullptr;
}

}  // namespace Brindle
