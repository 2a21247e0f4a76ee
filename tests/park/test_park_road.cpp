// The road into the park and back, over the in-process room.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "data/TextManager.h"
#include "engine/net/ChatSession.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/net/Http.h"
#include "engine/net/MqttRoomClient.h"
#include "engine/device/Device.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Graphic.h"
#include "park/ChatController.h"
#include "park/DownloadParkSceneController.h"
#include "park/RoomNetworkController.h"
#include "tests/park/ParkFixture.h"

using namespace Brindle;
using namespace parktest;

namespace {

TEST_F(ParkTest, FromTheVillageIntoTheRoomToTheAvatarSceneAndBackAndOut) {
    ASSERT_TRUE(enter());
    auto& c = engine::net::Network::Client();
    EXPECT_EQ(c.RoomName(), "ParkScene");
    EXPECT_TRUE(NetworkController::IsMainServer());
    EXPECT_EQ(engine::net::Network::Connects(), 1);
    EXPECT_EQ(slot().LastScene, "ParkLobbyScene") << "the download scene marked the arrival";
    // From the village the avatar stands at the gate's arrival, facing as it does.
    engine::GameObject* gate = ParkPlayerController::FindSceneObject("WarpPoint(Village2)");
    ASSERT_NE(gate, nullptr);
    EXPECT_LT(glm::distance(me()->transform().position(), gate->transform.position()), 0.05f);
    EXPECT_EQ(me()->playerName, "Mali");
    EXPECT_EQ(me()->gameObject->name, "Mali");

    // To the avatar scene: the room is left, the scene comes without one.
    me()->parkMove()->Agent()->Warp({3.0f, 0.0f, -4.0f});
    NetworkController::Instance()->LoadNetworkScene("AvatarScene");
    ASSERT_TRUE(until([] { return engine::SceneManager::IsSceneLoaded("AvatarScene"); }));
    EXPECT_FALSE(c.InRoom());
    EXPECT_TRUE(c.IsConnected());
    EXPECT_EQ(NetworkController::Instance()->lastScene, "ParkScene");
    // And back: joined again, where the avatar stood.
    NetworkController::Instance()->LoadLastNetworkScene();
    ASSERT_TRUE(until(inPark));
    EXPECT_TRUE(c.InRoom());
    EXPECT_LT(glm::distance(me()->transform().position(), glm::vec3(3.0f, 0.0f, -4.0f)), 0.15f);
    EXPECT_EQ(engine::net::Network::Connects(), 1);

    // Out through the gate to the village: the two marks swap, the game is saved.
    engine::GameObject* out = ParkPlayerController::FindSceneObject("Gate(VillageScene2)");
    ASSERT_NE(out, nullptr);
    me()->parkMove()->MoveTo(out->transform.position());
    ASSERT_TRUE(until([] { return engine::SceneManager::GetActiveScene().name == "VillageScene2"; }));
    EXPECT_EQ(slot().LastScene, "VillageScene2");
    EXPECT_EQ(slot().CameForm, "ParkLobbyScene");
    EXPECT_FALSE(c.IsConnected());
    EXPECT_EQ(NetworkController::Instance(), nullptr);
}

TEST_F(ParkTest, SendingTheGameToTheBackgroundInTheParkEndsInTheVillage) {
    ASSERT_TRUE(enter());
    engine::World::Get().SendApplicationPause(true);
    ASSERT_TRUE(until([] { return engine::SceneManager::GetActiveScene().name == "VillageScene2"; }));
    EXPECT_FALSE(engine::net::Network::Client().IsConnected());
    EXPECT_EQ(slot().LastScene, "VillageScene2");
    EXPECT_EQ(slot().CameForm, "ParkLobbyScene");
}

TEST_F(ParkTest, WithoutAnAvatarNameTheAvatarSceneComesWithoutAConnection) {
    avatar().AvatarName = "";
    slot().LastScene = ParkSceneDataManager::prepareToDownloadParkScene;
    slot().CameForm = "VillageScene2";
    ParkSceneDataManager::SetToConnectPark();
    step(2.3f);
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("AvatarScene")) << "1.5 s + 1 s";
    ASSERT_TRUE(until([] { return engine::SceneManager::IsSceneLoaded("AvatarScene"); }, 3.0f));
    EXPECT_EQ(engine::net::Network::Connects(), 0);
}

