/*
 * Start runs SetPosition, which chooses between two sources. If all six saved pose values are
 * zero, the pose comes from the scene named in CameForm, through a fixed pose or the object name
 * that SpawnObjectFor returns. Any other saved pose is used once and then cleared in the profile
 * slot.
 */
#include "player/PlayerStartScenePosition.h"

#include "data/DataManager.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMesh.h"

namespace Brindle {

REGISTER_COMPONENT(PlayerStartScenePosition)

std::string PlayerStartScenePosition::SpawnObjectFor(const std::string& from) {
    if (from == "FarmScene") return "WarpPoint(Farm)";
    if (from == "VillageScene") return "WarpPoint(Village)";
    if (from == "VillageScene2") return "WarpPoint(Village2)";
    if (from == "ForestScene") return "WarpPoint(Forest)";
    if (from == "ForestScene2") return "WarpPoint(Forest2)";
    if (from == "AnimalScene") return "WarpPoint(Animal)";
    if (from == "ParkLobbyScene" || from == "ParkScene" || from == "PrepareToDownloadParkScene")
        return "WarpPoint(Park)";
    if (from == "MiniGameOre") return "Point_MiniGameOre";
    if (from == "MiniGameMushroom") return "Point_MiniGameMushRoom";
    return "";
}

void PlayerStartScenePosition::SetPosition() {
    ProfileSlot* saved = DataManager::Slot();
    if (!saved) return;
    auto& s = *saved;
    engine::Transform& t = transform();
    auto place = [&](glm::vec3 position, glm::vec3 euler) {
        t.setPosition(position);
        t.setEulerAngles(euler);
        // An agent already on the mesh follows at once.
        if (auto* a = gameObject->GetComponent<engine::NavMeshAgent>(); a && a->isActiveAndEnabled()) a->Warp(position);
    };
    // Six exact zeros mark a slot without a saved pose. One nonzero value is enough for the saved
    // route, for example RotationY = 90 alone.
    if (s.PositionX == 0 && s.PositionY == 0 && s.PositionZ == 0 && s.RotationX == 0 && s.RotationY == 0 &&
        s.RotationZ == 0) {
        const std::string& from = s.CameForm;
        if (from == "MiniGameDerekRun") {
            place({36.0f, 3.0f, 18.0f}, {0.0f, 205.0f, 0.0f});
        } else if (from == "EndOfDay") {
            place({5.172732f, 1.703651f, 1.601581f}, {0.0f, 180.0f, 0.0f});
        } else if (std::string name = SpawnObjectFor(from); !name.empty()) {
            auto* spawn = engine::GameObject::Find(name);
            if (!spawn) {
                // A scene fault, not a reason to lose the farmer: he stays where the scene put him.
                engine::Log::Warning("PlayerStartScenePosition: no spawn object '" + name + "' for " + from);
                return;
            }
            glm::vec3 p = spawn->transform.position();
            // Only x and z come from the spawn object, the height is fixed: one at (10, 0.5, -4)
            // puts him at (10, 3, -4).
            place({p.x, 3.0f, p.z}, spawn->transform.eulerAngles());
        }
        return;
    }
    // Lifted by 3 above the saved height, so a saved y of 1.2 becomes 4.2.
    place({s.PositionX, s.PositionY + 3.0f, s.PositionZ}, {s.RotationX, s.RotationY, s.RotationZ});
    // Zeroing uses the pose up. Left in the slot, it would win over CameForm at the next start
    // too.
    s.PositionX = s.PositionY = s.PositionZ = 0.0f;
    s.RotationX = s.RotationY = s.RotationZ = 0.0f;
}

}  // namespace Brindle
