/*
 * Drives small scene effects from the engine's own callbacks: timed copies, a pointer-led placing
 * tool, particles stepped by hand during a pause, and timed hiding, fading, destruction and
 * motion. The timers add up frame times, and the clock chosen matters: deltaTime stops with the
 * game, while unscaledDeltaTime runs on through a pause. Scene references are resolved at the
 * point of use, and one that resolves to nothing is skipped. The registrations at the end tie the
 * classes to their component names.
 */
#include "farm/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"

namespace Brindle {

namespace {
// UnscaledTimeParticle counts a time scale below this as paused, so a game slowed almost to a stop
// gets its particles stepped too.
constexpr float kPaused = 0.01f;
// Gives an offset centred on zero: a width of 4 yields -2 to 2.
float half(float width) { return engine::Random::Range(-0.5f, 0.5f) * width; }
float angle(float max) { return max > 0.0f ? engine::Random::Range(-max, max) : 0.0f; }
}  // namespace

// ---- TemplateGenerator ----

glm::vec3 TemplateGenerator::turn() const { return {angle(xRotMax), angle(yRotMax), angle(zRotMax)}; }

void TemplateGenerator::Start() {
    // 3 times over 1 second gives a gap of 0.333 s. With a count of zero or less the single copy
    // waits the whole overThisTime.
    interval_ = thisManyTimes > 0 ? overThisTime / static_cast<float>(thisManyTimes) : overThisTime;
    // A NaN or infinite gap would keep the comparison in Update false for good; zero lets the
    // copies start at once.
    if (!std::isfinite(interval_)) interval_ = 0.0f;
    if (allUseSameRotation) sameTurn_ = turn();
}

void TemplateGenerator::Update() {
    counter_ += engine::Time::deltaTime;
    // Clamping before the + 1 keeps a huge count from overflowing: -5 gives 1 copy, 3 gives 4, and
    // 5000 gives 1000.
    const int copies = std::clamp(thisManyTimes, 0, kMaxCopies - 1) + 1;
    int thisFrame = 0;
    // The loop catches up after a long frame, and time left over stays in counter_ for the next
    // one. With a zero gap the frame limit alone spreads the work: 20 copies come as 16, then 4.
    while (counter_ > interval_ && made_ < copies && thisFrame++ < kMaxCopiesPerFrame) {
        counter_ -= interval_;
        ++made_;
        // With no templates the turn is still counted in made_, so the loop ends as usual.
        if (createThis.empty()) continue;
        const auto& pick = createThis[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(createThis.size())))];
        // The offset is added along the world's axes, so the box doesn't turn with the generator,
        // though the copies' rotation does.
        const glm::vec3 at = transform().position() + glm::vec3(half(xWidth), half(yWidth), half(zWidth));
        const glm::quat rot = transform().rotation() *
                              engine::Transform::EulerToQuat(allUseSameRotation ? sameTurn_ : turn());
        engine::Instantiate(pick, at, rot, detachToWorld ? nullptr : &transform());
    }
}

// ---- Raycast ----

void Raycast::show() {
    if (auto* o = writeThis.Resolve(gameObject))
        if (auto* label = o->GetComponent<engine::Text>()) label->text = std::to_string(selected);
}

void Raycast::Start() { show(); }

void Raycast::Update() {
    cooldown -= engine::Time::deltaTime;
    changeCooldown -= engine::Time::deltaTime;
    auto* marker = moveThis.Resolve(gameObject);
    auto* cam = engine::Camera::main();
    if (marker && cam) {
        // The marker moves before the button is read, so a copy lands at this frame's hit. When
        // the ray misses, the marker keeps its last place.
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), hit))
            marker->transform.setPosition(hit.point);
    }
    if (marker && engine::Input::GetMouseButton(0) && cooldown <= 0.0f && !createThis.empty() && selected >= 0 &&
        selected < static_cast<int>(createThis.size())) {
        engine::Instantiate(createThis[static_cast<size_t>(selected)], marker->transform.position(),
                            marker->transform.rotation());
        // Limits a held button to at most ten copies a second.
        cooldown = 0.1f;
    }
    // A positive starting changeCooldown holds the selection keys back until it has run down. An
    // empty list must leave here, as there is no index to select.
    if (changeCooldown > 0.0f || createThis.empty()) return;
    const int n = static_cast<int>(createThis.size());
    if (engine::Input::GetKeyDown("space") || engine::Input::GetKeyDown("up")) {
        // Wraps at the end: with 3 templates, 2 goes to 0; the down key takes 0 back to 2.
        selected = selected + 1 >= n ? 0 : selected + 1;
        show();
    } else if (engine::Input::GetKeyDown("down")) {
        selected = selected - 1 < 0 ? n - 1 : selected - 1;
        show();
    }
}

