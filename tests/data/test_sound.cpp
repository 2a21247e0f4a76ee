/*
 * Checks music, effect, interface and trigger sounds by reading back the events that Audio
 * records. A test puts sources on named objects, calls the sound classes and compares the clips
 * heard on one object with an exact list, so a dropped or doubled clip shows. The object names
 * matter, because music and the effect channel are looked up by the names BGM and BGM_Effect.
 * Clips run out as the tests step frames or seconds. The event list, the preferences and
 * SoundControl::instance are shared between tests, and the fixture resets them.
 */
#include <cstdlib>

#include "data/SoundManager.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Widgets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

using namespace Brindle;
using engine::Audio;
using engine::AudioSource;
using engine::GameObject;

namespace {

class SoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::Reset();
        // A "Sound" value left by an earlier test would break the check that sound is on while no
        // preference is stored.
        engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Audio::Reset();
        // The pointer outlives the world that held the control. Left set, it would make the next
        // test's control stand aside as a second copy.
        SoundControl::instance = nullptr;
    }
    // The name given here is also the key under which heard() finds the events of this source.
    AudioSource* channel(const char* name, bool loop) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->loop = loop;
        return s;
    }
    // The clips of the recorded events of one kind on one object.
    std::vector<std::string> heard(const std::string& object, const std::string& kind = "play") {
        // Clips are collected in the order they were recorded, so comparing the result checks
        // order and repeats as well as names.
        std::vector<std::string> out;
        for (const auto& e : Audio::Events())
            if (e.object == object && e.kind == kind) out.push_back(e.clip);
        return out;
    }
};

}  // namespace

TEST_F(SoundTest, AnEffectOnABusySourceIsDroppedNotQueued) {
    auto* s = channel("Farmer", false);
    SoundManager::Play(s, "Hoe");
    SoundManager::Play(s, "Sickle");
    EXPECT_EQ(heard("Farmer"), std::vector<std::string>{"Hoe"});
    // Once the first has sounded out the source takes the next.
    seconds(s->clip.length() + 0.1f);
    EXPECT_FALSE(s->isPlaying());
    // The third argument makes the source loop although it was created with loop off, which is why
    // it still plays five seconds later.
    SoundManager::Play(s, "Sickle", true);
    EXPECT_EQ(heard("Farmer"), (std::vector<std::string>{"Hoe", "Sickle"}));
    seconds(5);
    EXPECT_TRUE(s->isPlaying()) << "a looping clip plays on";
    SoundManager::Play(nullptr, "Hoe");  // no source: nothing, no crash
}

TEST_F(SoundTest, MusicIsNotRestartedWhenTheSameClipAlreadyPlays) {
    channel("BGM", true);
    SoundManager::SetSoundBGM("Music/Summer");
    // The thirty frames leave the clip still sounding, so the second request meets music that is
    // playing.
    frames(30);
    SoundManager::SetSoundBGM("Music/Summer");
    EXPECT_EQ(heard("BGM"), std::vector<std::string>{"Music/Summer"});
    SoundManager::SetSoundBGM("Music/Winter");
    EXPECT_EQ(heard("BGM"), (std::vector<std::string>{"Music/Summer", "Music/Winter"}));
    // Stopped music of the same clip comes back rather than staying silent.
    SoundManager::StopBGM();
    // After the stop the source may still name the same clip. The skip must therefore depend on
    // the source playing as well as on its clip, or the next request would stay silent.
    EXPECT_FALSE(SoundManager::BGMSource()->isPlaying());
    SoundManager::SetSoundBGM("Music/Winter");
    EXPECT_TRUE(SoundManager::BGMSource()->isPlaying());
}

TEST_F(SoundTest, TheEffectChannelAlwaysRestartsAndCanWait) {
    auto* fx = channel("BGM_Effect", false);
    SoundManager::EffectBGM("Jingle", false);
    // The second argument sets looping. Unlike SetSoundBGM, this call starts the same clip afresh,
    // so two "Jingle" events are recorded.
    SoundManager::EffectBGM("Jingle", true);
    EXPECT_EQ(heard("BGM_Effect"), (std::vector<std::string>{"Jingle", "Jingle"}));
    EXPECT_TRUE(fx->loop);
    SoundManager::StopEffectBGM();
    EXPECT_FALSE(fx->isPlaying());

    // With a delay as third argument the function returns a coroutine, and a component has to
    // start it. After 0.5 seconds the count is still 2; at 1.1 seconds the one-second wait is over
    // and "Rain" has begun.
    fx->StartCoroutine(SoundManager::EffectBGM("Rain", true, 1.0f));
    seconds(0.5f);
    EXPECT_EQ(heard("BGM_Effect").size(), 2u);
    seconds(0.6f);
    EXPECT_EQ(heard("BGM_Effect").back(), "Rain");
}

