/*
 * Runs the title menu. Awake ties the layout's button names to methods, and Start launches one
 * coroutine that slides the title panels in and another that dresses the switches and then unlocks
 * input. Most presses start a coroutine that clears touchable, moves panels with fixed waits and
 * sets it again, so that one flag keeps slides apart. The start choice rests in NewGame until the
 * Next button of the share panel, where startDecision either rebuilds the save or continues it.
 * Departures for another scene pass through LoadScene and leave.
 */
#include "shell/MainMenu.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "data/TextManager.h"
#include "data/kit/Extensions.h"
#include "engine/anim/Animator.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/EventManager.h"
#include "online/ShareManager.h"
#include "online/Social.h"
#include "shell/ParkSceneDataManager.h"
#include "shell/UIAnimationControl.h"
#include "shell/AchievementChecker.h"

namespace Brindle {

using engine::PlayerPrefs;
using engine::WaitForSeconds;

REGISTER_COMPONENT(MainMenu)

namespace {
// Elements placed with setY are hidden by position alone: they stay active and are moved to 10000,
// so showing one again means setting 0.
constexpr float kShownY = 0.0f;
constexpr float kHiddenY = 10000.0f;
constexpr const char* kIn = UITriggerIdInfo::moveCenterInTrigger;
constexpr const char* kOut = UITriggerIdInfo::moveCenterOutTrigger;
}  // namespace

// Searches the scene while no Awake has set the pointer, so an early caller can still get the
// menu. A failed search returns nullptr and the next call tries again.
MainMenu* MainMenu::Instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<MainMenu>();
    return instance_;
}

void MainMenu::Awake() {
    instance_ = this;
    const std::pair<const char*, void (MainMenu::*)()> buttons[] = {
        {"ClickNewGame", &MainMenu::ClickNewGame},
        {"ClickConfirmNewGameButton", &MainMenu::ClickConfirmNewGameButton},
        {"ClickCancelNewGameButton", &MainMenu::ClickCancelNewGameButton},
        {"ClickContinue", &MainMenu::ClickContinue},
        {"ClickBackShareButton", &MainMenu::ClickBackShareButton},
        {"ClickNextShareButton", &MainMenu::ClickNextShareButton},
        {"ClickHowTo", &MainMenu::ClickHowTo},
        {"OpenSettingPanel", &MainMenu::OpenSettingPanel},
        {"ConfirmSetting", &MainMenu::ConfirmSetting},
        {"ToggleSoundButton", &MainMenu::ToggleSoundButton},
        {"ToggleLanguageButton", &MainMenu::ToggleLanguageButton},
        {"OpenCreditPanel", &MainMenu::OpenCreditPanel},
        {"CloseCreditPanel", &MainMenu::CloseCreditPanel},
        {"OpenCampaignPanel", &MainMenu::OpenCampaignPanel},
        {"CloseCampaign", &MainMenu::CloseCampaign},
        {"OpenAskExitPanel", &MainMenu::OpenAskExitPanel},
        {"CloseAskExitPanel", &MainMenu::CloseAskExitPanel},
        {"Exit", &MainMenu::Exit},
        {"LoginFacebook", &MainMenu::LoginFacebook},
        {"CancelLogin", &MainMenu::CancelLogin},
        {"LikeFacebookPage", &MainMenu::LikeFacebookPage},
        {"ShareFacebook", &MainMenu::ShareFacebook},
        {"FollowTwitter", &MainMenu::FollowTwitter},
        {"TweetMessage", &MainMenu::TweetMessage},
        {"OpenLeaderboard", &MainMenu::OpenLeaderboard},
        {"OpenAchievement", &MainMenu::OpenAchievement},
        {"AcceptCheatPanel", &MainMenu::AcceptCheatPanel},
        {"ClickButtonByButton", &MainMenu::ClickButtonByButton},
    };
    // The init-capture copies the member pointer into the handler, since the table is a local that
    // is gone once Awake returns. The layout refers to these names, so renaming one here breaks
    // its button.
    for (const auto& [name, op] : buttons) RegisterMethod(name, [this, op = op] { (this->*op)(); });
}

