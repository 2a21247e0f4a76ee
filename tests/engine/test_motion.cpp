// Figures move in the draw: every state a figure plays moves its picture, and
// the picture leans the way the figure faces.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Motion.h"
#include "engine/io/JsonText.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class MotionTest : public testing_support::GameResourcesTest {};

bool samePose(const Pose& a, const Pose& b) {
    auto near = [](float x, float y) { return std::abs(x - y) < 1e-3f; };
    return near(a.tilt, b.tilt) && near(a.bob, b.bob) && near(a.dx, b.dx) && near(a.sx, b.sx) && near(a.sy, b.sy);
}

// The clips of every clip player in a document.
void clipsIn(const Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "Animation" && j.contains("clips"))
            for (const auto& c : j["clips"]) out.push_back(c.value("name", ""));
        for (const auto& [k, v] : j.items()) clipsIn(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) clipsIn(v, out);
    }
}

TEST_F(MotionTest, EveryStateAFigurePlaysMovesItsPictureOverTime) {
    std::vector<std::string> stillStates;
    auto check = [&](const std::string& controller, const std::string& state, bool loop, const std::string& where) {
        Move m = MoveOf(controller, state);
        // Two times inside the state, and for a state played once its start and end too.
        Pose a = PoseOf(m, 0.2f, loop), b = PoseOf(m, 0.55f, loop);
        if (m == Move::None || samePose(a, b)) stillStates.push_back(where + ": " + state);
    };
    for (const char* name : {"Farmer", "Villager", "ParkPlayer", "ParkPlayerHalloween", "ParkSanta", "ParkNewYearVillager"}) {
        auto c = AnimatorController::Load(std::string("Animators/") + name);
        ASSERT_TRUE(c) << name;
        for (const auto& s : c->layers[0].states) check(c->name, s.name, s.loop, name);
    }
    for (const char* animal : {"Cow", "Heifer", "Calf", "Hen", "Chick"}) {
        auto text = Resources::LoadText(std::string("Object/Animal/") + animal + ".json");
        ASSERT_TRUE(text) << animal;
        std::vector<std::string> clips;
        auto doc = ParseJson(*text);
        ASSERT_TRUE(doc) << animal;
        clipsIn(*doc, clips);
        EXPECT_FALSE(clips.empty()) << animal;
        for (const auto& clip : clips) check("", clip, true, animal);
    }
    EXPECT_TRUE(stillStates.empty()) << testing::PrintToString(stillStates);
}

TEST_F(MotionTest, OnlyFiguresMove) {
    EXPECT_EQ(MoveOf("Chest", "Idle"), Move::None);
    EXPECT_EQ(MoveOf("Farmer", "NoSuchState"), Move::None);
    EXPECT_EQ(MoveOf("", "sell"), Move::None);  // a cart's clip
    EXPECT_TRUE(PoseOf(Move::None, 0.4f, true).still());
}

TEST_F(MotionTest, AStateThatPlaysOnceHoldsItsEnd) {
    // A faint ends lying down, and stays there.
    Pose end = PoseOf(Move::Fall, 1.0f, false), later = PoseOf(Move::Fall, 3.0f, false);
    EXPECT_GT(end.tilt, 80.0f);
    EXPECT_TRUE(samePose(end, later));
    // A loop repeats: one cycle on, the same pose.
    EXPECT_TRUE(samePose(PoseOf(Move::Step, 0.3f, true), PoseOf(Move::Step, 1.3f, true)));
}

class QuadPainter : public Painter {
public:
    std::vector<std::array<glm::vec2, 4>> quads;
    int width() const override { return 1280; }
    int height() const override { return 720; }
    void Clear(const glm::vec4&) override {}
    void DrawQuad(const glm::vec2 c[4], const Sprite*, const glm::vec4&, const glm::vec4&) override {
        quads.push_back({c[0], c[1], c[2], c[3]});
    }
    void DrawTriangles(const std::vector<Vertex>&, const Sprite*) override {}
    void DrawText(const std::string&, const glm::vec4&, int, const glm::vec4&, TextAnchor, bool) override {}
    void PushClip(const glm::vec4&) override {}
    void PopClip() override {}
};

// A farmer drawn as the game draws him: the animator on the figure, the
// picture a billboard on a child.
class DrawnFigureTest : public MotionTest {
protected:
    void SetUp() override {
        MotionTest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.localPosition = {0, 16, -6};
        cam->transform.setLocalEulerAngles({70, 0, 0});
        cam->AddComponent<Camera>()->fieldOfView = 50;
        figure = GameObject::Create("Character");
        animator = figure->AddComponent<Animator>();
        animator->controller = "Animators/Farmer";
        GameObject* body = GameObject::Create("Body");
        body->transform.SetParent(&figure->transform, false);
        body->transform.localPosition = {0, 0.05f, 0};
        picture = body->AddComponent<SpriteRenderer>();
        picture->size = {1.4f, 1.4f};
        picture->billboard = true;
        picture->mirrorFacing = true;
        frames(1);
    }
    std::array<glm::vec2, 4> draw(const std::string& state, float at) {
        animator->Play(state, 0, at);
        QuadPainter p;
        picture->Draw(p, *Camera::main());
        EXPECT_EQ(p.quads.size(), 1u);
        return p.quads.empty() ? std::array<glm::vec2, 4>{} : p.quads[0];
    }
    static bool differ(const std::array<glm::vec2, 4>& a, const std::array<glm::vec2, 4>& b) {
        for (int i = 0; i < 4; ++i)
            if (glm::length(a[i] - b[i]) > 0.5f) return true;
        return false;
    }
    GameObject* figure = nullptr;
    Animator* animator = nullptr;
    SpriteRenderer* picture = nullptr;
};

