#pragma once
// The village scene's check for its Santa: when the scene starts he is sent
// away, the remote configuration is fetched (always from the service) and,
// when the event is on there, the server clock decides whether his cool-down
// is over. Nothing of this is saved; it runs again at each visit.
#include <cstdint>
#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class PlayerController;
class SantaVillage;

class VillageController : public engine::Behaviour {
public:
    enum class Fetch { None, Pending, Ok, Failed };

    engine::ObjectRef santaObject = "/NPC_Santa";
    FIELDS(santaObject)

    static VillageController* Instance() { return _instance; }

    SantaVillage* santa() const;
    // The village farmer; the Santa measures distances from him.
    PlayerController* player() const;
    // Where this visit's check stands (harness, tests).
    Fetch fetchState() const { return fetch_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    void FetchData();
    void FetchComplete();
    // Asks the server clock: below timeStamp, onInactiveCallback(false), else
    // onActiveCallback; without an answer neither (he stays away this visit).
    engine::Routine CheckEventTimeStamp(int64_t timeStamp, std::function<void()> onActiveCallback,
                                        std::function<void(bool)> onInactiveCallback);

private:
    engine::Routine start();
    engine::Routine fetch();

    Fetch fetch_ = Fetch::None;
    static inline VillageController* _instance = nullptr;
};

}  // namespace Brindle