void MainMenu::OnDestroy() {
    // A newer menu may have run Awake before this one is destroyed; without the test its pointer
    // would be wiped.
    if (instance_ == this) instance_ = nullptr;
}

// ---- widgets ----

void MainMenu::trigger(const engine::ObjectRef& panel, const char* name) {
    // When Get yields null the trigger is skipped silently and the caller's waits still run, so a
    // missing panel costs time but does not stop the flow. The three setters below treat a missing
    // target the same way.
    if (auto* a = panel.Get<engine::Animator>(gameObject)) a->SetTrigger(name);
}

void MainMenu::setY(const engine::ObjectRef& ref, float y) {
    if (auto* r = ref.Get<engine::RectTransform>(gameObject)) UIExtensions::SetAnchoredPositionY(*r, y);
}

void MainMenu::setSprite(const engine::ObjectRef& ref, const std::string& name) {
    if (auto* i = ref.Get<engine::Image>(gameObject)) i->sprite = engine::Sprites::Get(name);
}

void MainMenu::setText(const engine::ObjectRef& ref, const std::string& text) {
    if (auto* t = ref.Get<engine::Text>(gameObject)) t->text = text;
}

// The picture on the button doubles as the state of the switch: ToggleSoundButton compares this
// name with kSoundOn. Without an image or sprite the result is empty, which counts there as off.
std::string MainMenu::SoundPicture() const {
    auto* i = soundButton.Get<engine::Image>(gameObject);
    return i && i->sprite ? i->sprite->name : "";
}

std::string MainMenu::LanguagePicture() const {
    auto* i = languageButton.Get<engine::Image>(gameObject);
    return i && i->sprite ? i->sprite->name : "";
}

bool MainMenu::ContinueShown() const {
    engine::GameObject* o = continueButton.Resolve(gameObject);
    return o && o->activeInHierarchy();
}

// ---- opening ----

void MainMenu::Start() {
    EventManager::OnEnterMenu();
    // The saved language must be in place before the routines start, because setUp picks the
    // language picture and the campaign label by it.
    if (PlayerPrefs::HasKey("Lang")) TextManager::currentLang = PlayerPrefs::GetString("Lang");
    StartCoroutine(MoveIn(), "MoveIn");
    StartCoroutine(setUp(), "SetUp");
}

engine::Routine MainMenu::setUp() {
    co_await engine::NextFrame();
    // No tiles means there is no game to go back to. newGameButton judges by the same tile count.
    if (!DataManager::farm || DataManager::farm->tiles.empty())
        if (engine::GameObject* c = continueButton.Resolve(gameObject)) c->SetActive(false);
    // A player who never used the switch has no Sound entry; the default 1 shows it as on.
    setSprite(soundButton, PlayerPrefs::GetInt("Sound", 1) == 1 ? kSoundOn : kSoundOff);
    SoundControl::StartScene();
    SoundManager::SetSoundBGM(bgmSouund);
    // GoldenCampaign is text and becomes "true" when a sign-in succeeds. The sign-in button then
    // gives way to the campaign label, the same exchange LoginHandler makes on the spot.
    if (const ProfileSlot* s = DataManager::Slot(); s && s->GoldenCampaign == "true") {
        setY(loginFacebookBTRectTrf, kHiddenY);
        setText(campaignLabel, TextManager::GetText("CampaignStart"));
        setY(campaignLabel, kShownY);
    }
    if (TextManager::currentLang == "TH") setSprite(languageButton, "Thai");
    else if (TextManager::currentLang == "EN") setSprite(languageButton, "English");
    // touchable starts false, so guarded buttons ignore presses while the panels slide in. No
    // co_await follows the unlock, so the tool shop is filled before such a press can be handled.
    co_await WaitForSeconds(1.25f);
    touchable = true;
    AddNewToolShop();
}

// Panels start 0.1 s apart, and the wait also follows the last one: ten entries take about a
// second. The callers here start this routine beside themselves and wait a fixed time, so a longer
// list could still be moving when input is unlocked.
engine::Routine MainMenu::MoveIn() {
    for (const auto& ref : mainPanelArr) {
        if (auto* p = ref.Get<UIAnimationControl>(gameObject)) p->MoveIn();
        co_await WaitForSeconds(0.1f);
    }
}