TEST_F(DrawnFigureTest, EachStateDrawsDifferentlyAtTwoTimes) {
    for (const auto& s : animator->runtimeController()->layers[0].states)
        EXPECT_TRUE(differ(draw(s.name, 0.2f), draw(s.name, 0.55f))) << s.name;
}

TEST_F(DrawnFigureTest, ThePictureLeansTheWayTheFigureFacesAndFallsFlat) {
    glm::vec3 foot = Camera::main()->WorldToScreenPoint(figure->transform.position());
    for (float yaw : {-90.0f, 90.0f}) {  // facing left, then right
        figure->transform.setLocalEulerAngles({0, yaw, 0});
        auto bent = draw("pickup", 0.5f);
        float top = (bent[1].x + bent[2].x) * 0.5f;
        EXPECT_EQ(top > foot.x, yaw > 0) << "bends forward, facing " << yaw;
        EXPECT_NEAR((bent[0].x + bent[3].x) * 0.5f, foot.x, 1.0f) << "the foot stays put";
    }
    // Fainted, he lies on the ground: the picture's top is beside his foot, not above it.
    auto lying = draw("fallingdown", 1.0f);
    glm::vec2 head = (lying[1] + lying[2]) * 0.5f;
    EXPECT_GT(std::abs(head.x - foot.x), 3.0f * std::abs(head.y - foot.y));
}

// A hat sits on the head bone of the hair, three levels under the animator:
// it leans and bobs with the figure, and where the body's top goes between two
// times of a state, the hat goes too.
TEST_F(DrawnFigureTest, AHatHungDeepUnderTheFigureTakesItsPose) {
    GameObject* hair = GameObject::Create("Hair");
    hair->transform.SetParent(&figure->transform, false);
    GameObject* bone = GameObject::Create("Head_M");
    bone->transform.SetParent(&hair->transform, false);
    bone->transform.localPosition = {0, 1.3f, 0};
    GameObject* hatObject = GameObject::Create("Hat_Straw");
    hatObject->transform.SetParent(&bone->transform, false);
    auto* hat = hatObject->AddComponent<SpriteRenderer>();
    hat->size = {0.6f, 0.3f};
    hat->billboard = true;
    hat->mirrorFacing = true;
    figure->transform.setLocalEulerAngles({0, -90, 0});
    frames(1);

    FigurePose onHat, onBody;
    animator->Play("pickup", 0, 0.5f);
    ASSERT_TRUE(PoseOfFigure(*hatObject, onHat));
    ASSERT_TRUE(PoseOfFigure(*picture->gameObject, onBody));
    EXPECT_EQ(onHat.figure, &figure->transform);
    EXPECT_TRUE(samePose(onHat.pose, onBody.pose));

    auto drawHat = [&](const std::string& state, float at) {
        animator->Play(state, 0, at);
        QuadPainter p;
        hat->Draw(p, *Camera::main());
        return p.quads.at(0);
    };
    auto top = [](const std::array<glm::vec2, 4>& q) { return (q[1] + q[2]) * 0.5f; };
    for (const char* state : {"pickup", "Run"}) {
        auto hatA = drawHat(state, 0.1f), hatB = drawHat(state, 0.5f);
        auto bodyA = draw(state, 0.1f), bodyB = draw(state, 0.5f);
        EXPECT_TRUE(differ(hatA, hatB)) << state;
        // The hat is above the body's top, so it swings a little further on a lean.
        glm::vec2 hatMove = top(hatB) - top(hatA), bodyMove = top(bodyB) - top(bodyA);
        EXPECT_GT(glm::dot(hatMove, bodyMove), 0.0f) << state;
    }

    // Something under the figure with an animator of its own keeps its own.
    GameObject* pet = GameObject::Create("Pet_Cat");
    pet->transform.SetParent(&figure->transform, false);
    pet->AddComponent<SpriteRenderer>()->billboard = true;
    pet->AddComponent<Animator>()->controller = "Animators/Chest";
    frames(1);
    FigurePose onPet;
    EXPECT_FALSE(PoseOfFigure(*pet, onPet));
}

TEST_F(DrawnFigureTest, AnAnimalsClipsMoveItsPictureAndAnAnimalStandingBreathes) {
    GameObject* model = GameObject::Create("Model");
    auto* r = model->AddComponent<SpriteRenderer>();
    r->billboard = true;
    auto* clips = model->AddComponent<Animation>();
    clips->AddClip("walk", 0.8f, true);
    clips->AddClip("eat", 1.2f, true);
    frames(1);
    FigurePose standing;
    ASSERT_TRUE(PoseOfFigure(*model, standing));
    EXPECT_FALSE(standing.pose.still());
    clips->Play("eat");
    clips->GetState("eat")->setNormalizedTime(0.25f);
    FigurePose eating;
    ASSERT_TRUE(PoseOfFigure(*model, eating));
    EXPECT_TRUE(samePose(eating.pose, PoseOf(Move::Bite, 0.25f, true)));
    // A thing with no figure's animation stands still.
    GameObject* plant = GameObject::Create("Corn");
    plant->AddComponent<SpriteRenderer>()->billboard = true;
    FigurePose none;
    EXPECT_FALSE(PoseOfFigure(*plant, none));
}

}  // namespace
