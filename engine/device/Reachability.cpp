/*
 * Answers from an optional override when one is set, and otherwise walks the machine's network
 * interfaces afresh on each call, without sending any traffic.
 */
#include "engine/device/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>

#include "engine/core/ClassState.h"

namespace engine {

namespace {
std::optional<bool> fixedAnswer;
const ClassState resetReachability("Reachability", [] { fixedAnswer.reset(); });
}  // namespace

bool Reachability::MachineReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // An interface may be listed without an address, so this test must precede the family
        // read.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    // The list belongs to this function; the loop ends through its condition, so every walk
    // reaches this release.
    freeifaddrs(list);
    return found;
}

bool Reachability::IsReachable() { return fixedAnswer ? *fixedAnswer : MachineReachable(); }
void Reachability::Set(bool reachable) { fixedAnswer = reachable; }
void Reachability::Release() { fixedAnswer.reset(); }
bool Reachability::IsSet() { return fixedAnswer.has_value(); }

}  // namespace engine
