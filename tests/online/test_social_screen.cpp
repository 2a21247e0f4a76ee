// The social screen on its scene with a social agent and a cloud agent whose
// answers the test gives: sign-in and its abandoned answers, paging, sending,
// the grant table, the cloud dialogs and the letters.
#include "data/DataManager.h"
#include "data/TextManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "online/Cloud.h"
#include "online/RateThis.h"
#include "online/CustomManager.h"
#include "events/SendGiftInfoScript.h"
#include "online/Social.h"
#include "events/SocialInterfaceManager.h"
#include "online/agents/FirebaseCloud.h"
#include "tests/support/EngineFixture.h"
#include "village/GameUnlockSystem.h"

using namespace Brindle;

namespace {

// A social agent that keeps every sign-in open: the test answers through the kept task, before or
// after the screen has given up on it. The other calls that return a task answer at once.
class HeldSocial : public ISocial {
public:
    std::vector<engine::Task<bool>> logins;
    engine::Task<bool> Login(const std::optional<std::string>&, const std::optional<std::string>&) override {
        // The test sets the answer on the kept task after this one has been handed out, so both
        // must share one result.
        logins.emplace_back();
        return logins.back();
    }
    engine::Task<bool> Logout() override { return ReadyTask(true); }
    engine::Task<bool> PostRecommend() override { return ReadyTask(false); }
    engine::Task<bool> PostScore(int32_t) override { return ReadyTask(false); }
    engine::Task<bool> PostAchievement(const std::string&) override { return ReadyTask(false); }
    engine::Task<bool> Invite() override { return ReadyTask(false); }
    void GetProfilePicture(const std::string&, PictureSlot) override {}
};

// A cloud agent that answers reads and gift sending at once from the fields below, but keeps
// profile saves and gift accepts open until the test sets them.
class HeldCloud : public FirebaseCloud {
public:
    std::vector<UserInfo> top;
    std::vector<RequestInfo> gifts;
    // Success, then the seconds to wait. A refusal of 125 is what the row shows as "Wait 02:05".
    AgentResponse sendAnswer{true, 0};
    std::vector<engine::Task<bool>> accepts;
    engine::Task<AgentResponse> GetTopFriends(const std::string&, int) override { return ReadyTask(AgentResponse(true, top)); }
    engine::Task<bool> GetGift() override {
        // The gifts travel through the shared Social::Info and the task says only yes, so a test
        // must fill the gifts before the screen asks for them.
        Social::Info.gifts = gifts;
        return ReadyTask(true);
    }
    engine::Task<AgentResponse> SendGift(const std::string&, const std::string&, const std::string&) override {
        return ReadyTask(sendAnswer);
    }
    // Empty until the first upload starts, so has_value() tells whether the screen called
    // SaveProfile at all.
    std::optional<engine::Task<bool>> save;
    engine::Task<bool> SaveProfile() override {
        save.emplace();
        return *save;
    }
    engine::Task<bool> UpdateGift(bool, const std::string&) override {
        accepts.emplace_back();
        return accepts.back();
    }
};

class SocialScreenTest : public testing_support::GameResourcesTest {
protected:
    // The saved data and texts are up before the agents, and the agents are in place before a test
    // opens the scene, whose screen uses them from its start.
    void SetUp() override {
        GameResourcesTest::SetUp();
        ASSERT_NE(DataManager::Boot(), nullptr);
        TextManager::Init();
        engine::Screen::SetSize(1280, 720);
        social = std::make_shared<HeldSocial>();
        cloud = std::make_shared<HeldCloud>();
        Social::Init(social);
        Cloud::Init(cloud);
    }
    // The agents are taken out before the base fixture goes down, so that no held task of this
    // test stays reachable for the next one.
    void TearDown() override {
        Social::Init(nullptr);
        Cloud::Init(nullptr);
        GameResourcesTest::TearDown();
    }
    // The two frames let the scene's objects start before the screen is fetched. A fatal assertion
    // here ends only this helper, not the test that called it.
    void open() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("SocialScene"));
        frames(2);
        screen = SocialInterfaceManager::Instance();
        ASSERT_NE(screen, nullptr);
    }
    // The screen hides a part by parking it at 10000 instead of switching it off, so the height
    // tells what is in view. A missing object gives -1, which none of the expectations uses.
    float y(const char* path) {
        auto* o = engine::GameObject::FindByPath(std::string("/Canvas/Social/") + path);
        return o ? engine::RectTransform::Of(o)->anchoredPosition.y : -1;
    }
    // Answers the newest sign-in, then gives the screen three frames to act on it. Tests also call
    // it when already signed in, to make the screen work out its state again.
    void signIn() {
        screen->LoginFacebook();
        social->logins.back().set(true);
        frames(3);
    }
    static UserInfo friendNamed(int i) {
        UserInfo u;
        u.socialId = std::to_string(100 + i);
        u.firstName = "Friend";
        u.lastName = std::to_string(i);
        return u;
    }
    // The list also holds rows that the current page does not use. Those are inactive, so only the
    // active ones count.
    int activeFriendRows() {
        int n = 0;
        for (auto* r : screen->friendInfoList) n += r->gameObject->activeSelf();
        return n;
    }
    std::shared_ptr<HeldSocial> social;
    std::shared_ptr<HeldCloud> cloud;
    SocialInterfaceManager* screen = nullptr;
};

}  // namespace