engine::Routine MainMenu::MoveOut() {
    for (const auto& ref : mainPanelArr) {
        if (auto* p = ref.Get<UIAnimationControl>(gameObject)) p->MoveOut();
        co_await WaitForSeconds(0.1f);
    }
}

// ---- panel slides ----

engine::Routine MainMenu::openFromMain(engine::ObjectRef panel) {
    // Input is closed before the first wait, so a second press during the next two seconds finds
    // touchable false and cannot start a competing slide.
    touchable = false;
    StartCoroutine(MoveOut());
    co_await WaitForSeconds(1.0f);
    trigger(panel, kIn);
    co_await WaitForSeconds(1.0f);
    touchable = true;
}

// The wait is the time the panel gets to leave before the title panels return: 0.5 s for the
// settings and exit panels, 1.0 s for the campaign, so input is back after 1.5 or 2 s.
engine::Routine MainMenu::closeToMain(engine::ObjectRef panel, float wait) {
    touchable = false;
    trigger(panel, kOut);
    co_await WaitForSeconds(wait);
    StartCoroutine(MoveIn());
    co_await WaitForSeconds(1.0f);
    touchable = true;
}

// The title panels stay out during the exchange, so neither MoveIn nor MoveOut is needed.
engine::Routine MainMenu::swap(engine::ObjectRef from, engine::ObjectRef to) {
    touchable = false;
    trigger(from, kOut);
    co_await WaitForSeconds(0.5f);
    trigger(to, kIn);
    co_await WaitForSeconds(1.0f);
    touchable = true;
}

void MainMenu::OpenSettingPanel() {
    if (touchable) StartCoroutine(openFromMain(panelSetting));
}
// No touch guard: it also works while another slide runs.
void MainMenu::ConfirmSetting() { StartCoroutine(closeToMain(panelSetting, 0.5f)); }
void MainMenu::OpenCreditPanel() {
    if (touchable) StartCoroutine(swap(panelSetting, panelCredit));
}
void MainMenu::CloseCreditPanel() {
    if (touchable) StartCoroutine(swap(panelCredit, panelSetting));
}
void MainMenu::OpenCampaignPanel() {
    if (touchable) StartCoroutine(openFromMain(panelCampaign));
}
void MainMenu::CloseCampaign() {
    if (touchable) StartCoroutine(closeToMain(panelCampaign, 1.0f));
}
void MainMenu::OpenAskExitPanel() {
    if (touchable) StartCoroutine(openFromMain(panelAskExit));
}
void MainMenu::CloseAskExitPanel() {
    if (touchable) StartCoroutine(closeToMain(panelAskExit, 0.5f));
}

void MainMenu::Exit() {
    if (touchable) StartCoroutine(exitRoutine());
}

// touchable is not raised again, so no guarded button can start anything in the second before
// Quit.
engine::Routine MainMenu::exitRoutine() {
    touchable = false;
    trigger(panelAskExit, kOut);
    if (engine::GameObject* f = fadeout.Resolve(gameObject)) f->SetActive(true);
    co_await WaitForSeconds(1.0f);
    engine::Application::Quit();
}

void MainMenu::ClickButtonByButton() {
    // The closure is a temporary that dies with this statement, while the coroutine resumes a
    // frame later. It must go on capturing nothing, as a capture would be read from the dead
    // closure.
    StartCoroutine([]() -> engine::Routine { co_await engine::NextFrame(); }());
}

// ---- switches ----

void MainMenu::ToggleSoundButton() {
    if (!touchable) return;
    // Picture, preference and sound change together in each branch; the preference is what setUp
    // reads on the next visit.
    if (SoundPicture() == kSoundOn) {
        setSprite(soundButton, kSoundOff);
        PlayerPrefs::SetInt("Sound", 0);
        SoundControl::TurnOffSound();
    } else {
        setSprite(soundButton, kSoundOn);
        PlayerPrefs::SetInt("Sound", 1);
        SoundControl::TurnOnSound();
    }
}