TEST_F(ParkTest, TheLastSceneIsTheParkUnlessAnotherParkSceneWasLeft) {
    ASSERT_TRUE(enter());
    NetworkController* net = NetworkController::Instance();
    struct Case {
        std::string last, target;
    };
    for (const Case& k : {Case{"", "ParkScene"}, Case{"ParkLobbyScene", "ParkScene"}, Case{"AvatarScene", "AvatarScene"}}) {
        net->lastScene = k.last;
        net->LoadLastNetworkScene();
        EXPECT_EQ(ParkSceneDataManager::loadScene, k.target) << "after '" << k.last << "'";
    }
}

TEST_F(ParkTest, ANameAlreadyInTheRoomSendsThePlayerToTheAvatarScene) {
    joinPeer("Mali");
    avatar().AvatarName = "Mali";
    slot().LastScene = ParkSceneDataManager::prepareToDownloadParkScene;
    slot().CameForm = "VillageScene2";
    ParkSceneDataManager::SetToConnectPark();
    ASSERT_TRUE(until([] { return engine::SceneManager::IsSceneLoaded("AvatarScene"); }));
    EXPECT_EQ(RoomNetworkController::joinRefusal, "ParkNameTaken");
    EXPECT_FALSE(engine::net::Network::Client().InRoom());
    EXPECT_EQ(peer->Players().size(), 1u);
}

TEST_F(ParkTest, WithoutInternetTheDownloadSaysSoAndGoesBack) {
    avatar().AvatarName = "Mali";
    slot().LastScene = ParkSceneDataManager::prepareToDownloadParkScene;
    slot().CameForm = "VillageScene2";
    ParkSceneDataManager::SetToConnectPark();
    ASSERT_TRUE(until([] { return engine::net::Network::Client().InRoom(); }));
    engine::Device::SetReachable(false);
    ASSERT_TRUE(until([] { return engine::SceneManager::GetActiveScene().name == "PrepareToDownloadParkScene"; }));
    frames(2);
    auto* d = engine::FindObjectOfType<DownloadParkSceneController>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->label(), TextManager::GetText("InternetRequire"));
    ASSERT_TRUE(until([] { return engine::SceneManager::GetActiveScene().name == "VillageScene2"; }));
    EXPECT_EQ(slot().LastScene, "VillageScene2");
    EXPECT_EQ(slot().CameForm, "PrepareToDownloadParkScene");
}

TEST_F(ParkTest, TheDownloadsTextsFollowItsTarget) {
    auto* go = engine::World::Get().CreateObject("Download");
    auto* label = engine::World::Get().CreateObject("Label", &go->transform);
    auto* text = label->AddComponent<engine::Text>();
    auto* d = go->AddComponent<DownloadParkSceneController>();
    d->progressText.path = "Label";
    struct Case {
        std::string target;
        bool sceneLoads;
        std::string key;
    };
    for (const Case& k : {Case{"ParkScene", false, "PreparePark"}, Case{"AvatarScene", false, "PrepareAvatar"},
                          Case{"ParkLobbyScene", false, "PrepareParkLobby"}, Case{"Elsewhere", false, "Updating..."},
                          Case{"ParkScene", true, "Loading"}, Case{"AvatarScene", true, "Loading"}}) {
        ParkSceneDataManager::loadScene = k.target;
        d->SetProgress(k.sceneLoads, 0.5f);
        EXPECT_EQ(text->text, TextManager::GetText(k.key)) << k.target << " " << k.sceneLoads;
    }
}

// A service that takes the connection and never answers.
class Silent {
public:
    Silent() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~Silent() { ::close(fd_); }
    int port = 0;

private:
    int fd_ = -1;
};

