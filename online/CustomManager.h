#pragma once
// Reading another cloud save without applying it: the player record of a
// cloud user's save, handed back beside the local records, which stay as they
// are. The day-end check compares it with the local save before uploading.
#include <memory>
#include <string>

#include "data/records/PlayerProfile.h"
#include "engine/core/Routine.h"

namespace Brindle {

struct OtherProfileResult {
    int index = 0;                          // the caller's number, handed back
    std::string cloudId;                    // the cloud user asked for
    std::shared_ptr<PlayerProfile> player;  // null when that user has no cloud save
    // False when nothing was read: no cloud id given, or the read failed (no
    // answer, no database, an id that is not a database key, an unreadable
    // player record).
    bool success = false;
};

class CustomManager {
public:
    // Reads the node "Save/<cloudId>" once; with children, the player record
    // from its member "PlayerProfile".
    static engine::Task<OtherProfileResult> LoadOtherProfile(const std::string& cloudId, int index);
};

}  // namespace Brindle
