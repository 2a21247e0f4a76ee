// Rays on layer masks, trigger enter/stay/exit, and camera rays.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Each test builds its scene from empty objects and asks the physics about it, by casting rays,
// running frames or stepping directly. The fixture adds only a builder for boxes; spheres,
// capsules, bodies and cameras are put together in the tests that need them.
class PhysicsTest : public testing_support::EngineTest {
protected:
    // The size is the full edge length, so a box at z = 3 with depth 1 has its front face at 2.5.
    // No Rigidbody is added: a test that wants enter and exit calls has to give one to the other
    // party. The object is returned rather than the collider.
    GameObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = 0, bool trigger = false) {
        auto* o = GameObject::Create(name);
        o->transform.localPosition = pos;
        o->setLayer(layer);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
};

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMask) {
    // The three boxes stand in a row on the ray, with front faces at z = 2.5, 5.5 and 8.5, each on
    // its own layer, so the mask and the ray's length alone decide which one is reported.
    box("Near", {0, 1, 3}, {1, 2, 1}, 8);
    box("Middle", {0, 1, 6}, {1, 2, 1}, 0, true);
    box("Far", {0, 1, 9}, {1, 2, 1}, 12);

    RaycastHit hit;
    // A mask of -1 has every bit set, so no layer is left out.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, Physics::Infinity, -1));
    EXPECT_EQ(hit.gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    EXPECT_FALSE(hit.isTrigger());

    // -1793 leaves out layers 8, 9 and 10: the trigger in the middle is next.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 6.0f, -1793));
    // Far's layer 12 is on this mask too, but its face at 8.5 lies beyond the ray's length of 6.
    // Middle shows that a ray reports triggers as well as solid colliders.
    EXPECT_EQ(hit.gameObject()->name, "Middle");
    EXPECT_TRUE(hit.isTrigger());
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

    // A short ray stops before it.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 5.0f, -1793));
    // A mask of one layer, and the empty mask.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, Physics::Infinity, 1 << 12));
    EXPECT_EQ(hit.gameObject()->name, "Far");
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, Physics::Infinity, 0));
}

TEST_F(PhysicsTest, RaycastAllReturnsEveryColliderOnTheMaskNearestFirst) {
    box("A", {0, 0, 2}, {1, 1, 1}, 0);
    box("B", {0, 0, 4}, {1, 1, 1}, 17);
    box("C", {0, 0, 6}, {1, 1, 1}, 9, true);
    box("D", {0, 0, 8}, {1, 1, 1}, 3, true);
    // This box spans x from 4.5 to 5.5, so the ray along x = 0 passes it by and it must not be
    // counted.
    box("Aside", {5, 0, 4}, {1, 1, 1}, 0);

    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].gameObject()->name, "A");
    EXPECT_EQ(all[3].gameObject()->name, "D");

    // -132865: all layers but 8, 9, 10 and 17.
    auto masked = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, -132865);
    // B on layer 17 and C on layer 9 drop out. D stays, with its face at 8 - 0.5 = 7.5.
    ASSERT_EQ(masked.size(), 2u);
    EXPECT_EQ(masked[0].gameObject()->name, "A");
    EXPECT_EQ(masked[1].gameObject()->name, "D");
    EXPECT_NEAR(masked[1].distance, 7.5f, 1e-3f);

    // A length of 3 reaches A's face at 1.5 but not B's at 3.5.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 3.0f).size(), 1u);
}

TEST_F(PhysicsTest, RaysFollowMovedRotatedAndScaledObjectsAndMissWhatTheyStartIn) {
    auto* o = box("Mover", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    // The box now spans x from 2.5 to 3.5, off the ray. No frame runs between the move and the
    // ray, so the ray itself has to take up the new transform.
    o->transform.localPosition = {3, 0, 5};
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    o->transform.localScale = {8, 1, 1};  // now 8 wide, reaching x = -1
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    // A ray that starts inside a collider does not report it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, 10.0f));

    // Sphere and capsule shapes, with their centre offsets.
    auto* s = GameObject::Create("Ball");
    s->transform.localPosition = {0, 0, -10};
    auto* sc = s->AddComponent<SphereCollider>();
    sc->radius = 1.0f;
    // The offset puts the sphere's centre at z = -9, and with radius 1 its near surface is at -8,
    // hence the distance of 8.
    sc->center = {0, 0, 1};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.gameObject(), s);
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);

    auto* c = GameObject::Create("Pole");
    c->transform.localPosition = {0, 0, 0};
    auto* cc = c->AddComponent<CapsuleCollider>();
    cc->radius = 0.5f;
    // The height includes the round caps: the top is at y = 2, so a ray from y = 10 travels 8.
    // Were the caps added on top, it would travel 7.5.
    cc->height = 4.0f;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), c);
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);

    // Switched off, deactivated or destroyed colliders leave the world.
    c->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    sc->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    // The immediate form is needed here, as the next ray is cast without a frame in between.
    DestroyImmediate(o);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// A child collider's pose is worked out again only when something it reads
