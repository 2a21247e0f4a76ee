#pragma once
// The keeper's sign-ups, apart from the broker so that they can be tested
// alone: who may sign up now, and when the waiting sign-ups go to the broker.
//
// Every registration makes the broker's dynamic security plugin rewrite its
// whole file (twice: the client's role and the client), on the broker's one
// thread, so a stream of sign-ups would hold up every player already in.
// Sign-ups therefore wait for the next batch, one every kEvery seconds, which
// bounds what even a client that signs up again and again costs the broker.
#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace park {

// A client cut off for sending more than a game does waits out a cool-down
// before the keeper registers it again: by the address it signed up from and
// by the earlier id a sign-up names (the game's link names it when the broker
// turned its kept credentials away).
class SignUpGate {
public:
    static constexpr double kCoolDownSeconds = 60.0;
    // Addresses that are never cooled down: several players behind one address
    // that is not theirs alone (a proxy, a test rig on loopback).
    void Trust(const std::string& source) { trusted_.insert(source); }
    // The client `id`, signed up from `source` ("" when unknown), was cut off at `now`.
    void CutOff(const std::string& source, const std::string& id, double now);
    // Seconds until a sign-up from `source` naming the earlier id `was` ("" for
    // none) is taken; 0 when it is taken now.
    double Wait(const std::string& source, const std::string& was, double now) const;
    // Forgets the cool-downs that are over.
    void Prune(double now);

private:
    std::map<std::string, double> until_;  // "s:" + address or "i:" + id → end of its cool-down
    std::set<std::string> trusted_;
};

// The sign-ups waiting for the broker, oldest first, and when the next batch is due.
class SignUpBatches {
public:
    static constexpr double kEvery = 0.2;
    static constexpr size_t kMost = 8;
    void Add(std::string ticket) { waiting_.push_back(std::move(ticket)); }
    // The oldest kMost, when a batch is due at `now` (none otherwise); the next is due kEvery later.
    std::vector<std::string> Take(double now);
    // When the next batch is due; negative with nothing waiting.
    double Next() const;
    // A ticket that gave up waiting leaves the queue.
    void Forget(const std::string& ticket);
    size_t Waiting() const { return waiting_.size(); }

private:
    std::deque<std::string> waiting_;
    double last_ = -1e300;
};

}  // namespace park