void MainMenu::ToggleLanguageButton() {
    if (!touchable) return;
    // The switch tests for EN alone: EN goes to TH, and any other value goes to EN.
    const bool toThai = TextManager::currentLang == "EN";
    setSprite(languageButton, toThai ? "Thai" : "English");
    TextManager::currentLang = toThai ? "TH" : "EN";
    PlayerPrefs::SetString("Lang", TextManager::currentLang);
}

// ---- sign-in ----

void MainMenu::LoginFacebook() {
    if (!engine::Device::IsReachable() || !touchable) return;
    touchable = false;
    // An earlier time-out or cancel left this flag true, and LoginHandler would then drop the
    // answer to the new attempt.
    isCancelInvoke = false;
    signingIn = true;
    setY(fadescreenRectTrf, kShownY);
    setY(cancelButton, kShownY);
    // Three ends compete for an attempt: the answer, this timer and the cancel button. The first
    // one disarms the others: CancelInvoke stops the timer, isCancelInvoke silences the answer,
    // and endSignIn moves the cancel button away.
    Invoke("TimeOutLogin", kLoginTimeout, [this] { TimeOutLogin(); });
    StartCoroutine(login(++loginAttempt_), "Login");
}

// Example: attempt 1 times out and the player tries again, so loginAttempt_ is 2 and
// isCancelInvoke is false once more. If the first answer arrives now, the flag alone would let it
// through; 1 != 2 ends it here.
engine::Routine MainMenu::login(int attempt) {
    bool ok = co_await Social::Login();
    // The answer of a sign-in that a later one replaced is not this one's.
    if (attempt != loginAttempt_) co_return;
    LoginHandler(ok);
}

void MainMenu::endSignIn() {
    setY(fadescreenRectTrf, kHiddenY);
    setY(cancelButton, kHiddenY);
    signingIn = false;
    touchable = true;
}

void MainMenu::LoginHandler(bool success) {
    if (isCancelInvoke) return;
    // The timer has to be stopped on failure as well as success; left running, it would announce a
    // time-out after the sign-in had already ended.
    CancelInvoke();
    endSignIn();
    if (!success) {
        PopUpLogIn("FailedConnected");
        return;
    }
    PlayerPrefs::SetInt("FacebookConnected", 1);
    setY(loginFacebookBTRectTrf, kHiddenY);
    setText(campaignLabel, TextManager::GetText("CampaignStart"));
    setY(campaignLabel, kShownY);
    // The preference and the label are set even without a slot; the two marks need one. They must
    // be written before SaveProfile to be part of that save.
    if (ProfileSlot* s = DataManager::Slot()) {
        s->HaveLogin = "true";
        s->GoldenCampaign = "true";
    }
    DataManager::SaveProfile();
    AchievementChecker::AchievementUnlock(AchievementChecker::Id(".connected"), 100);
    AchievementChecker::AchievementUnlock(AchievementChecker::Id(".goldenegg"), 100);
}

void MainMenu::TimeOutLogin() {
    isCancelInvoke = true;
    endSignIn();
    PopUpLogIn("TimeOut");
}

// There is no touchable test because touchable is false for the whole sign-in; with the usual
// guard this button could not work.
void MainMenu::CancelLogin() {
    CancelInvoke();
    isCancelInvoke = true;
    endSignIn();
    PopUpLogIn("CancelLogin");
}

void MainMenu::PopUpLogIn(const std::string& key) { StartCoroutine(popup(key)); }

// The key is taken by value: the callers here pass a temporary that is gone when they return,
// while the coroutine lives on for kPopupSeconds.
engine::Routine MainMenu::popup(std::string key) {
    setText(popUpLabel, TextManager::GetText(key));
    setY(popupPanelRectTrf, kShownY);
    popupKey = key;
    co_await WaitForSeconds(kPopupSeconds);
    // Popups close together share the label; the first to end hides it.
    setY(popupPanelRectTrf, kHiddenY);
    popupKey.clear();
}

// ---- sharing ----

