#pragma once
// The client of the game server's mini-game functions: the server clock, a
// player's running record of a mini-game type ("mushroom", "mine1", "mine2")
// and the time the player last left the ore mine's rare-ore spots. Idle
// mini-games measure their time only on the server, so the device clock
// cannot speed them up.
//
// A scene component: the first copy that starts is `instance`, a later copy
// switches itself off; it is not kept across loads, so each scene using the
// client holds one. Every operation starts one routine on `instance` and
// returns at once; its callback runs on the main loop when the answers came,
// in the order the answers arrive. Each check, create and status change calls
// back exactly once: a transport error, a status other than 2xx or an answer
// that cannot be read is a failure, told apart from "no record". Nothing is
// sent without a player id (the caller gets the failure).
//
// Requests (through FireRestCloud::GetWebRequest, the cloud functions at the
// setting "cloudFunctionsUrl", each with the player's ID token as a bearer):
//   clock         GET  /timestamp                          -> {"timestamp": s}
//   check         GET  /minigameread?uid=U&type=T          -> record {"createdAt": ms} or null
//   create        POST /minigamecreate {"uid": U, "type": T}
//   status        PUT  /minigameupdate?uid=U&type=T {"status": "Y"|"I"}
//   rare-ore time GET  /getminigameore?uid=U               -> {"exitedTime": ms} or null
//   exit time     PUT  /updateexitedtimeore?uid=U {"uid": "uid=U"} (the server keeps the time)
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/Http.h"

namespace Brindle {

class MiniGameAPI : public engine::Behaviour {
public:
    enum class Outcome { Found, None, Done, Minutes, Failed };
    // What a call answers: a check Found (with `seconds` elapsed on the
    // server since the record was made) or None, a create or status change
    // Done, a rare-ore check Minutes (whole minutes since the last exit), or
    // Failed for any of them.
    struct Reply {
        Outcome outcome = Outcome::Failed;
        int64_t seconds = 0;
        int64_t minutes = 0;
        bool found() const { return outcome == Outcome::Found; }
        bool failed() const { return outcome == Outcome::Failed; }
    };
    using CheckHandler = std::function<void(const Reply&)>;
    using SimpleHandler = std::function<void(const Reply&)>;
    using CheckOfflineHandler = std::function<void(const Reply&)>;

    static MiniGameAPI* instance;
    std::string requestId;

    void Awake() override;
    void OnDestroy() override;

    static void CheckMushroom(CheckHandler callback);
    static void CheckMine(CheckHandler callback, int slot);
    static void StoreMushroom(SimpleHandler callback);
    static void StartMining(SimpleHandler callback, int slot);
    static void GetMushroom(SimpleHandler callback);
    static void DiscardMushroom(SimpleHandler callback);
    static void StopMining(SimpleHandler callback, int slot);
    static void CheckRareOre(CheckOfflineHandler callback);
    static void UpdateExitTime();

    // The routines, on this copy.
    engine::Routine Check(std::string type, CheckHandler callback);
    engine::Routine Create(std::string type, SimpleHandler callback);
    engine::Routine SetStatus(std::string type, std::string status, SimpleHandler callback);
    engine::Routine CheckOfflineTime(CheckOfflineHandler callback);
    engine::Routine UpdateOffLineTime();

    // Requests sent and not yet answered, over every copy (the harness waits on it).
    static int InFlight();

    // A record time in milliseconds ("createdAt", "exitedTime": a number or a
    // numeric text) as whole seconds, truncated; nothing when unreadable.
    static std::optional<int64_t> MillisToSeconds(const engine::Json& value);
    // The server clock's seconds of a "/timestamp" answer (ServerClock::Seconds); nothing when unreadable.
    static std::optional<int64_t> ServerSeconds(const engine::net::HttpResponse& answer);

private:
    static bool start(engine::Routine routine);
    static engine::Task<engine::net::HttpResponse> send(const std::string& path, const std::string& method,
                                                        std::optional<std::string> query,
                                                        std::optional<std::string> body);
};

}  // namespace Brindle
