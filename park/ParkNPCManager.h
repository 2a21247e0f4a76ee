#pragma once
// The park's villager table (ParkNPCConfig) by id, and the villager types.
#include <map>
#include <string>

#include "data/records/ServiceConfigs.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace Brindle {

class ParkNPCManager : public engine::Behaviour {
public:
    FIELDS()
    static inline const std::string EMPTYSHELL = "empty-shell";
    static inline const std::string WELLROUNDED = "well-rounded";
    static const ParkNPCConfig* npcCF();
    // The row of that id, nullptr when none (the first of equal ids).
    static const NPCData* GetDataById(const std::string& id);
    static bool IsEmptyShell(const NPCData* row) { return row && row->type == EMPTYSHELL; }
    static bool IsWellRounded(const NPCData* row) { return row && row->type == WELLROUNDED; }
};

// The park's balloon texts (ParkBalloonConfig) by id, in the current language.
class NPCDialogManager {
public:
    // "EN" gives the English text, "TH" the Thai; an id without a row, or
    // another language, gives the id itself.
    static std::string GetTextByID(const std::string& id);
};

}  // namespace Brindle
