#pragma once
// The floating bonus label of the mini-games: "+" and an amount (with the
// coin animation of the scene object "Coin"), or a picture of a find, that
// rises 50 units, fades out and switches itself off. A copy of the scene's
// template is made for each bonus.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class SpriteAnimator;

class ShowBonus : public engine::Behaviour {
public:
    engine::ObjectRef label;  // its text
    engine::ObjectRef image;  // its picture
    int amount = 0;
    FIELDS(label, image, amount)

    // The text or picture name of the last bonus shown in this run (the harness reads it).
    static std::string lastShown;

    void OnEnable() override;
    void Show(int amount);
    void ShowImage(const engine::SpritePtr& picture);
    // A copy of the template under the anchor, showing the amount or picture.
    static ShowBonus* Spawn(engine::GameObject* bonusTemplate, engine::GameObject* anchor);

private:
    void begin();
    engine::Routine Float();
    SpriteAnimator* coin_ = nullptr;
    bool coinLooked_ = false;
    bool showing_ = false;
};

}  // namespace Brindle
