#pragma once
// Whether the device can reach a network. Asked of the machine (an interface
// other than the loopback that is up, running and has an address); a test or
// a harness script may put it on or off instead until it is released.
namespace engine {

class Reachability {
public:
    // True when the device reports a network it could reach.
    static bool IsReachable();
    // From now on IsReachable answers this, whatever the machine says.
    static void Set(bool reachable);
    // Back to asking the machine.
    static void Release();
    static bool IsSet();
    // What the machine says, ignoring a set answer.
    static bool MachineReachable();
};

}  // namespace engine