// Against a real client: a broker that takes the connection and never answers
// ends at the park's gate. How long it takes is the game clock's business (the
// table below); libmosquitto's own keep-alive runs on the wall clock, so on a
// loaded machine it may end the wait first, to the same end.
TEST_F(ParkTest, ABrokerThatNeverAnswersDisconnectsAndEndsAtTheParksGate) {
    auto nobody = std::make_unique<Silent>();
    const std::string at = "127.0.0.1:" + std::to_string(nobody->port);
    // Signed up before: the broker is all that is asked, and it never answers.
    engine::PlayerPrefs::SetString("parkClientId", "0123456789abcdef");
    engine::PlayerPrefs::SetString("parkClientSecret", "a-secret-of-its-own");
    engine::Settings::Set("parkSignUp", "http://" + at + "/signup");
    engine::Settings::Set("parkBroker", at);
    engine::Settings::Set("parkConnectTimeout", "1");
    engine::net::Network::Use(std::make_unique<engine::net::MqttRoomClient>());
    avatar().AvatarName = "Mali";
    slot().LastScene = ParkSceneDataManager::prepareToDownloadParkScene;
    slot().CameForm = "VillageScene2";
    ParkSceneDataManager::SetToConnectPark();
    ASSERT_TRUE(until([] { return engine::SceneManager::GetActiveScene().name == "VillageScene2"; }, 60.0f));
    EXPECT_FALSE(engine::net::Network::Client().IsConnected());
    EXPECT_EQ(slot().LastScene, "VillageScene2");
    EXPECT_EQ(slot().CameForm, "ParkLobbyScene") << "the farmer stands at the park's gate";
    engine::net::Network::Reset();
    nobody.reset();
    engine::net::Http::Shutdown();
}

// Each step of the road that is not done within parkConnectTimeout of its
// start ends at the park's gate: the connect and the chat start share the watch
// begun with the connect, the join has its own. The watch runs on the game's
// real-time clock, which a headless run advances by its frames, so these bounds
// hold however loaded the machine is.
struct Stall {
    const char* what;
    engine::net::RoomState from;  // the step the watch counts from
    bool keeperSilent;            // from the start: the connect is never done
    bool chatDown;                // the chat never connects
    bool silentInLobby;           // the keeper stops answering in the lobby: the join is never done
};

class ParkTimeout : public ParkTest, public testing::WithParamInterface<Stall> {};

// A chat whose transport never opens: the park's chat stays down.
class DownChat : public engine::net::ChatSession {
protected:
    bool transportOpen() override { return false; }
    void transportClose(bool) override {}
    void transportPoll() override {}
    bool transportPublish(const std::string&, const std::string&) override { return false; }
    int transportSubscribe(const std::string&) override { return -1; }
};

TEST_P(ParkTimeout, AStepNotDoneInTimeDisconnectsAndEndsAtTheParksGate) {
    const Stall& k = GetParam();
    engine::Settings::Set("parkConnectTimeout", "3");
    hub->keeperAnswers = !k.keeperSilent;
    if (k.chatDown) engine::net::ChatClient::UseNext(std::make_unique<DownChat>());
    avatar().AvatarName = "Mali";
    slot().LastScene = ParkSceneDataManager::prepareToDownloadParkScene;
    slot().CameForm = "VillageScene2";
    ParkSceneDataManager::SetToConnectPark();
    double begun = -1.0;
    bool sawLobby = false;
    ASSERT_TRUE(until([&] {
        auto& c = engine::net::Network::Client();
        if (begun < 0.0 && c.State() == k.from) begun = engine::Time::unscaledTime;
        // The chat goes through the keeper too: it stops answering once the chat stands.
        auto* chat = Brindle::ChatController::Instance();
        if (k.silentInLobby && !sawLobby && c.InLobby() && chat && chat->IsConnected() && !chat->channelList.empty()) {
            sawLobby = true;
            hub->keeperAnswers = false;
        }
        return engine::SceneManager::GetActiveScene().name == "VillageScene2";
    }));
    ASSERT_GE(begun, 0.0) << "never reached the step";
    const double took = engine::Time::unscaledTime - begun;
    EXPECT_GT(took, 3.0 - 0.1) << "the 3 s allowed (the step is seen a frame after the watch begins)";
    EXPECT_LT(took, 3.0 + 0.5);
    EXPECT_FALSE(engine::net::Network::Client().IsConnected());
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded(ParkSceneDataManager::parkScene));
    EXPECT_EQ(slot().LastScene, "VillageScene2");
    EXPECT_EQ(slot().CameForm, "ParkLobbyScene") << "the farmer stands at the park's gate";
}

INSTANTIATE_TEST_SUITE_P(Road, ParkTimeout,
                         testing::Values(Stall{"connect", engine::net::RoomState::Connecting, true, false, false},
                                         Stall{"chat", engine::net::RoomState::Connecting, false, true, false},
                                         Stall{"join", engine::net::RoomState::Joining, false, false, true}),
                         [](const testing::TestParamInfo<Stall>& i) { return std::string(i.param.what); });

}  // namespace
