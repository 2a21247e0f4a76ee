#pragma once
// The room's side of the Santa: the owner streams his position (one vector)
// and saves it to the cloud every second, one save at a time, as the record
// "santa01"; every other client places him where the stream says. When the
// master client leaves, the new master takes him over, with or without a
// stored record, and walks him on.
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/net/Network.h"
#include "park/BossData.h"

namespace Brindle {

class SantaController;

class SantaSyncScript : public engine::net::NetworkBehaviour {
public:

    int ownerId = 0;
    float cntSaveTime = 0.0f;
    float delaySaveTime = 1.0f;
    bool isSaving = false;
    bool isStartCheckSaving = false;
    // What is saved: "santa01" with his position; the record read on a hand-over.
    BossData bossData;
    FIELDS(delaySaveTime)

    // The live Santa's sync script.
    static SantaSyncScript* Instance();

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    bool ObservesStream() const override { return true; }
    void OnNetworkStream(engine::net::NetworkStream& stream) override;
    void OnMasterClientSwitched(const engine::net::RoomPlayer& master) override;

    // Hands the Santa's view to that player.
    void SetOwner(int actor);
    void StartSaving() { isStartCheckSaving = true; }
    void SaveBossData();
    // A new master: read the record, then take the Santa over.
    void CheckBossDataBeforeSetOwnerId(int actor);
    void LoadBossDataCallback(const std::optional<glm::vec3>& position);
    // The master's first read, answered to the Santa's own start.
    void LoadSantaForStart();
    // This client streams and saves him.
    bool IsMine();

    SantaController* santa();
private:
    void loadRecord(std::function<void(std::optional<glm::vec3>)> done);
    std::weak_ptr<engine::Component> santa_;
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
