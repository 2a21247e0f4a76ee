#pragma once
// Makes the name tags that float over the park's avatars (PlayerNameFollow),
// under the overlay canvas.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class PlayerNameFollow;

class ShowNameUIController : public engine::Behaviour {
public:
    std::string playerNamePF = "Template/Park/PlayerName";
    FIELDS(playerNamePF)
    bool isShowName = true;

    static ShowNameUIController* Instance();
    bool IsShowName() const { return isShowName; }
    void ShowName() { isShowName = true; }
    void HideName() { isShowName = false; }

    void Awake() override;
    void OnDestroy() override;
    PlayerNameFollow* ActivePlayerName(const std::string& name, engine::GameObject* target, engine::GameObject* rootTarget);

private:
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
