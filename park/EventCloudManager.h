#pragma once
// Whether a server-side event is on: the cloud function "/getevent?id=ID"
// answers, and only the exact reply "true" turns it on (a failed request, an
// empty reply, "True" or "true " all count as off).
//
// The manager's object "EventCloudManager" is made on first use under the
// NetworkController's object, so it goes when the player leaves the park.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Brindle {

class EventCloudManager : public engine::Behaviour {
public:
    FIELDS()
    std::string eventClass = "Event";

    static EventCloudManager* Instance();

    // Asks for the event and calls back with whether it is on (on the main loop).
    void LoadEventData(const std::string& eventId, std::function<void(bool)> callback);
    // The answer's rule.
    static bool IsOn(bool requestOk, const std::string& reply) { return requestOk && reply == "true"; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine load(std::string eventId, std::function<void(bool)> callback);
    static inline std::weak_ptr<engine::Component> instance_;
};

}  // namespace Brindle
