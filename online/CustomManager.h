#pragma once
// Cross-promotion rewards and reading another cloud save without applying it.
//
// Through the social network it learns in which other apps of the maker the
// player signed in with the same account (its ids for the business, asked
// after each sign-in on the social screen): an id in the second partner app
// upgrades the factory; the partner game's own service says whether the
// wizard is unlocked. Settings: services.partner.appId (the partner game),
// services.partner.secondAppId, services.partner.url (its service, under
// which "/unlockwizard/?uid=" answers).
//
// The player record of a cloud user's save is handed back beside the local
// records, which stay as they are. The day-end check compares it with the
// local save before uploading; the social screen's load dialog describes it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/records/PlayerProfile.h"
#include "engine/core/ClassState.h"
#include "engine/core/Routine.h"
#include "engine/io/JsonFields.h"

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
    // The wizard check's verdict (true: unlock the wizard).
    using WizardUnlockHadle = std::function<void(bool)>;

    // The network's answer about the player's ids in the maker's apps: a list
    // of {"id", "app": {"id"}}; none until the first answer, kept until the next.
    static inline std::optional<engine::Json> allowedApps;

    // Asks the network's graph for "/me/ids_for_business"; a good answer
    // replaces allowedApps, an error leaves it.
    static void GetAllowedApp();
    // The player's id in the app, or none.
    static std::optional<std::string> GetAppScopedId(const std::string& appId);
    // True when the player has an id in the second partner app (false before the answer).
    static bool ShouldUpgradeFactory();
    // Runs the partner game's check and calls back exactly once.
    static void ShouldUnlockWizard(WizardUnlockHadle callback);
    // The check's request: yes only for a JSON object without "code" whose "result" is "yes".
    static engine::Routine CheckBlazewardData(std::string id, WizardUnlockHadle callback);
    // The partner's answer read as the check reads it.
    static bool PartnerSaysYes(const std::string& body);

    // Reads the node "Save/<cloudId>" once; with children, the player record
    // from its member "PlayerProfile".
    static engine::Task<OtherProfileResult> LoadOtherProfile(const std::string& cloudId, int index);

private:
    static inline const engine::ClassState resetState{"CustomManager", allowedApps};
};

}  // namespace Brindle
