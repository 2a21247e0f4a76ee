/*
 * Binds the name "Back" to a method that updates the profile's scene records, saves them and
 * leaves the lobby.
 */
#include "park/ParkLobbyPlaceholder.h"

#include "data/DataManager.h"
#include "engine/core/ComponentRegistry.h"
#include "park/ParkSceneDataManager.h"
#include "shell/ScreenController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkLobbyPlaceholder)

void ParkLobbyPlaceholder::Awake() { RegisterMethod("Back", [this] { Back(); }); }

void ParkLobbyPlaceholder::Back() {
    if (ProfileSlot* s = DataManager::Slot()) {
        // LastScene must copy CameForm before the next line overwrites it.
        s->LastScene = s->CameForm;
        s->CameForm = ParkSceneDataManager::parkLobbyScene;
        DataManager::SaveProfile();
    }
    ScreenController::LoadScene(kReturnScene);
}

}  // namespace Brindle