void MainMenu::LikeFacebookPage() { ShareManager::OpenFacebookURL(); }
void MainMenu::ShareFacebook() { ShareManager::PostRecommend(); }
void MainMenu::FollowTwitter() { ShareManager::OpenTwitterURL(); }
void MainMenu::TweetMessage() { ShareManager::TwitRecommend(); }

// ---- the start choice ----

void MainMenu::ClickNewGame() {
    if (touchable) StartCoroutine(newGameButton());
}

engine::Routine MainMenu::newGameButton() {
    touchable = false;
    EventManager::OnPressNewGame();
    // A missing farm counts as empty. With no plots there is nothing to overwrite, so the question
    // panel is skipped and the share panel comes at once.
    const size_t plots = DataManager::farm ? DataManager::farm->tiles.size() : 0;
    StartCoroutine(MoveOut());
    co_await WaitForSeconds(1.0f);
    if (plots == 0) {
        trigger(panelShare, kIn);
        trigger(panelBack, kIn);
        co_await WaitForSeconds(1.0f);
        touchable = true;
        // This follows the unlock with no co_await between, so a press on Next cannot meet the
        // previous choice.
        NewGame = kFirstGame;
    } else {
        trigger(panelAskNewGame, kIn);
        co_await WaitForSeconds(1.0f);
        touchable = true;
    }
}

void MainMenu::ClickConfirmNewGameButton() {
    if (touchable) StartCoroutine(confirmNewGame());
}

// Nothing is erased yet: the answer is just noted in NewGame and startDecision does the reset.
// Going back from the share panel therefore leaves the old save as it was.
engine::Routine MainMenu::confirmNewGame() {
    touchable = false;
    trigger(panelAskNewGame, kOut);
    co_await WaitForSeconds(1.0f);
    trigger(panelShare, kIn);
    trigger(panelBack, kIn);
    co_await WaitForSeconds(1.0f);
    touchable = true;
    NewGame = kNewGame;
}

void MainMenu::ClickCancelNewGameButton() {
    if (touchable) StartCoroutine(cancelNewGame());
}

engine::Routine MainMenu::cancelNewGame() {
    touchable = false;
    trigger(panelAskNewGame, kOut);
    co_await WaitForSeconds(1.0f);
    StartCoroutine(MoveIn());
    co_await WaitForSeconds(1.0f);
    touchable = true;
}

void MainMenu::ClickContinue() {
    if (touchable) StartCoroutine(continueButtonRoutine());
}

engine::Routine MainMenu::continueButtonRoutine() {
    touchable = false;
    StartCoroutine(MoveOut());
    co_await WaitForSeconds(1.0f);
    trigger(panelShare, kIn);
    trigger(panelBack, kIn);
    co_await WaitForSeconds(1.0f);
    touchable = true;
    NewGame = kContinue;
}

void MainMenu::ClickBackShareButton() {
    if (touchable) StartCoroutine(backShare());
}

// NewGame keeps its value here; the three routines that bring the share panel in set it anew.
engine::Routine MainMenu::backShare() {
    touchable = false;
    trigger(panelShare, kOut);
    trigger(panelBack, kOut);
    co_await WaitForSeconds(1.0f);
    StartCoroutine(MoveIn());
    co_await WaitForSeconds(1.0f);
    touchable = true;
}

void MainMenu::ClickNextShareButton() {
    if (touchable) StartCoroutine(startDecision());
}

engine::Routine MainMenu::startDecision() {
    // The menu stays locked until the chosen scene replaces it.
    touchable = false;
    trigger(panelShare, kOut);
    trigger(panelBack, kOut);
    // Whatever is not one of the two new-game choices counts as a continue, an unset NewGame
    // included.
    if (NewGame != kFirstGame && NewGame != kNewGame) {
        LoadScene(ContinueScene());
        co_return;
    }
    PlayerPrefs::SetInt("Morning", 0);
    if (NewGame == kNewGame) {
        co_await engine::NextFrame();
        // Reset and reload must come before MakeNewGame, which fills a farm or mine only when it
        // finds it short: an old farm of 70 tiles would simply be kept.
        DataManager::ResetProfile();
        co_await engine::NextFrame();
        DataManager::LoadProfile();
    }
    MakeNewGame();
    // setUp filled the shop of the profile loaded at that time, and the reload may have brought a
    // shorter list. For a First Game this call finds the ids known and adds nothing.
    AddNewToolShop();
    // The slot is fetched after the reload so that the mark lands on the current record.
    // MakeNewGame has already saved; the save below is for what changed since.
    if (ProfileSlot* s = DataManager::Slot()) s->TutorialIn = "NewGame";
    DataManager::SaveProfile();
    EventManager::OnNewGame();
    LoadScene(kStoryBeginning);
}