// changed: each row changes one of them after a ray and checks the next ray
// sees it. The box sits two levels down: Top / Arm / Box.
TEST_F(PhysicsTest, RaysFollowEveryTransformAboveAChildCollider) {
    // One change to the chain and the ray distance expected after it. The arguments of apply are
    // the three objects from the top down, then the box's collider.
    struct Row {
        const char* change;
        std::function<void(GameObject* top, GameObject* arm, GameObject* box, BoxCollider* c)> apply;
        float distance;  // along the ray from the origin down +z; < 0: a miss
    };
    // Unchanged, the box's centre is at 3 + 2 = 5 and its face at 4.5. The half turn puts the arm
    // behind the top, 3 - 2 = 1, face at 0.5. Scaling by 2 gives 3 + 2 * 2 = 7 with half a depth
    // of 1, face at 6. In the last row the box surrounds the ray's origin, and a ray does not
    // report what it starts in.
    const Row rows[] = {
        {"nothing", [](auto*, auto*, auto*, auto*) {}, 4.5f},
        {"the top moved", [](auto* top, auto*, auto*, auto*) { top->transform.localPosition.z += 2; }, 6.5f},
        {"the middle moved aside", [](auto*, auto* arm, auto*, auto*) { arm->transform.localPosition.x = 3; }, -1},
        {"the top turned half round",
         [](auto* top, auto*, auto*, auto*) { top->transform.localRotation = Transform::EulerToQuat({0, 180, 0}); },
         0.5f},
        {"the top scaled",
         [](auto* top, auto*, auto*, auto*) { top->transform.localScale = {1, 1, 2}; }, 6.0f},
        {"the box's own offset", [](auto*, auto*, auto* box, auto*) { box->transform.localPosition.z = 1; }, 5.5f},
        {"the collider's center", [](auto*, auto*, auto*, auto* c) { c->center = {0, 0, -1}; }, 3.5f},
        {"the box moved under another parent",
         [](auto*, auto*, auto* box, auto*) {
             auto* other = GameObject::Create("Other");
             other->transform.localPosition = {0, 0, 10};
             // With false the box keeps its local position of zero and so lands at z = 10, face at
             // 9.5. Keeping its world position would leave the distance at 4.5.
             box->transform.SetParent(&other->transform, false);
         },
         9.5f},
        {"the box made a root where the ray starts", [](auto*, auto*, auto* box, auto*) { box->transform.SetParent(nullptr, false); }, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // Every row starts from a new tree, so that changes do not add up from one row to the
        // next.
        World::Get().Reset();
        auto* top = GameObject::Create("Top");
        top->transform.localPosition = {0, 0, 3};
        auto* arm = GameObject::Create("Arm", &top->transform);
        arm->transform.localPosition = {0, 0, 2};
        auto* b = GameObject::Create("Box", &arm->transform);
        auto* c = b->AddComponent<BoxCollider>();
        RaycastHit hit;
        // This ray must come before the change: it makes the collider's pose be worked out once,
        // so that a pose kept too long would show in the second ray.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        ASSERT_NEAR(hit.distance, 4.5f, 1e-3f);
        row.apply(top, arm, b, c);
        const bool hits = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f);
        EXPECT_EQ(hits, row.distance >= 0);
        // After a miss there is no distance to compare, and the row's -1 is only a mark.
        if (hits && row.distance >= 0) {
            EXPECT_NEAR(hit.distance, row.distance, 1e-3f);
        }
    }
}