// ---- RefreshShader ----

void RefreshShader::Awake() {
    // Walks the behaviours of the whole world, not just this object's. A sprite renderer holds a
    // picture in two places, its material and its sprite, so both are looked up.
    engine::World::Get().ForEachBehaviour([](engine::Behaviour* b) {
        auto* r = dynamic_cast<engine::Renderer*>(b);
        if (!r) return;
        if (r->material.mainTexture) r->material.mainTexture = engine::Sprites::Get(r->material.mainTexture->name);
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(r); sprite && sprite->sprite)
            sprite->sprite = engine::Sprites::Get(sprite->sprite->name);
    });
}

// ---- particles while paused ----

void UnscaledTimeParticle::Start() {
    // Collected once, inactive children included; systems added under the object later aren't
    // stepped.
    systems_ = gameObject->GetComponentsInChildren<engine::ParticleSystem>(true);
}

void UnscaledTimeParticle::Update() {
    if (engine::Time::timeScale >= kPaused) return;
    for (auto* p : systems_)
        if (p && p->alive()) p->Simulate(engine::Time::unscaledDeltaTime);
}

void HideObjectOnTime::OnEnable() {
    // Showing the object again gives it its full time anew.
    if (cntTime > 0.0f) counter_ = 0.0f;
}

void HideObjectOnTime::Update() {
    // Tests for exactly zero, unlike kPaused above, and gathers the systems on the first paused
    // frame rather than at Start.
    if (engine::Time::timeScale == 0.0f) {
        if (!collected_) {
            systems_ = gameObject->GetComponentsInChildren<engine::ParticleSystem>(true);
            collected_ = true;
        }
        for (auto* p : systems_)
            if (p && p->alive()) p->Simulate(engine::Time::unscaledDeltaTime);
    }
    // Comes after the particle step, so an object with no time limit still has its particles moved
    // during a pause.
    if (cntTime <= 0.0f) return;
    counter_ += engine::Time::unscaledDeltaTime;
    if (counter_ >= cntTime) gameObject->SetActive(false);
}

// ---- DestroyObjectOnTime ----

std::vector<engine::Renderer*> DestroyObjectOnTime::renderers() {
    std::vector<engine::Renderer*> out;
    // A renderer reached through two entries is listed twice and so fades twice as fast in Update.
    for (const auto& ref : objMaterial)
        if (auto* o = ref.Resolve(gameObject))
            for (auto* r : o->GetComponentsInChildren<engine::Renderer>(true)) out.push_back(r);
    return out;
}

void DestroyObjectOnTime::Awake() {
    // Destruction is scheduled here rather than counted in Update; a negative or non-finite time
    // becomes zero.
    engine::World::Get().Destroy(gameObject, std::isfinite(time) ? std::max(0.0f, time) : 0.0f);
    if (isFade)
        for (auto* r : renderers()) r->material.color.a = 1.0f;
}

void DestroyObjectOnTime::Update() {
    const float before = age_;
    age_ += engine::Time::deltaTime;
    // Fading waits until 0.25 s of age, whatever time is set to. Alpha then drops by 2 a second,
    // so going from 1 to 0 takes half a second.
    if (!isFade || before < 0.25f) return;
    for (auto* r : renderers()) r->material.color.a = std::max(0.0f, r->material.color.a - 2.0f * engine::Time::deltaTime);
}