void MainMenu::ClickHowTo() { StartCoroutine(howTo()); }

// This path has no touchable guard and no wait of its own, so the title panels slide out while
// leave is already running. TutorialIn is "Menu" for a replay and "NewGame" for a new game, and is
// saved before the scene changes.
engine::Routine MainMenu::howTo() {
    touchable = false;
    StartCoroutine(MoveOut());
    if (ProfileSlot* s = DataManager::Slot()) s->TutorialIn = "Menu";
    DataManager::SaveProfile();
    LoadScene(kTutorialScene);
    co_return;
}

// ---- leaving ----

std::string MainMenu::ContinueScene() {
    ProfileSlot* s = DataManager::Slot();
    if (!s) return kHomeScene;
    if (s->CameForm == "EndOfDay") return kHomeScene;
    if (s->LastScene == ParkSceneDataManager::parkLobbyScene ||
        s->LastScene == ParkSceneDataManager::prepareToDownloadParkScene) {
        // CameForm must be copied before it is overwritten. With LastScene at the lobby and
        // CameForm "HomeScene", the save ends with LastScene "HomeScene" and CameForm at the
        // lobby, so the player resumes at home and not in the park.
        s->LastScene = s->CameForm;
        s->CameForm = ParkSceneDataManager::parkLobbyScene;
        DataManager::SaveProfile();
    }
    // A place that names no scene of the game (an empty or damaged save) would
    // leave the player on a dead title screen: play continues in the house.
    if (!engine::SceneManager::IsSceneInBuild(s->LastScene)) return kHomeScene;
    return s->LastScene;
}

void MainMenu::LoadScene(const std::string& scene) {
    sceneLoading = scene;
    StartCoroutine(leave(scene), "LoadScene");
}

// The name is copied into the coroutine because it is needed again after the wait, when a
// temporary such as ContinueScene's result is long gone.
engine::Routine MainMenu::leave(std::string scene) {
    if (engine::GameObject* f = fadeout.Resolve(gameObject)) f->SetActive(true);
    // Both calls may run on each departure: firstPlay stops a second set of animals, and
    // AddNewSkill adds just the ids that are absent.
    GenerateNewAnimal();
    AddNewSkill();
    co_await WaitForSeconds(1.5f);
    EventManager::OnExitMenu();
    engine::SceneManager::LoadScene(scene);
}

// ---- the saved state ----

void MainMenu::MakeNewGame() {
    // 70 is the 7 by 10 grid that GenerateNewFarm lays out; a farm of that size counts as made and
    // is kept.
    if (DataManager::farm && DataManager::farm->tiles.size() < 70) GenerateNewFarm();
    if (DataManager::mine && DataManager::mine->tiles.size() <= 15) GenerateNewMine();
    DataManager::SaveProfile();
}

