#pragma once
// The older back end's leaderboard, spoken to with form posts: the scores of a
// list of players, and one player's score submitted. Registered as a scene
// component; start-up wires it nowhere and no scene holds it.
//
// Wire: "<webURL>/getscore" with "limit" and one "fbid[]" per player (none:
// every player) answers {"data": [{"fbid", "name", "score"}]};
// "<webURL>/submitscore" takes "fbid", "name" and "score". Both carry the cloud
// user's ID token as "Authorization: Bearer" once signed in.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

class Leaderboard : public engine::Behaviour {
public:
    static constexpr const char* kUrlSetting = "services.leaderboard.webURL";
    using VoidFunction = std::function<void()>;

    void Awake() override;
    // Fills ids, names and scores, then calls back once (with the lists empty
    // when the request or its answer failed).
    engine::Routine GetScores(int limit, std::optional<std::vector<std::string>> friends, VoidFunction callback);
    engine::Routine SubmitScore(std::string fbid, std::string name, int score);

    std::vector<std::string> ids;
    std::vector<std::string> scores;
    std::vector<std::string> names;
    std::string webURL;  // the setting when the scene gives none
    FIELDS(webURL)
};
