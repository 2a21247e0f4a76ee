/*
 * Gives the game static entry points for cloud, social, analytics, push, ads and purchases, which
 * forward to agents installed by Init. A method that returns a Task does so even without an agent:
 * the task is already finished and holds a failure, so callers can await it unconditionally.
 * Social sends users, scores, gifts and leaderboards through Cloud, supplying the user's details
 * from Info and storing returned lists there. Local notifications go through a replaceable
 * scheduler instead of the push agent. Two ClassState objects restore the shared statics at a
 * world reset.
 */
#include <chrono>

#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/io/PlayerPrefs.h"
#include "online/Ad.h"
#include "online/Analytic.h"
#include "online/Cloud.h"
#include "online/IAP.h"
#include "online/Push.h"
#include "online/Social.h"

namespace Brindle {

using engine::Log;
using engine::Task;

namespace {
// A facade without its agent answers "not available" rather than failing on
// nothing: start-up may not have run (a test, a scene opened directly).
const char* const kNoAgent = "not available: no agent installed";

// The warning names the facade and the call, because the bare false that the caller gets cannot be
// told from an agent's own refusal.
Task<bool> noAgent(const char* facade, const char* call) {
    Log::Warning(std::string(facade) + "." + call + ": " + kNoAgent);
    return ReadyTask(false);
}
Task<AgentResponse> noAgentResponse(const char* facade, const char* call) {
    Log::Warning(std::string(facade) + "." + call + ": " + kNoAgent);
    return ReadyTask(AgentResponse(false, std::string(kNoAgent)));
}
}  // namespace

// ---------------- Cloud ----------------

std::shared_ptr<ICloud> Cloud::agent;

// Installing null takes the agent out again, and calls fall back to the "not available" answers.
void Cloud::Init(std::shared_ptr<ICloud> cloudAgent) { agent = std::move(cloudAgent); }

std::string Cloud::UserId() { return agent ? agent->UserId() : std::string(); }

// Gives null without a warning when there is no agent, so callers test the pointer, as
// CustomManager::LoadOtherProfile does.
std::shared_ptr<DatabaseReference> Cloud::Db() { return agent ? agent->Db() : nullptr; }

Task<bool> Cloud::LoadProfile() { return agent ? agent->LoadProfile() : noAgent("Cloud", "LoadProfile"); }

Task<bool> Cloud::SaveProfile() { return agent ? agent->SaveProfile() : noAgent("Cloud", "SaveProfile"); }

Task<AgentResponse> Cloud::SubmitUser(const std::string& uid, const std::string& network,
                                      const std::string& first_name, const std::string& last_name,
                                      const std::string& real_name, const std::string& email,
                                      const std::string& address, const std::string& tel,
                                      const std::string& country) {
    if (!agent) return noAgentResponse("Cloud", "SubmitUser");
    ServiceData data = ServiceData::object();
    data["uid"] = uid;
    data["network"] = network;
    data["first_name"] = first_name;
    data["last_name"] = last_name;
    data["real_name"] = real_name;
    data["email"] = email;
    data["address"] = address;
    data["tel"] = tel;
    data["country"] = country;
    // The member is present even while no push id is known; it is then null instead of being left
    // out.
    data["push_id"] = Push::playerID ? ServiceData(*Push::playerID) : ServiceData(nullptr);
    return agent->SubmitUser(data);
}

Task<AgentResponse> Cloud::SubmitScore(const std::string& uid, const std::string& network,
                                       const std::string& first_name, const std::string& last_name, int32_t score) {
    if (!agent) return noAgentResponse("Cloud", "SubmitScore");
    ServiceData data = ServiceData::object();
    // The score travels as text: 1500 becomes "1500".
    data["score"] = std::to_string(score);
    data["uid"] = uid;
    data["network"] = network;
    data["first_name"] = first_name;
    data["last_name"] = last_name;
    return agent->SubmitScore(data);
}

Task<AgentResponse> Cloud::GetTopFriends(const std::string& network, int limit) {
    return agent ? agent->GetTopFriends(network, limit) : noAgentResponse("Cloud", "GetTopFriends");
}

Task<AgentResponse> Cloud::GetTopPlayers(const std::string& network, int limit) {
    return agent ? agent->GetTopPlayers(network, limit) : noAgentResponse("Cloud", "GetTopPlayers");
}

Task<bool> Cloud::GetGift() { return agent ? agent->GetGift() : noAgent("Cloud", "GetGift"); }

Task<AgentResponse> Cloud::SendGift(const std::string& receiverId, const std::string& network,
                                    const std::string& payload) {
    return agent ? agent->SendGift(receiverId, network, payload) : noAgentResponse("Cloud", "SendGift");
}

Task<bool> Cloud::AcceptGift(const std::string& requestId) {
    // Accepting and ignoring share the agent's UpdateGift; the flag alone tells them apart, true
    // here and false in IgnoreGift.
    return agent ? agent->UpdateGift(true, requestId) : noAgent("Cloud", "AcceptGift");
}

Task<bool> Cloud::IgnoreGift(const std::string& requestId) {
    return agent ? agent->UpdateGift(false, requestId) : noAgent("Cloud", "IgnoreGift");
}

// ---------------- Social ----------------

std::shared_ptr<ISocial> Social::agent;
Social::SocialInfo Social::Info;

void Social::Init(std::shared_ptr<ISocial> socialAgent) {
    // Info describes the user of the previous agent, so it is emptied with the change; otherwise
    // that user's id and friend lists would be used with the new network. Whatever an agent writes
    // to Info must therefore come after Init, or it is lost here.
    Info = SocialInfo();
    agent = std::move(socialAgent);
}

Task<bool> Social::Login(const std::optional<std::string>& username, const std::optional<std::string>& password) {
    return agent ? agent->Login(username, password) : noAgent("Social", "Login");
}

Task<bool> Social::Logout() { return agent ? agent->Logout() : noAgent("Social", "Logout"); }

Task<bool> Social::Invite() { return agent ? agent->Invite() : noAgent("Social", "Invite"); }

Task<ShareResult> Social::FeedShare(const FeedPost& post) {
    if (agent) return agent->FeedShare(post);
    Log::Warning(std::string("Social.FeedShare: ") + kNoAgent);
    return ReadyTask(ShareResult{kNoAgent, ""});
}

Task<bool> Social::PostRecommend() { return agent ? agent->PostRecommend() : noAgent("Social", "PostRecommend"); }

Task<bool> Social::PostAchivement(const std::string& id) {
    return agent ? agent->PostAchievement(id) : noAgent("Social", "PostAchivement");
}

Task<bool> Social::PostScore(int32_t score) { return agent ? agent->PostScore(score) : noAgent("Social", "PostScore"); }

Task<AgentResponse> Social::SubmitUser() {
    // The empty texts fill real_name, then address, tel and country, which Info does not supply
    // here. Every parameter is a string, so the compiler cannot notice two that are swapped.
    return Cloud::SubmitUser(Info.userId, Info.network, Info.firstName, Info.lastName, "", Info.email, "", "", "");
}

Task<AgentResponse> Social::SubmitScore(int32_t score) {
    return Cloud::SubmitScore(Info.userId, Info.network, Info.firstName, Info.lastName, score);
}

Task<bool> Social::GetGift() { return Cloud::GetGift(); }

Task<AgentResponse> Social::SendGift(const std::string& receiverId, const std::string& payload) {
    return Cloud::SendGift(receiverId, Info.network, payload);
}

Task<bool> Social::AcceptGift(const std::string& requestId) { return Cloud::AcceptGift(requestId); }

Task<bool> Social::IgnoreGift(const std::string& requestId) { return Cloud::IgnoreGift(requestId); }

namespace {
bool storeList(const AgentResponse& r, std::vector<UserInfo>& into) {
    // The pointer form of any_cast gives null for another type instead of throwing, so a payload
    // that is not exactly a vector of UserInfo, such as an error text, leaves the earlier list in
    // place. The returned flag is the agent's verdict, not whether a list was found.
    if (const auto* list = std::any_cast<std::vector<UserInfo>>(&r.payload)) into = *list;
    return r.succeeded;
}
}  // namespace

Task<bool> Social::GetTopPlayers(int limit) {
    // The network is read now, but Info.topPlayers is looked up when the answer arrives: Info is
    // static, so the callback needs no capture.
    return ThenTask<bool>(Cloud::GetTopPlayers(Info.network, limit),
                          [](const AgentResponse& r) { return storeList(r, Info.topPlayers); });
}

Task<bool> Social::GetTopFriends(int limit) {
    return ThenTask<bool>(Cloud::GetTopFriends(Info.network, limit),
                          [](const AgentResponse& r) { return storeList(r, Info.topFriends); });
}

void Social::GetProfilePicture(const std::string& userId, PictureSlot picture) {
    if (agent) agent->GetProfilePicture(userId, std::move(picture));
    else Log::Warning(std::string("Social.GetProfilePicture: ") + kNoAgent);
}

// ---------------- Analytic ----------------

std::vector<std::shared_ptr<IAnalytic>> Analytic::agents;

void Analytic::Init(std::vector<std::shared_ptr<IAnalytic>> analyticsAgents) { agents = std::move(analyticsAgents); }

// Each installed agent gets the event, unlike an ad, which goes to one agent. Null entries are
// skipped, and with no agents the event is dropped without a warning.
void Analytic::LogEvent(const std::string& name, const ServiceData& dimensions) {
    for (const auto& a : agents)
        if (a) a->LogEvent(name, dimensions);
}

// ---------------- Push ----------------

std::optional<std::string> Push::playerID;
std::shared_ptr<IPush> Push::agent;

namespace {
// Being local to a function, the pointer is built at first use, so it does not depend on the order
// in which static objects of different files are initialised. It is returned by reference so that
// SetScheduler can replace it.
std::shared_ptr<NotificationScheduler>& scheduler() {
    static std::shared_ptr<NotificationScheduler> s = std::make_shared<PendingNotifications>();
    return s;
}
}  // namespace

int PendingNotifications::Schedule(const LocalNotification& n) {
    LocalNotification copy = n;
    // An id set by the caller is overwritten. Cancelling does not give a number back, so an old id
    // cannot hit a later notification of this scheduler.
    copy.id = nextId_++;
    pending.push_back(copy);
    return copy.id;
}

void PendingNotifications::Cancel(int id) {
    std::erase_if(pending, [id](const LocalNotification& n) { return n.id == id; });
}

void PendingNotifications::CancelAll() { pending.clear(); }

void Push::Init(std::shared_ptr<IPush> pushAgent) { agent = std::move(pushAgent); }

NotificationScheduler& Push::Scheduler() { return *scheduler(); }

void Push::SetScheduler(std::shared_ptr<NotificationScheduler> s) {
    // Null brings in a fresh in-memory scheduler, which lets Scheduler() dereference without a
    // test. Pending notifications are not carried over, and a reference obtained earlier from
    // Scheduler() may no longer be valid.
    scheduler() = s ? std::move(s) : std::make_shared<PendingNotifications>();
}

void Push::ScheduleLocalNotification(const std::string& type, const std::string& title, const std::string& message,
                                     int delay) {
    // Keeps one notification per type. This has to come before the new id is stored, because that
    // overwrites the old id, the only handle for cancelling the earlier notification.
    CancelLocalNotification(type);
    LocalNotification n;
    n.title = title;
    n.message = message;
    n.delaySeconds = delay;
    // The delay is kept both relative and as a wall-clock time in seconds since the epoch: at 1000
    // with a delay of 60, fireAt is 1060.
    n.fireAt = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                   .count() +
               delay;
    int id = Scheduler().Schedule(n);
    // Cancelling by type finds the notification through this entry, so both methods must build the
    // key alike.
    engine::PlayerPrefs::SetInt("notif_" + type, id);
}

void Push::CancelLocalNotification(const std::string& type) {
    // A type never scheduled has no id kept: there is nothing of it to cancel.
    const std::string key = "notif_" + type;
    if (!engine::PlayerPrefs::HasKey(key)) return;
    // The key stays after a cancel, so its presence means the type was scheduled at some time, not
    // that a notification is pending.
    Scheduler().Cancel(engine::PlayerPrefs::GetInt(key, 0));
}

void Push::CancelAllLocalNotifications() { Scheduler().CancelAll(); }

// ---------------- Ad ----------------

std::vector<std::shared_ptr<IAd>> Ad::agents;

void Ad::Init(std::vector<std::shared_ptr<IAd>> adAgents) { agents = std::move(adAgents); }

bool Ad::Ready() {
    for (const auto& a : agents)
        if (a && a->IsReady()) return true;
    return false;
}

// The order of the list is the priority: the first ready agent shows its ad and the rest are not
// asked. Readiness is tested afresh, so an earlier true from Ready() does not guarantee an ad;
// with none ready the answer is false.
Task<bool> Ad::Show() {
    for (const auto& a : agents)
        if (a && a->IsReady()) return a->Show();
    return ReadyTask(false);
}

Task<bool> Ad::Show(int index) {
    // A null entry is refused like an index out of range. Readiness is not tested here, so an
    // agent that is not ready decides the outcome itself.
    if (index < 0 || static_cast<size_t>(index) >= agents.size() || !agents[index]) {
        Log::Warning("Ad.Show: no ad agent at index " + std::to_string(index));
        return ReadyTask(false);
    }
    return agents[index]->Show();
}

// ---------------- IAP ----------------

std::shared_ptr<IIAP> IAP::agent;

// A world reset leaves every facade without its agent (the boot installs them
// again) and the device's notifications with the in-memory scheduler.
static const engine::ClassState resetAgents("online facades", Cloud::agent, Social::agent, Social::Info,
                                            Analytic::agents, Push::playerID, Push::agent, Ad::agents, IAP::agent);
// The scheduler pointer lives inside a function and cannot be listed with the members above, so
// its reset goes through SetScheduler, where null means a new in-memory one.
static const engine::ClassState resetScheduler("Push.Scheduler", [] { Push::SetScheduler(nullptr); });

void IAP::Init(std::shared_ptr<IIAP> storeAgent) { agent = std::move(storeAgent); }

Task<AgentResponse> IAP::Purchase(const std::string& productId) {
    return agent ? agent->Purchase(productId) : noAgentResponse("IAP", "Purchase");
}

void IAP::Restore() {
    // Nothing is returned, so without an agent the warning is the only sign that no restore was
    // started.
    if (agent) agent->Restore();
    else Log::Warning(std::string("IAP.Restore: ") + kNoAgent);
}

}  // namespace Brindle