void MainMenu::GenerateNewFarm() {
    FarmProfile* farm = DataManager::farm;
    if (!farm) return;
    for (int x = 0; x <= 6; ++x)
        for (int y = 0; y <= 9; ++y) {
            // The last digit of the draw decides: 0 Grass, 1 Log, 2 Stone, 3 to 9 nothing. A draw
            // of 42 gives 2, hence type Environment with a Stone. Both texts come from the same r
            // so that they agree.
            const int r = engine::Random::Range(0, 100) % 10;
            const char* type = r <= 2 ? "Environment" : "None";
            const char* obj = r == 0 ? "Grass" : r == 1 ? "Log" : r == 2 ? "Stone" : "None";
            farm->tiles.emplace_back(x, y, "None", type, obj, "None", 0, "false", 0, 0);
        }
    // Only the first block starts overgrown; the locked blocks start clear.
    auto clear = [&](int row, int column) {
        // The loop above adds ten y values for each x, so in a list that began empty tile (2, 7)
        // sits at 2 * 10 + 7 = 27. A change to the y range must be matched here.
        FarmTile& t = farm->tiles[static_cast<size_t>(row * 10 + column)];
        t.type = "None";
        t.obj = "None";
    };
    // Rows 0 to 2 lose columns 5 to 9 (15 tiles) and rows 3 to 6 lose all ten (40). Of the 70
    // tiles, the 15 in rows 0 to 2, columns 0 to 4 can keep an obstacle.
    for (int row = 0; row <= 2; ++row)
        for (int column = 5; column <= 9; ++column) clear(row, column);
    for (int row = 3; row <= 6; ++row)
        for (int column = 0; column <= 9; ++column) clear(row, column);
}

void MainMenu::GenerateNewMine() { Hooks::MineManager_GenerateNewMine(); }

void MainMenu::GenerateNewAnimal() {
    AnimalDataProfile* animals = DataManager::animalDataProfile;
    // Without the firstPlay test a later departure would clear the animals the player already has.
    if (!animals || animals->firstPlay == 1) return;
    animals->firstPlay = 1;
    auto animal = [](const char* level, const char* medicine) {
        return Animal(level, 0, 0, 0, 0, medicine, "none", -1, "none", "false", "false");
    };
    animals->chickens.clear();
    animals->chickens.push_back(animal("0", "ChickenMedicine"));
    animals->cows.clear();
    animals->cows.push_back(animal("0", "CowMedicine"));
    const AnimalConfig* config = DataManager::animalConfig;
    const int chickens = config ? config->maxChickenStable : 1, cows = config ? config->maxCowStable : 1;
    // Counting starts at 1 because the level "0" animal already fills the first place. With
    // maxChickenStable 4 the levels become 0, -1, -1, -1; without a config the limit is 1 and
    // nothing is added.
    for (int i = 1; i < chickens; ++i) animals->chickens.push_back(animal("-1", "ChickenMedicine"));
    for (int i = 1; i < cows; ++i) animals->cows.push_back(animal("-1", "CowMedicine"));
}

void MainMenu::AddNewSkill() {
    SkillProfile* profile = DataManager::skillProfile;
    const SkillConfig* config = DataManager::skillConfig;
    if (!profile || !config) return;
    const size_t n = profile->skills.size();
    // The test goes by count, not by id: an empty profile is left alone, and one at least as long
    // as the config is taken as complete. With 5 saved skills and 7 in the config, the missing ids
    // are appended.
    if (n < 1 || n >= config->skills.size()) return;
    for (const SkillList& row : config->skills) {
        // The search covers the n skills present before the loop. begin() is taken afresh for each
        // row because emplace_back may move the vector's storage.
        const bool have = std::any_of(profile->skills.begin(), profile->skills.begin() + static_cast<long>(n),
                                      [&](const Skill& s) { return s.id == row.id; });
        if (!have) profile->skills.emplace_back(row.id, 0);
    }
}

void MainMenu::AddNewToolShop() {
    ToolShopProfile* shop = DataManager::toolShop;
    const ToolShopConfig* config = DataManager::toolShopConfig;
    if (!shop || !config) return;
    // newItems remembers which config rows were handled. fresh is read before the loop because the
    // list grows inside it; a first fill records each row, later ones just the unknown ids.
    const bool fresh = shop->newItems.empty();
    for (const ToolInShop& row : config->tools) {
        const bool known = std::any_of(shop->newItems.begin(), shop->newItems.end(),
                                       [&](const NewToolShop& n) { return n.id == row.id; });
        if (!fresh && known) continue;
        // A stock that already lists the tool keeps one row of it.
        if (!shop->Contains(row.id)) shop->items.emplace_back(row.id, row.levelRequire, "false");
        shop->newItems.emplace_back(row.id);
    }
}

}  // namespace Brindle
