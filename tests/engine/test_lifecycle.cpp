/*
 * Checks when the engine calls a behaviour's callbacks, and its rules for activation, destruction,
 * lookup, scene loads, transforms, layers and cloning. A recording behaviour appends its label and
 * the callback's name to one list that the tests share; they compare it whole where the exact
 * sequence matters, or look up positions in it where only the order of two calls does. The list is
 * emptied before each test, and within one where only later calls matter. Tests step frames or
 * seconds themselves, so what is logged before the first step comes from creating and activating
 * objects.
 */
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Global because the engine constructs the recorders itself, also by name and by cloning, so a
// test has no chance to hand them a list.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
public:
    // Read at the moment of each call: a callback that runs before the label is set is logged
    // under "r".
    std::string label = "r";
    FIELDS(label)
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_calls.push_back(label + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_calls.push_back(label + ".Quit"); }
};
// The cloning test adds this component by its name, which needs the registration.
REGISTER_COMPONENT(Recorder)

class LifecycleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
    // Adds a recorder that wakes under its own label. The batch holds the waking back until the
    // label is set; without it Awake would be logged as "r.Awake" instead of, say, "a.Awake".
    Recorder* make(const std::string& label, GameObject** out = nullptr) {
        auto* go = GameObject::Create(label);
        if (out) *out = go;
        World::Get().BeginBatch();
        auto* r = go->AddComponent<Recorder>();
        r->label = label;
        World::Get().EndBatch();
        World::Get().Activate(go);
        return r;
    }
    // Position of the first matching call, or -1 if it was never logged. Repeats are not seen, so
    // a test that asks about a later call clears the list first.
    int index(const std::string& call) {
        for (size_t i = 0; i < g_calls.size(); ++i)
            if (g_calls[i] == call) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LifecycleTest, CallbacksRunInFrameOrder) {
    make("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    frames(2);  // the first fixed step falls in the second frame
    ASSERT_GE(index("a.Start"), 0);
    EXPECT_LT(index("a.Awake"), index("a.Start"));
    EXPECT_LT(index("a.Start"), index("a.Update"));
    EXPECT_LT(index("a.Start"), index("a.FixedUpdate"));
    EXPECT_LT(index("a.Update"), index("a.LateUpdate"));
    // The Start of the earlier frames must go, or index() would find it again below.
    g_calls.clear();
    frames(1);
    EXPECT_EQ(index("a.Start"), -1) << "Start runs once";
    EXPECT_GE(index("a.Update"), 0);
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnables) {
    GameObject* go;
    make("a", &go);
    frames(1);
    g_calls.clear();
    // OnDisable runs inside SetActive, before it returns; no frame is stepped before the check.
    go->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable"}));
    frames(1);
    EXPECT_EQ(index("a.Update"), -1);
    go->SetActive(true);
    EXPECT_EQ(g_calls.back(), "a.OnEnable");
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    auto* go = GameObject::Create("sleeper");
    // Switched off before the recorder is added, so Awake waits and the label can be set without a
    // batch.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->label = "s";
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* go;
    make("a", &go);
    frames(1);
    // Only marks the object. The next frame removes it, calling OnDisable before OnDestroy.
    Destroy(go);
    EXPECT_TRUE(go->alive()) << "still there until the frame ends";
    frames(1);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_LT(index("a.OnDisable"), index("a.OnDestroy"));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    make("a");
    Destroy(GameObject::Find("a"), 0.5f);
    // The two checks lie on either side of the 0.5 s delay: still there at 0.4 s, gone at 0.4 +
    // 0.2 = 0.6 s.
    seconds(0.4f);
    EXPECT_NE(GameObject::Find("a"), nullptr);
    seconds(0.2f);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, FindsByNamePathAndTag) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", &root->transform);
    child->tag = "Player";
    auto* other = GameObject::Create("Other");
    other->tag = "Player";
    EXPECT_EQ(GameObject::Find("Child"), child);
    EXPECT_EQ(GameObject::Find("Root/Child"), child);
    EXPECT_EQ(GameObject::FindByPath("Root/Child"), child);
    // Two objects carry the tag; the single lookup answers the child, which was created first.
    EXPECT_EQ(GameObject::FindWithTag("Player"), child);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
    root->SetActive(false);
    EXPECT_EQ(GameObject::Find("Root/Child"), nullptr) << "Find sees only active objects";
    // The lookup by path, unlike Find, also reaches inactive objects.
    EXPECT_EQ(GameObject::FindByPath("Root/Child"), child);
    // Switching off the root leaves the child's own flag set; the child is inactive only through
    // its parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactive) {
    GameObject* a;
    make("a", &a);
    make("b");
    a->SetActive(false);
    auto* found = FindObjectOfType<Recorder>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->label, "b");
    // Passing true counts inactive objects too, so the switched-off "a" is included.
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneLoadsOthersAreDestroyed) {
    GameObject* kept;
    make("kept", &kept);
    DontDestroyOnLoad(kept);
    make("scenery");
    // The old scene's objects are destroyed, callbacks included, before the load returns; no frame
    // is stepped before the checks.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Simple"));
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_EQ(GameObject::Find("scenery"), nullptr);
    EXPECT_GE(index("scenery.OnDestroy"), 0);
    EXPECT_EQ(index("kept.OnDestroy"), -1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Simple");
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveBehaviours) {
    make("a");
    World::Get().SendApplicationPause(true);
    World::Get().SendApplicationQuit();
    EXPECT_GE(index("a.Pause"), 0);
    EXPECT_GE(index("a.Quit"), 0);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPose) {
    auto* parent = GameObject::Create("P");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.setEulerAngles({0, 90, 0});
    auto* child = GameObject::Create("C");
    child->transform.setPosition({10, 0, 5});
    // By default the world position is kept and the local one worked out from it. The child is 5
    // along +Z from a parent turned by 90 degrees, so its local position becomes (-5, 0, 0).
    child->transform.SetParent(&parent->transform);
    EXPECT_NEAR(glm::distance(child->transform.position(), glm::vec3(10, 0, 5)), 0.0f, 1e-4f);
    // Yaw 90 turns +Z toward +X.
    glm::vec3 f = parent->transform.forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
    // There and back through a quaternion. The first angle stays well below 90, where Euler angles
    // stop being unique and the same three numbers need not come back.
    glm::vec3 e = Transform::QuatToEuler(Transform::EulerToQuat({30, 120, 45}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 120, 1e-3);
    EXPECT_NEAR(e.z, 45, 1e-3);
    EXPECT_EQ(parent->transform.childCount(), 1);
    EXPECT_EQ(parent->transform.Find("C"), &child->transform);
}

TEST_F(LifecycleTest, LayersStayWithinRange) {
    auto* go = GameObject::Create("x");
    go->setLayer(31);
    EXPECT_EQ(go->layer(), 31);
    LogCapture log;
    // Layers run from 0 to 31. A value outside is refused with a log line that names it, and the
    // layer set before stays.
    go->setLayer(32);
    EXPECT_EQ(go->layer(), 31);
    EXPECT_TRUE(log.contains("layer 32"));
}

TEST_F(LifecycleTest, InstantiateCopiesRegisteredFieldsAndChildren) {
    auto* go = GameObject::Create("orig");
    auto* r = go->AddComponentByName("Recorder");
    static_cast<Recorder*>(r)->label = "copy-me";
    GameObject::Create("kid", &go->transform);
    // Drops what the original logged while it woke under its default label, so only the clone's
    // calls are compared.
    g_calls.clear();
    auto* clone = Instantiate(go);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "orig(Clone)");
    EXPECT_EQ(clone->GetComponent<Recorder>()->label, "copy-me");
    EXPECT_NE(clone->transform.Find("kid"), nullptr);
    // The fields are copied before the clone wakes; otherwise its first call would read "r.Awake".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"copy-me.Awake", "copy-me.OnEnable"}));
}

}  // namespace
