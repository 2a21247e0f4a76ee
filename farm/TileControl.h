#pragma once
// The look of one ground tile of the crop or grain field, and the receiver of
// the watering can's area. Looks are views only: the records are the truth.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ObjectRef.h"

namespace engine { class Collider; }

namespace Brindle {

class TileControl : public engine::Behaviour {
public:
    enum class TileType { Farm = 0, Grain = 1 };
    int type = 0;  // TileType
    int x = 0;
    int y = 0;
    engine::SpritePtr normalTile, dugTile, wetTile;
    // An untilled plot of an open block: outlined, so the field to work shows on bare ground.
    engine::SpritePtr untilledTile;
    FIELDS(type, x, y, normalTile, dugTile, wetTile, untilledTile)

    engine::Renderer* mesh = nullptr;
    engine::Material mat;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void SetDugTile();
    void SetWetTile();
    void SetNormalTile();
    // A field plot not yet tilled: the look "Normal", drawn with its outline.
    void SetUntilledTile();
    void SetBlankTile();
    bool IsDug() const;
    // The look last set ("Normal", "Dug", "Wet" or "Blank"); nullptr before any.
    const char* Look() const { return look_; }

private:
    void show(float grey, const engine::SpritePtr& texture, bool on, const char* look);
    engine::SpritePtr shown_;
    const char* look_ = nullptr;
};

// A model that can be destroyed (weed, stone, log, crop): places its effect.
class ObjectControl : public engine::Behaviour {
public:
    std::string destroyFX;  // the effect template
    FIELDS(destroyFX)

    engine::Transform* objTrans = nullptr;
    void Start() override;
    void CreateEffect();
};

// The farm dog walking its loop of waypoints.
class DogWalking : public engine::Behaviour {
public:
    float speed = 3.0f;
    std::vector<engine::ObjectRef> waypoint;
    int index = 0;
    FIELDS(speed, waypoint, index)

    void OnEnable() override;
    void Update() override;
};

}  // namespace Brindle