TEST_F(SoundTest, AMissingChannelObjectIsReportedNotFatal) {
    // The capture is opened before the calls, since the message about the missing object is
    // written while they run.
    engine::LogCapture log;
    SoundManager::SetSoundBGM("Music/Summer");
    SoundManager::EffectBGM("Jingle", false);
    SoundManager::StopBGM();
    EXPECT_TRUE(log.contains("no object BGM"));
    EXPECT_TRUE(Audio::Events().empty());
}

TEST_F(SoundTest, PlaySFXTakesThePoolInTurn) {
    auto* root = GameObject::Create("UISound");
    // The children with their sources are made before the manager is added: the manager's list is
    // checked right after that, with no frame in between.
    auto* a = GameObject::Create("A", &root->transform)->AddComponent<AudioSource>();
    auto* b = GameObject::Create("B", &root->transform)->AddComponent<AudioSource>();
    auto* m = root->AddComponent<UISoundManager>();
    m->tapClip = "UI/Tap";
    m->buyClip = "UI/Buy";
    m->s1Clip = "UI/S1";
    // The pool follows the order of the children, and the turns checked below depend on it.
    ASSERT_EQ(m->audioList, (std::vector<AudioSource*>{a, b}));
    UISoundManager::PlaySFX(UISFXTYPE::TAP);
    UISoundManager::PlaySFX(UISFXTYPE::BUY);
    UISoundManager::PlaySFX(UISFXTYPE::S1);
    // Three sounds over two sources: the first goes to A, the second to B, and the third wraps
    // round to A.
    EXPECT_EQ(heard("UISound/A"), (std::vector<std::string>{"UI/Tap", "UI/S1"}));
    EXPECT_EQ(heard("UISound/B"), std::vector<std::string>{"UI/Buy"});

    m->audioList.clear();
    UISoundManager::PlaySFX(UISFXTYPE::TAP);  // an empty pool does nothing
    EXPECT_EQ(Audio::Events().size(), 3u);
}

TEST_F(SoundTest, AButtonWithASoundPlaysItWhenClicked) {
    auto* root = GameObject::Create("UISound");
    GameObject::Create("A", &root->transform)->AddComponent<AudioSource>();
    auto* m = root->AddComponent<UISoundManager>();
    m->buyClip = "UI/Buy";
    auto* go = GameObject::Create("BuyButton");
    auto* button = go->AddComponent<engine::Button>();
    auto* sound = go->AddComponent<ButtonSoundScript>();
    sound->type = static_cast<int>(UISFXTYPE::BUY);
    // One frame passes before the press, so the components have started and the script can attach
    // itself to the button. The type is set before that frame.
    frames(1);
    button->Press();
    EXPECT_EQ(heard("UISound/A"), std::vector<std::string>{"UI/Buy"});
}

TEST_F(SoundTest, APictureWithAnEventTriggerSoundsOnItsTapsOnly) {
    auto* root = GameObject::Create("UISound");
    GameObject::Create("A", &root->transform)->AddComponent<AudioSource>();
    root->AddComponent<UISoundManager>()->tapClip = "UI/Tap";
    auto* go = GameObject::Create("Picture");
    auto* trigger = go->AddComponent<engine::EventTrigger>();
    int taps = 0;
    // The first entry listens for the pointer going down. The second keeps its default event id,
    // and the click further down reaches it, as the tap count shows.
    trigger->triggers.resize(2);
    trigger->triggers[0].eventID = static_cast<int>(engine::EventTrigger::Type::PointerDown);
    trigger->triggers[1].callback.AddListener([&] { ++taps; });
    go->AddComponent<ButtonSoundScript>();
    // Without a button or a trigger the script attaches to nothing.
    GameObject::Create("Plain")->AddComponent<ButtonSoundScript>();
    frames(1);
    engine::PointerEventData press;
    trigger->OnPointerDown(press);
    EXPECT_TRUE(heard("UISound/A").empty());
    trigger->OnPointerClick(press);
    // The picture's own listener still runs, so the sound is added beside it and does not replace
    // it.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(heard("UISound/A"), std::vector<std::string>{"UI/Tap"});
}

