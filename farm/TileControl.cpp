/*
 * Holds three scene behaviours: the look of a field tile, the destroy effect of an object and the
 * dog's walk. For tiles, the setters choose grey level, sprite and visibility, and mostly pass
 * them through show to the renderer. Watering goes the other way round: a trigger first changes
 * the tile's saved record, and only then the look.
 */
#include "farm/TileControl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"

namespace Brindle {

void TileControl::Awake() {
    mesh = GetComponent<engine::Renderer>();
    // Each tile gets its own material so one tile's look never changes another's.
    mat = engine::Material{};
    mat.color = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    if (mesh) mesh->material = mat;
}

// Records the look even without a renderer, so Look and IsDug still answer. A null texture leaves
// the material's previous one in place, but shown_ becomes null and IsDug turns false.
void TileControl::show(float grey, const engine::SpritePtr& texture, bool on, const char* look) {
    look_ = look;
    mat.color = glm::vec4(grey, grey, grey, 1.0f);
    if (texture) mat.mainTexture = texture;
    shown_ = texture;
    if (!mesh) return;
    mesh->material = mat;
    // A sprite renderer tints its sprite with the material colour.
    if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(mesh)) sprite->sprite = mat.mainTexture;
    mesh->SetEnabled(on);
}

void TileControl::SetDugTile() { show(0.5f, dugTile, true, "Dug"); }
void TileControl::SetWetTile() { show(0.5f, wetTile, true, "Wet"); }
// The parity of x + y makes a chequerboard: tile (2, 3) gets 0.85, tile (2, 4) gets 0.7. The
// renderer is switched off here, unlike for an untilled plot, though both report "Normal".
void TileControl::SetNormalTile() { show((x + y) % 2 != 0 ? 0.85f : 0.7f, normalTile, false, "Normal"); }
void TileControl::SetUntilledTile() {
    if (!untilledTile) untilledTile = engine::Sprites::Get("Tile_Untilled");
    show((x + y) % 2 != 0 ? 1.0f : 0.88f, untilledTile, true, "Normal");
}
void TileControl::SetBlankTile() {
    look_ = "Blank";
    mat.color = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    shown_ = nullptr;
    if (mesh) {
        mesh->material = mat;
        mesh->SetEnabled(false);
    }
}

// The null test keeps an unset dugTile or wetTile from matching a tile that shows nothing.
bool TileControl::IsDug() const { return shown_ && (shown_ == dugTile || shown_ == wetTile); }

void TileControl::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("WateringArea")) return;
    // Column and row form the record's index, (3, 4) giving 34; y must stay within 0 to 9 or two
    // tiles would share an index.
    const int index = x * 10 + y;
    // A tile that is already wet fails the "Dug" test, so touching it again changes nothing.
    auto waterable = [](const std::string& status, const std::string& objectName, int havestable) {
        return status == "Dug" && objectName != "PlantDead" && havestable == 0;
    };
    if (type == static_cast<int>(TileType::Farm)) {
        FarmTile* t = DataManager::farm ? DataManager::farm->Tile(index) : nullptr;
        if (!t || !waterable(t->status, t->objectName, t->havestable)) return;
        t->status = "Wet";
    } else if (type == static_cast<int>(TileType::Grain)) {
        GrainTile* t = DataManager::grainFarmProfile ? DataManager::grainFarmProfile->Tile(index) : nullptr;
        if (!t || !waterable(t->status, t->objectName, t->havestable)) return;
        t->status = "Wet";
    } else {
        return;
    }
    SetWetTile();
}

void ObjectControl::Start() { objTrans = &transform(); }

void ObjectControl::CreateEffect() {
    if (destroyFX.empty()) return;
    // objTrans is null until Start has run; the object's own transform serves until then.
    engine::Transform& t = objTrans ? *objTrans : transform();
    // The effect plays once and goes.
    if (auto* fx = engine::Instantiate(destroyFX, t.position(), t.rotation())) engine::World::Get().Destroy(fx, 1.0f);
}

// Each time the dog is switched on it begins again from this fixed spot, heading for the first
// waypoint.
void DogWalking::OnEnable() {
    index = 0;
    transform().setPosition(glm::vec3(-23.0f, 0.0f, -23.0f));
}

void DogWalking::Update() {
    const float dt = engine::Time::deltaTime;
    if (index >= 0 && index < static_cast<int>(waypoint.size())) {
        if (auto* point = waypoint[index].Resolve(gameObject)) {
            glm::vec3 to = point->transform.position() - transform().position();
            to.y = 0.0f;
            // Directly over the waypoint there is no direction to turn to, so the dog keeps its
            // heading.
            if (glm::length(to) > 1e-4f) {
                const float yaw = glm::degrees(std::atan2(to.x, to.z));
                const glm::quat facing = engine::Transform::EulerToQuat(glm::vec3(0.0f, yaw, 0.0f));
                // Turns by a share of the remaining angle: a frame of 0.02 s covers a tenth of it.
                // The cap at 1 stops a frame longer than 0.2 s from overshooting.
                transform().setRotation(glm::slerp(transform().rotation(), facing, std::min(1.0f, 5.0f * dt)));
            }
            if (glm::length(to) < 0.1f) ++index;
        } else {
            // A waypoint that cannot be resolved is skipped, so the loop does not stall on it.
            ++index;
        }
        if (index >= static_cast<int>(waypoint.size())) index = 0;
    }
    transform().Translate(transform().forward() * speed * dt);
}

}  // namespace Brindle

REGISTER_COMPONENT_AS(Brindle::TileControl, "TileControl")
REGISTER_COMPONENT_AS(Brindle::ObjectControl, "ObjectControl")
REGISTER_COMPONENT_AS(Brindle::DogWalking, "DogWalking")
