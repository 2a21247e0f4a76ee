// The engine pieces the mini-games brought: the waypoint path mover, a clip's
// end event, and the raw image that repeats its texture through a UV rectangle.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/nav/WaypointMover.h"
#include "engine/render/Painter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class MiniGameEngineTest : public testing_support::EngineTest {
protected:
    // Made without a parent, so a mover can refer to it by a path from the root, such as "/A".
    GameObject* point(const std::string& name, glm::vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform.localPosition = at;
        return o;
    }
};

// Counts the calls of a clip's end event. The clip holds only the text "ClipDone", so the method
// is registered under that name in Awake, before a clip can play.
class CountingEnd : public Behaviour {
public:
    int ends = 0;
    void Awake() override { RegisterMethod("ClipDone", [this] { ++ends; }); }
};

// Puts nothing on a screen; it records each quad's UV rectangle and width under the same index in
// two lists, which grow until a test clears them.
class QuadPainter : public Painter {
public:
    std::vector<glm::vec4> uvs;
    std::vector<float> widths;
    int width() const override { return 1280; }
    int height() const override { return 720; }
    void Clear(const glm::vec4&) override {}
    void DrawQuad(const glm::vec2 c[4], const Sprite*, const glm::vec4& uv, const glm::vec4&) override {
        uvs.push_back(uv);
        // Corners 1 and 2 are the left and right ends of one edge, so their distance in x is the
        // quad's width.
        widths.push_back(c[2].x - c[1].x);
    }
    void DrawTriangles(const std::vector<Vertex>&, const Sprite*) override {}
    void DrawText(const std::string&, const glm::vec4&, int, const glm::vec4&, TextAnchor, bool) override {}
    void PushClip(const glm::vec4&) override {}
    void PopClip() override {}
};

}  // namespace

TEST_F(MiniGameEngineTest, TheMoverWalksPausesAtEachPointAndGoesRound) {
    point("A", {0, 0, 0});
    point("B", {2, 0, 0});
    GameObject* walker = GameObject::Create("Walker");
    auto* m = walker->AddComponent<WaypointMover>();
    m->waypoints = {ObjectRef("/A"), ObjectRef("/B")};
    m->speed = 2.0f;
    m->pauseSeconds = 0.5f;
    harness::StepFrames(2);
    EXPECT_EQ(m->currentIndex, 0);
    EXPECT_TRUE(m->idling) << "it starts on the first point";
    // 0.6 s outlasts the 0.5 s pause at A, so the walker is a short way along towards B.
    harness::StepSeconds(0.6f);
    EXPECT_EQ(m->currentIndex, 1);
    EXPECT_FALSE(m->idling);
    // The 2 units to B take 1 s at speed 2, and it had already set off. It arrives within this
    // second and is still inside its new 0.5 s pause.
    harness::StepSeconds(1.0f);
    EXPECT_TRUE(m->idling);
    EXPECT_NEAR(walker->transform.position().x, 2.0f, 1e-4f);
    harness::StepSeconds(0.6f);
    EXPECT_EQ(m->currentIndex, 0) << "after the last point, the first again";
    EXPECT_LT(walker->transform.position().x, 2.0f);
}

TEST_F(MiniGameEngineTest, AClipsEndEventCallsItsMethodOnce) {
    GameObject* o = GameObject::Create("Sell");
    auto* counter = o->AddComponent<CountingEnd>();
    auto* anim = o->AddComponent<Animation>();
    anim->playAutomatically = false;
    // Both clips have the same length and name the same method, so the loop flag decides whether
    // the event comes.
    anim->clips = {{"sell", 0.5f, false, "ClipDone"}, {"idle", 0.5f, true, "ClipDone"}};
    harness::StepFrames(1);
    anim->Play("sell");
    // Twice the clip's length: an event that fired again each 0.5 s would bring the count to 2.
    harness::StepSeconds(1.0f);
    EXPECT_EQ(counter->ends, 1);
    // A looping clip never ends.
    anim->Play("idle");
    // Four rounds of the looping clip, and the count stays where "sell" left it.
    harness::StepSeconds(2.0f);
    EXPECT_EQ(counter->ends, 1);
}

TEST_F(MiniGameEngineTest, ARawImageRepeatsItsTextureAcrossTheRectangle) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* o = GameObject::Create("Bg");
    o->transform.SetParent(&canvas->transform, false);
    auto* r = RectTransform::Of(o);
    r->sizeDelta = {400, 100};
    auto* raw = o->AddComponent<RawImage>();
    // Run by hand, since this test steps no frame before it draws.
    UI::Layout();
    QuadPainter p;
    raw->uvRect = {0, 0, 1, 1};
    raw->Draw(p, 1.0f);
    ASSERT_EQ(p.uvs.size(), 1u);
    EXPECT_EQ(p.uvs[0], glm::vec4(0, 0, 1, 1));
    // Scrolled by a quarter and a half: the texture wraps in both directions (four pieces).
    p.uvs.clear();
    p.widths.clear();
    // Whole repeats drop out, so 2.25 starts at 0.25. Across, 0.75 of the texture fits before its
    // edge, which is 300 of the 400 units, and the remaining 100 start again at 0. In height the
    // cut falls at one half, which makes 2 x 2 pieces.
    raw->uvRect = {2.25f, 0.5f, 1, 1};
    raw->Draw(p, 1.0f);
    ASSERT_EQ(p.uvs.size(), 4u);
    EXPECT_NEAR(p.uvs[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(p.uvs[0].y, 0.5f, 1e-5f);
    // The pieces come column by column: 0 and 1 are the wide left column, 2 and 3 the narrow right
    // one. Row by row, this sum would be 300 + 300.
    EXPECT_NEAR(p.widths[0] + p.widths[2], 400.0f, 0.01f);
    EXPECT_NEAR(p.widths[0], 300.0f, 0.01f);
    // Two texture widths over the rectangle: two copies side by side.
    p.uvs.clear();
    raw->uvRect = {0, 0, 2, 1};
    raw->Draw(p, 1.0f);
    EXPECT_EQ(p.uvs.size(), 2u);
}