// All the attempts run on one screen, so each must leave it ready for the next: an old answer that
// still got through would show up in the checks that follow.
TEST_F(SocialScreenTest, SignInSucceedsAndAbandonedAnswersAreIgnored) {
    open();
    EXPECT_EQ(y("Login"), 0);
    // Cancelled, then the network says yes: still signed out.
    screen->LoginFacebook();
    EXPECT_TRUE(screen->isLoading);
    screen->CancelLogin();
    EXPECT_EQ(screen->popupKey, "CancelLogin");
    // Cancelling does not take the task back. This is the cancelled attempt's own answer, arriving
    // after the screen has stopped waiting for it.
    social->logins.back().set(true);
    frames(3);
    EXPECT_EQ(y("Login"), 0);
    // The saved mark matters as much as the button: a late yes that wrote it would count as a
    // sign-in later on.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("FacebookConnected"));
    // Timed out after 30 s, then a late yes: still signed out.
    screen->LoginFacebook();
    // Half a second past the limit, so that frame rounding cannot leave the wait still running.
    seconds(30.5f);
    EXPECT_EQ(screen->popupKey, "TimeOut");
    EXPECT_FALSE(screen->isLoading);
    // No new sign-in has started, so the last task is still the one that timed out.
    social->logins.back().set(true);
    frames(3);
    EXPECT_EQ(y("Login"), 0);
    // A refusal shows its message; a yes signs in.
    screen->LoginFacebook();
    social->logins.back().set(false);
    frames(3);
    EXPECT_EQ(screen->popupKey, "FailedConnected");
    signIn();
    EXPECT_EQ(y("Login"), 10000);
    EXPECT_EQ(y("SocialPanel/Friends"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FacebookConnected"), 1);
    // The profile keeps this flag as text, so it is compared with "true" and not with a bool.
    EXPECT_EQ(DataManager::Slot()->HaveLogin, "true");
}

TEST_F(SocialScreenTest, WithoutANetworkNothingStarts) {
    // Set before the scene opens, so the screen starts with an earlier sign-in on record. The
    // empty list after open() shows that it made no attempt by itself without a network.
    DataManager::Slot()->HaveLogin = "true";
    engine::Device::SetReachable(false);
    open();
    EXPECT_TRUE(social->logins.empty());
    screen->LoginFacebook();
    EXPECT_TRUE(social->logins.empty());
    // Neither signed in nor offered the button: the scene's own placement stays,
    // which keeps the button out of sight and the friend list in view.
    EXPECT_EQ(y("Login"), 10000);
    EXPECT_EQ(y("SocialPanel/Friends"), 0);
}

TEST_F(SocialScreenTest, BackOnTheSaveDialogLeavesForTheLastScene) {
    DataManager::Slot()->LastScene = "Empty";
    open();
    signIn();
    screen->ShowSaveCloudButton();
    // Leaves time for the dialog to come in; only then does it count as shown and Back is pressed
    // on it.
    seconds(0.7f);
    ASSERT_TRUE(screen->cloudDialogShown);
    screen->BackButtonButton();
    // The leaving is delayed: half a second after Back the social scene is still active, and by
    // 1.2 seconds the scene named in LastScene has taken over.
    seconds(0.5f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SocialScene");
    seconds(0.7f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Empty");
}

// Checks how a list is cut into pages, with the friends put straight into Social::Info, so no
// sign-in is needed.
TEST_F(SocialScreenTest, PagesOfTenRows) {
    open();
    // The friends in the list, the page to turn to, the rows expected there, and the heights of
    // Next, Previous and the empty notice. Of 11 friends, page 0 shows 10 with Next at -45, and
    // page 1 shows the last one with Previous at -45. Exactly 10 friends need no second page.
    struct Case {
        int size, page, rows;
        float next, previous, empty;
    } cases[] = {
        {0, 0, 0, 10000, 10000, -30}, {5, 0, 5, 10000, 10000, 10000}, {10, 0, 10, 10000, 10000, 10000},
        {11, 0, 10, -45, 10000, 10000}, {11, 1, 1, 10000, -45, 10000}, {25, 1, 10, -45, -45, 10000},
        {25, 2, 5, 10000, -45, 10000},
    };
    for (const auto& c : cases) {
        Social::Info.topFriends.clear();
        for (int i = 0; i < c.size; ++i) Social::Info.topFriends.push_back(friendNamed(i));
        // The page number outlives the list, so without this reset a case would begin on the page
        // where the case before it ended.
        screen->sendGiftPage = 0;
        screen->SetSendGiftPage();
        // Turning a page also fills its rows again, so SetSendGiftPage is needed only once for
        // each list.
        for (int p = 0; p < c.page; ++p) screen->NextPageSendGift();
        EXPECT_EQ(screen->sendGiftPage, c.page) << c.size;
        EXPECT_EQ(activeFriendRows(), c.rows) << c.size << " page " << c.page;
        EXPECT_EQ(y("SocialPanel/Friends/Next"), c.next) << c.size << " page " << c.page;
        EXPECT_EQ(y("SocialPanel/Friends/Previous"), c.previous) << c.size << " page " << c.page;
        EXPECT_EQ(y("SocialPanel/Friends/Empty"), c.empty) << c.size;
    }
    // Next on the last page stays there.
    screen->NextPageSendGift();
    EXPECT_EQ(screen->sendGiftPage, 2);
}

TEST_F(SocialScreenTest, SendingShowsSentOrTheWait) {
    // Given before the sign-in, because the screen fetches its friends then.
    cloud->top = {friendNamed(1)};
    open();
    signIn();
    // The row object is used again for each filling of the page, which is why this pointer still
    // holds after the calls of SetSendGiftPage below.
    SendGiftInfoScript* row = screen->friendInfoList[0];
    screen->SendGift(row);
    frames(3);
    EXPECT_EQ(row->Cooldown(), "Sent");
    EXPECT_FALSE(row->SendShown());
    // "Sent" is gone after about two seconds, but the send button does not come back with it, so a
    // second gift cannot go out from the same filling.
    seconds(2.1f);
    EXPECT_EQ(row->Cooldown(), "");
    EXPECT_FALSE(row->SendShown());  // until the page is filled again
    // 125 seconds are 2 minutes and 5 seconds, shown as "Wait 02:05".
    cloud->sendAnswer = AgentResponse(false, 125);
    screen->SetSendGiftPage();
    screen->SendGift(row);
    frames(3);
    EXPECT_EQ(row->Cooldown(), "Wait 02:05");
    // A refusal without a wait changes nothing.
    cloud->sendAnswer = AgentResponse(false, std::string("no cloud user"));
    screen->SetSendGiftPage();
    screen->SendGift(row);
    frames(3);
    EXPECT_EQ(row->Cooldown(), "");
    EXPECT_TRUE(row->SendShown());
}

// Calls the grant directly with payloads of the form "id=amount", without the inbox or the cloud's
// answer in between.
TEST_F(SocialScreenTest, TheGrantTable) {
    open();
    ProfileSlot* s = DataManager::Slot();
    // An item the warehouse does not hold counts as 0, so the differences below hold whether or
    // not the profile starts with tomatoes.
    auto stock = [](const std::string& id) {
        for (const auto& i : DataManager::warehouseProfile->items)
            if (i.id == id) return i.amount;
        return 0;
    };
    const int tomatoes = stock("Tomato");
    EXPECT_TRUE(screen->AcceptGiftHandler("g1", "Tomato=3"));
    EXPECT_EQ(stock("Tomato"), tomatoes + 3);
    const int gems = s->Diamond;
    // Gems are kept in the profile slot and not in the warehouse, so the same payload form must
    // reach another store.
    EXPECT_TRUE(screen->AcceptGiftHandler("g2", "Diamond=2"));
    EXPECT_EQ(s->Diamond, gems + 2);
    // A basket at bag level 4 keeps 4 and leaves the tool shop.
    s->BagLevel = 4;
    const bool offered = DataManager::toolShop->Contains("Basket");
    EXPECT_TRUE(screen->AcceptGiftHandler("g3", "Basket=1"));
    EXPECT_EQ(s->BagLevel, 4);
    EXPECT_FALSE(DataManager::toolShop->Contains("Basket"));
    (void)offered;
    // Payloads that name nothing grantable, or a bad amount, grant nothing and show no panel.
    screen->GetGift();
    // Refused are the amounts 0, 100 and -1, a number with letters after it, a fraction, a missing
    // amount, an unknown name and an empty name. Reading "3x" as 3 or "1.5" as 1 would raise the
    // stock and fail here.
    for (const char* bad : {"Tomato=0", "Tomato=100", "Tomato=-1", "Tomato=3x", "Tomato", "Nothing=1", "=3", "Tomato=1.5"}) {
        const int before = stock("Tomato");
        EXPECT_FALSE(screen->AcceptGiftHandler("bad", bad)) << bad;
        EXPECT_EQ(stock("Tomato"), before) << bad;
        EXPECT_EQ(y("GiftPanel"), 10000) << bad;
    }
    // Surprise gifts draw one of the ten with the seeded generator, each one unit.
    engine::Random::InitState(7);
    std::map<std::string, int> drawn;
    const int gemsBefore = s->Diamond;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(screen->AcceptGiftHandler("s", ""));
        // The panel's text is the only sign here of which gift was drawn, so the draws are counted
        // by it.
        const std::string text = engine::GameObject::FindByPath("/Canvas/Social/GiftPanel/Text")->GetComponent<engine::Text>()->text;
        drawn[text]++;
    }
    EXPECT_EQ(drawn.size(), 10u);
    // Ties the text to the grant: the gems gained must equal the number of times the panel said
    // one gem.
    EXPECT_EQ(s->Diamond - gemsBefore, drawn["+1 " + TextManager::GetText("DiamondName")]);
}

TEST_F(SocialScreenTest, AnAcceptGrantsOnceOnTheCloudsYesAlsoWhenLate) {
    RequestInfo g;
    g.requestId = "r1";
    g.payload = "Tomato=2";
    g.firstName = "Bo";
    // In place before the sign-in, so that the inbox has a row by the time it opens.
    cloud->gifts = {g};
    open();
    signIn();
    screen->OpenInboxButton();
    seconds(0.6f);
    ASSERT_FALSE(screen->inboxInfoList.empty());
    auto stock = [] {
        for (const auto& i : DataManager::warehouseProfile->items)
            if (i.id == "Tomato") return i.amount;
        return 0;
    };
    const int before = stock();
    screen->AcceptGift(screen->inboxInfoList[0]);
    // Past the ten-second limit. The screen stops waiting, but the question to the cloud stays
    // open.
    seconds(10.5f);  // the time-out ends the wait
    EXPECT_FALSE(screen->isLoading);
    // From here a new fetch finds no gift, so the two tomatoes can come only from the accept that
    // is still open.
    cloud->gifts.clear();
    // Unlike a late sign-in, a late yes still counts: the grant hangs on the cloud's answer and
    // not on the screen's wait.
    cloud->accepts.back().set(true);
    frames(3);
    EXPECT_EQ(stock(), before + 2);
    // The cloud's no grants nothing.
    screen->AcceptGift(screen->inboxInfoList[0]);
    cloud->accepts.back().set(false);
    frames(3);
    EXPECT_EQ(stock(), before + 2);
}

// The letters are checked after a sign-in each time, as that is when the screen chooses them.
TEST_F(SocialScreenTest, LettersFollowTheFeaturesAndThePartnerApp) {
    open();
    signIn();
    EXPECT_EQ(screen->currentWizardLetterId, "Wizard_Locked");
    EXPECT_EQ(screen->currentPeteLetterId, "Pete_Locked");
    // Only the app's id inside the entry names the partner; the entry's own id, "f-1", is another
    // value.
    CustomManager::allowedApps = engine::Json::parse(R"([{"id": "f-1", "app": {"id": "brindle-factory"}}])");
    signIn();
    EXPECT_EQ(screen->currentPeteLetterId, "Pete_Unlocked");
    EXPECT_EQ(GameUnlockSystem::GetAvailable("FactoryUnlocked"), "true");
    // The unlock stays when the partner id goes.
    CustomManager::allowedApps.reset();
    signIn();
    EXPECT_EQ(screen->currentPeteLetterId, "Pete_Unlocked");
    screen->WizardUnlockHandle(true);
    EXPECT_EQ(GameUnlockSystem::GetAvailable("WizardUnlocked"), "true");
    signIn();
    EXPECT_EQ(screen->currentWizardLetterId, "Wizard_Unlocked");
}

TEST_F(SocialScreenTest, CloudDialogsWithoutASaveAndWhenTheUploadNeverAnswers) {
    open();
    signIn();
    // Nobody signed in to the cloud: no cloud save, Yes stands alone and only returns.
    screen->ShowLoadCloudButton();
    seconds(0.7f);
    EXPECT_TRUE(screen->cloudDialogShown);
    EXPECT_EQ(screen->page, "cloud");
    // The dialog's buttons are parked sideways, so x is read here: 0 is the middle and 10000 out
    // of view.
    auto x = [](const char* b) {
        return engine::RectTransform::Of(engine::GameObject::FindByPath(std::string("/Canvas/Social/CloudDialog/") + b))
            ->anchoredPosition.x;
    };
    EXPECT_EQ(x("Yes"), 0);
    EXPECT_EQ(x("No"), 10000);
    screen->ConfirmCloud();
    seconds(0.7f);
    EXPECT_EQ(screen->page, "social");
    EXPECT_FALSE(screen->isLoading);
    // Yes on the save dialog uploads; an upload that never answers ends after 30 s.
    screen->ShowSaveCloudButton();
    seconds(0.7f);
    // The save dialog opens over the social page, while the load dialog above moved the screen to
    // the "cloud" page.
    EXPECT_EQ(screen->page, "social");
    screen->ConfirmCloud();
    frames(2);
    // Shows that the upload really started, and guards the use of the held task further down.
    ASSERT_TRUE(cloud->save.has_value());
    EXPECT_TRUE(screen->isLoading);
    seconds(30.5f);
    EXPECT_EQ(screen->popupKey, "FailedConnected");
    // The wait ends a little after the message appears, so isLoading is read only after this
    // pause.
    seconds(0.6f);
    EXPECT_FALSE(screen->isLoading);
    EXPECT_EQ(screen->page, "social");
    // Its late answer changes nothing.
    cloud->save->set(true);
    frames(3);
    EXPECT_NE(screen->popupKey, "FinishSaveCloud");
}

namespace {
class RateThisTest : public testing_support::GameResourcesTest {
protected:
    // One start of the dialog's object; answers whether it shows.
    bool start(bool demo = false) {
        engine::GameObject* o = engine::World::Get().CreateObject("Rate");
        auto* r = o->AddComponent<RateThis>();
        r->DemoShow = demo;
        frames(2);
        const bool shown = r->RateThisActive();
        last = r;
        return shown;
    }
    // The rect counts y from the top and the pointer from the bottom. The later button (500, 492,
    // 280, 60) on a screen 720 high is tapped at (640, 198).
    void tap(const glm::vec4& rect) {
        const glm::vec2 p{rect.x + rect.z / 2, static_cast<float>(engine::Screen::height) - (rect.y + rect.w / 2)};
        engine::Input::PointerDown(p);
        engine::Input::PointerUp(p);
        frames(2);
    }
    RateThis* last = nullptr;
};
}  // namespace

TEST_F(RateThisTest, CountsStartsAndAnswers) {
    engine::Screen::SetSize(1280, 720);
    // Four starts pass quietly and the fifth shows the dialog.
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(start()) << i;
    EXPECT_TRUE(start());
    // Its layout for this screen: centred, the buttons at 4, 6 and 8 tenths of its height.
    const RateThis::Layout l = last->LayoutFor(1280, 720);
    // The dialog of 300 by 440 leaves 490 at each side and 140 above and below. Yes sits at 140 +
    // 0.4 * 440 = 316, never at 404 and later at 492, each 10 in from the dialog's sides.
    EXPECT_EQ(l.dialog, glm::vec4(490, 140, 300, 440));
    EXPECT_EQ(l.yes, glm::vec4(500, 316, 280, 60));
    EXPECT_EQ(l.never, glm::vec4(500, 404, 280, 60));
    EXPECT_EQ(l.later, glm::vec4(500, 492, 280, 60));
    EXPECT_EQ(engine::GUI::LastPass().size(), 6u);
    // Remind me later: the count starts again.
    tap(l.later);
    EXPECT_FALSE(last->RateThisActive());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RunCount"), 0);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(start()) << i;
    EXPECT_TRUE(start());
    // Rated: never again while NeverRate stays 0, though the count grows.
    tap(last->LayoutFor(1280, 720).yes);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Rated"), 1);
    EXPECT_FALSE(start());
    // Five starts since the count went back to 0, and the one after the rating.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RunCount"), 6);
    // The demo shows at every start until Don't ask again; then the count stops.
    EXPECT_TRUE(start(true));
    tap(last->LayoutFor(1280, 720).never);
    EXPECT_FALSE(start(true));
    // The first demo start made it 7. The second came after Don't ask again and added nothing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("RunCount"), 7);
}
