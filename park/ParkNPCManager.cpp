#include "park/ParkNPCManager.h"

#include "data/DataManager.h"
#include "data/TextManager.h"

namespace Brindle {

REGISTER_COMPONENT(ParkNPCManager)

const ParkNPCConfig* ParkNPCManager::npcCF() { return DataManager::parkNPCConfig; }

const NPCData* ParkNPCManager::GetDataById(const std::string& id) {
    // Read through the table each time: a reset or reloaded table is seen at once.
    const ParkNPCConfig* cf = npcCF();
    if (!cf) return nullptr;
    for (const auto& row : cf->npc)
        if (row.id == id) return &row;
    return nullptr;
}

std::string NPCDialogManager::GetTextByID(const std::string& id) {
    const ParkBalloonConfig* cf = DataManager::parkBalloonConfig;
    const BalloonData* row = cf ? cf->GetBalloonDataById(id) : nullptr;
    if (!row) return id;
    if (TextManager::currentLang == "EN") return row->en;
    if (TextManager::currentLang == "TH") return row->th;
    return id;
}

}  // namespace Brindle