TEST_F(SoundTest, OneUISoundManagerLivesOnAndALaterCopyRemovesItself) {
    UISoundManager::PlaySFX(UISFXTYPE::TAP);  // none yet: nothing
    auto* first = GameObject::Create("UISound")->AddComponent<UISoundManager>();
    auto* copyObject = GameObject::Create("UISound2");
    // A weak reference is held because the copy's object is about to be destroyed; a plain pointer
    // could not be asked afterwards whether it still exists.
    std::weak_ptr<GameObject> copyRef = copyObject->weak();
    copyObject->AddComponent<UISoundManager>();
    frames(1);
    // Either outcome counts as removed: the object is freed already, or something still holds it
    // but it is no longer alive.
    EXPECT_TRUE(copyRef.expired() || !copyRef.lock()->alive());
    EXPECT_EQ(UISoundManager::Instance(), first);
    EXPECT_TRUE(engine::World::Get().IsKeptOnLoad(first->gameObject));
}

TEST_F(SoundTest, TheSoundPreferenceMutesEveryScene) {
    auto* control = GameObject::Create("SoundControl")->AddComponent<SoundControl>();
    GameObject::Create("Camera")->AddComponent<engine::AudioListener>();
    frames(1);
    ASSERT_EQ(SoundControl::instance, control);
    EXPECT_EQ(SoundManager::VolumeSound(), 1) << "sound is on until the preference says otherwise";
    engine::PlayerPrefs::SetInt("Sound", 0);
    // Writing the preference is not relied on to change the volume; StartScene is the step that
    // applies it.
    SoundControl::StartScene();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_NE(control->listener, nullptr);

    // A new scene: the control lives on and the new scene starts muted as well.
    SoundControl::TurnOnSound();
    // TurnOnSound leaves the stored preference at 0, so StartScene after the load has to mute
    // again.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Simple"));
    EXPECT_EQ(SoundControl::instance, control);
    SoundControl::StartScene();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    engine::PlayerPrefs::SetInt("Sound", 1);
    SoundControl::StartScene();
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(SoundTest, ParkMusicStartsOnceAndASecondSoundControlStandsAside) {
    auto* control = GameObject::Create("SoundControl")->AddComponent<SoundControl>();
    control->parkBGM = "Music/Park";
    auto* second = GameObject::Create("SoundControl2")->AddComponent<SoundControl>();
    frames(1);
    EXPECT_EQ(SoundControl::instance, control);
    // The second control is switched off but its object stays, whereas a second UISoundManager
    // takes its object away with it.
    EXPECT_FALSE(second->enabled());
    SoundControl::PlayParkBGM();
    SoundControl::PlayParkBGM();
    EXPECT_EQ(heard("SoundControl"), std::vector<std::string>{"Music/Park"});
}

TEST_F(SoundTest, TriggerSoundPlaysForTheFarmerOnly) {
    auto* water = GameObject::Create("Waterfall");
    water->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* t = water->AddComponent<TriggerSound>();
    t->clip = "Ambience/Water";
    // Builds a body that starts ten units from the trigger and is moved by setting its position.
    // Cat and farmer are built alike apart from name and tag, so a difference in sound comes from
    // those.
    auto walker = [](const char* name, const char* tag) {
        auto* go = GameObject::Create(name);
        go->tag = tag;
        go->transform.localPosition = {10, 0, 0};
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return go;
    };
    auto* cat = walker("Cat", "Untagged");
    auto* farmer = walker("Farmer", "Player");
    engine::LogCapture log;
    // The cat goes in first and stays there. Its contact must stay silent, and it must not keep
    // the farmer's later entry from being heard.
    cat->transform.localPosition = {0, 0, 0};
    frames(3);
    EXPECT_TRUE(heard("Waterfall").empty());
    farmer->transform.localPosition = {0, 0, 0};
    frames(3);
    // Leaving is needed before the second entry, since staying inside would give no new contact to
    // test.
    farmer->transform.localPosition = {10, 0, 0};
    frames(3);
    farmer->transform.localPosition = {0, 0, 0};  // still playing: not again
    frames(3);
    EXPECT_EQ(heard("Waterfall"), std::vector<std::string>{"Ambience/Water"});
    EXPECT_EQ(log.count("Play: Waterfall"), 1);
}

TEST_F(SoundTest, TheMixerPlaysAGeneratedToneForAMissingClip) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Real output may be missing on a build machine even with SDL's silent driver, so the test is
    // skipped there and does not fail.
    if (!Audio::UseMixer()) GTEST_SKIP() << "no SDL audio driver here";
    auto* s = channel("Speaker", true);
    s->clip = "NoSuchClip";
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    engine::AudioListener::setVolume(0.0f);
    // The choice of output is shared by the whole process, so it is put back for the tests that
    // run later.
    Audio::UseHeadless();
}