// ---- WaterSplash ----

void WaterSplash::renderersOn(const std::vector<engine::ObjectRef>& objs, bool on) {
    for (const auto& ref : objs)
        if (auto* o = ref.Resolve(gameObject))
            for (auto* r : o->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(on);
}

void WaterSplash::Start() {
    // Hidden before the coroutine starts, so the later steps don't show during delay1.
    renderersOn(step2Objs, false);
    renderersOn(step3Objs, false);
    StartCoroutine(Splash(), "Splash");
}

engine::Routine WaterSplash::Splash() {
    co_await engine::WaitForSeconds(delay1);
    renderersOn(step2Objs, true);
    // The delays add up: 0.5 and 0.3 bring step 3 on at about 0.8 s.
    co_await engine::WaitForSeconds(delay2);
    renderersOn(step3Objs, true);
}

// ---- movers and switches ----

void activateWithDelay::Update() {
    if (done_) return;
    counter_ += engine::Time::deltaTime;
    if (counter_ <= delay) return;
    // Set even when the reference resolves to nothing, so there is one attempt and an object
    // switched off later stays off.
    done_ = true;
    if (auto* o = activateThis.Resolve(gameObject)) {
        o->SetActive(true);
        // Reaches direct children; deeper ones keep their own active state.
        for (auto* c : o->transform.children()) c->gameObject->SetActive(true);
    }
}

void moveThis::Update() {
    const float dt = engine::Time::deltaTime;
    transform().Translate(transform().TransformDirection(
        glm::vec3(translationSpeedX, translationSpeedY, translationSpeedZ) * dt));
}

void rotateThis::Update() {
    const float dt = engine::Time::deltaTime;
    transform().Rotate(glm::vec3(rotationSpeedX, rotationSpeedY, rotationSpeedZ) * dt);
}

// Logged from LateUpdate, the message repeats for as long as the component runs, while the two
// Start versions below log it once.
void SplashScript::LateUpdate() { engine::Log::Error("SplashScript is commented out"); }
void ParticleHit::LateUpdate() { engine::Log::Error("ParticleHit is commented out"); }
void ParticleScale::Start() { engine::Log::Error("ParticleScale is commented out"); }
void rampDownParticle::Start() { engine::Log::Error("rampDownParticle is commented out"); }

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::TemplateGenerator, "TemplateGenerator")
REGISTER_COMPONENT_AS(Brindle::Raycast, "Raycast")
REGISTER_COMPONENT_AS(Brindle::RefreshShader, "RefreshShader")
REGISTER_COMPONENT_AS(Brindle::ShaderList, "ShaderList")
REGISTER_COMPONENT_AS(Brindle::UnscaledTimeParticle, "UnscaledTimeParticle")
REGISTER_COMPONENT_AS(Brindle::HideObjectOnTime, "HideObjectOnTime")
REGISTER_COMPONENT_AS(Brindle::DestroyObjectOnTime, "DestroyObjectOnTime")
REGISTER_COMPONENT_AS(Brindle::WaterSplash, "WaterSplash")
REGISTER_COMPONENT_AS(Brindle::activateWithDelay, "activateWithDelay")
REGISTER_COMPONENT_AS(Brindle::moveThis, "moveThis")
REGISTER_COMPONENT_AS(Brindle::rotateThis, "rotateThis")
REGISTER_COMPONENT_AS(Brindle::SplashScript, "SplashScript")
REGISTER_COMPONENT_AS(Brindle::ParticleHit, "ParticleHit")
REGISTER_COMPONENT_AS(Brindle::ParticleScale, "ParticleScale")
REGISTER_COMPONENT_AS(Brindle::rampDownParticle, "rampDownParticle")
REGISTER_COMPONENT_AS(Brindle::ParticleQueue, "ParticleQueue")
REGISTER_COMPONENT_AS(Brindle::scaleThisTimed, "scaleThisTimed")
REGISTER_COMPONENT_AS(Brindle::TFOWExtension, "TFOWExtension")