// Records what a behaviour is told, with the other collider's tag and name.
class TriggerLog : public Behaviour {
public:
    // Kept in the order of the calls and never cleared, so counts in the tests are running totals
    // and back() is the latest call.
    std::vector<std::string> events;
    void OnTriggerEnter(Collider* o) override { events.push_back("enter " + o->tag() + " " + o->name()); }
    void OnTriggerStay(Collider* o) override { events.push_back("stay " + o->tag() + " " + o->name()); }
    void OnTriggerExit(Collider* o) override { events.push_back("exit " + o->tag() + " " + o->name()); }
    int count(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the event begins with the prefix. "enter" counts all enters, "enter WarpPoint" only
        // those whose tag begins so.
        for (auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(PhysicsTest, TriggersReportEnterStayEveryFixedStepAndExitToBothSides) {
    auto* area = box("AreaX", {0, 0, 0}, {4, 2, 4}, 0, true);
    area->tag = "CameraAreaX";
    auto* areaLog = area->AddComponent<TriggerLog>();
    box("Floor", {0, -1, 0}, {20, 0.5f, 20});  // static against static: never a pair

    auto* farmer = GameObject::Create("Player");
    farmer->tag = "Player";
    // The area reaches from x = -2 to 2, so at x = 10 the player is well outside and nothing may
    // be reported yet.
    farmer->transform.localPosition = {10, 0, 0};
    farmer->AddComponent<CapsuleCollider>();
    farmer->AddComponent<Rigidbody>();
    auto* log = farmer->AddComponent<TriggerLog>();

    frames(3);
    EXPECT_TRUE(log->events.empty());

    farmer->transform.localPosition = {1, 0, 0};
    // The step is set here so that the 0.1 seconds below hold five of them, whatever it was
    // before.
    Time::fixedDeltaTime = 0.02f;
    seconds(0.1f);  // five fixed steps
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), "enter CameraAreaX AreaX");
    EXPECT_EQ(log->count("enter"), 1);
    // One enter and otherwise only stays: an exit while the player stands inside would break this
    // sum.
    EXPECT_EQ(log->count("stay"), static_cast<int>(log->events.size()) - 1);
    EXPECT_GE(log->count("stay"), 3);
    EXPECT_EQ(areaLog->events.front(), "enter Player Player");
    EXPECT_EQ(areaLog->count("stay"), log->count("stay"));

    farmer->transform.localPosition = {10, 0, 0};
    frames(2);
    EXPECT_EQ(log->events.back(), "exit CameraAreaX AreaX");
    EXPECT_EQ(areaLog->events.back(), "exit Player Player");
    EXPECT_EQ(log->count("exit"), 1);
    EXPECT_EQ(log->count("enter CameraAreaX"), 1);
    // The floor is not a trigger, so the player must not be told about it.
    EXPECT_EQ(log->count("enter Untagged Floor"), 0);

    // Switching the volume off while inside still says goodbye; destroying it does not.
    farmer->transform.localPosition = {0, 0, 0};
    frames(2);
    // The second enter in all, after the one from the first visit.
    EXPECT_EQ(log->count("enter"), 2);
    area->GetComponent<BoxCollider>()->SetEnabled(false);
    frames(2);
    EXPECT_EQ(log->count("exit"), 2);
    area->GetComponent<BoxCollider>()->SetEnabled(true);
    frames(2);
    // Switching the volume on again counts as a new enter, though the player has not moved.
    EXPECT_EQ(log->count("enter"), 3);
    Destroy(area);
    frames(3);
    EXPECT_EQ(log->count("exit"), 2);
}

TEST_F(PhysicsTest, ChildCollidersOfABodyReportToTheBodyToo) {
    auto* area = box("WarpPoint", {0, 0, 0}, {2, 2, 2}, 0, true);
    area->tag = "WarpPoint";
    auto* root = GameObject::Create("Farmer");
    root->transform.localPosition = {0, 0, 0};
    // The body sits on the root, which has no collider of its own; the only collider is on the
    // child below. The root's log can therefore hear of the trigger only through the child.
    root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<TriggerLog>();
    auto* feet = GameObject::Create("Feet", &root->transform);
    feet->AddComponent<SphereCollider>()->radius = 0.3f;
    frames(2);  // at least one fixed step
    EXPECT_EQ(rootLog->count("enter WarpPoint"), 1);
}

TEST_F(PhysicsTest, TwentyThousandCollidersOnOnePointStepWithinTheCeilingOfPairs) {
    // Each moved by code, so each pairs with each: two hundred million pairs
    // without a ceiling.
    LogCapture log;
    std::vector<GameObject*> stacked;
    std::vector<TriggerLog*> logs;
    for (int i = 0; i < 20000; ++i) {
        auto* g = GameObject::Create("Stacked");
        g->AddComponent<BoxCollider>()->isTrigger = true;
        g->AddComponent<Rigidbody>();
        // Twenty of the objects keep a log, enough to see that pairs are reported.
        if (i % 1000 == 0) logs.push_back(g->AddComponent<TriggerLog>());
        stacked.push_back(g);
    }
    Physics::Step();
    // The second step meets the same stack again, so the count of one below shows that the message
    // is not repeated at each step.
    Physics::Step();
    EXPECT_EQ(log.count("overlapping pairs or"), 1);
    int entered = 0;
    for (auto* l : logs) entered += l->count("enter");
    EXPECT_GT(entered, 0) << "the pairs within the ceiling report";

    // A body that meets a trigger while the ceiling is reached meets it once
    // the stack is gone, without having to move.
    auto* area = box("Area", {100, 0, 0}, {2, 2, 2}, 0, true);
    auto* areaLog = area->AddComponent<TriggerLog>();
    auto* farmer = GameObject::Create("Player");
    farmer->transform.localPosition = {100, 0, 0};
    farmer->AddComponent<CapsuleCollider>();
    farmer->AddComponent<Rigidbody>();
    // The stack still exists in this step, so the new pair competes with it for the ceiling.
    // Whether it is reported now or only after the stack is destroyed, the area must hear of it
    // exactly once.
    Physics::Step();
    for (auto* g : stacked) DestroyImmediate(g);
    Physics::Step();
    EXPECT_EQ(areaLog->count("enter Untagged Player"), 1);
    EXPECT_EQ(log.count("overlapping pairs or"), 1) << "said once";
}

TEST_F(PhysicsTest, ScreenPointToRayThroughPerspectiveAndOrthographicCameras) {
    // With 800 by 600 the centre pixel is (400, 300), which the rays below rely on. The size is
    // shared state and is set to 1280 by 720 at the end.
    Screen::width = 800;
    Screen::height = 600;
    auto* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform.localPosition = {0, 10, -10};
    camObj->transform.setEulerAngles({45, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    ASSERT_EQ(Camera::main(), cam);

    // The top face lies at y = 0. From height 10 and z = -10, a view 45 degrees down meets it at z
    // = 0.
    auto* ground = box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    // The screen centre looks down 45 degrees onto the origin.
    Ray r = cam->ScreenPointToRay({400, 300, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(r, hit));
    EXPECT_EQ(hit.gameObject(), ground);
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 0.0f, 1e-3f);

    // Any world point projects to a pixel whose ray goes back through it.
    glm::vec3 p{3, 0, 2};
    // The point lies on the ground's top face, so the ray back through its pixel must hit the
    // ground just there.
    glm::vec3 s = cam->WorldToScreenPoint(p);
    EXPECT_GT(s.x, 400.0f);
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(s), hit));
    EXPECT_NEAR(hit.point.x, 3.0f, 1e-2f);
    EXPECT_NEAR(hit.point.z, 2.0f, 1e-2f);

    // The bottom-left pixel is left of and nearer than the centre.
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({0, 0, 0}), hit));
    EXPECT_LT(hit.point.x, 0.0f);
    EXPECT_LT(hit.point.z, 0.0f);

    // Orthographic: parallel rays, offset by the view's size.
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    Ray a = cam->ScreenPointToRay({400, 300, 0});
    Ray b = cam->ScreenPointToRay({800, 300, 0});
    EXPECT_NEAR(glm::dot(a.direction, b.direction), 1.0f, 1e-5f);
    // The orthographic size is half the view's height, so half the width is 5 * 800 / 600, about
    // 6.67. That is how far the ray at the right edge starts from the centre one.
    EXPECT_NEAR(glm::length(b.origin - a.origin), 5.0f * 800.0f / 600.0f, 1e-3f);
    Screen::width = 1280;
    Screen::height = 720;
}

TEST_F(PhysicsTest, TheMainCameraIsFoundAgainOnceItIsOffUntaggedOrGone) {
    // This camera has no main tag and is what main() falls back on. Each change below is followed
    // at once by a lookup, with no frame between, so a remembered camera has to be checked on
    // every call.
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    auto* mainObj = GameObject::Create("Main Camera");
    mainObj->tag = "MainCamera";
    auto* cam = mainObj->AddComponent<Camera>();
    ASSERT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), cam);
    mainObj->tag = "Untagged";
    EXPECT_EQ(Camera::main(), other);
    mainObj->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cam);
    World::Get().DestroyImmediate(mainObj);
    EXPECT_EQ(Camera::main(), other);
}

TEST_F(PhysicsTest, LayerNamesMakeMasks) {
    LayerMask::SetLayerName(21, "Fridge");
    EXPECT_EQ(LayerMask::NameToLayer("Fridge"), 21);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // An unknown name adds no bit, although its layer number is -1. The result is 1 + 2097152 =
    // 2097153.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Fridge", "Nope"}), (1 << 0) | (1 << 21));
}

}  // namespace
