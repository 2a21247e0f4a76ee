/*
 * Carries one avatar's state between its owner and the copies on other machines. Awake registers
 * the calls, the Send methods go out through call(), and the handlers act through the movement and
 * player controllers on the same object. OnNetworkStream writes the state on the owner's side and
 * reads it on a copy, where Update then moves the transform towards correctPlayerPos. Sibling
 * components are held weakly and looked up again when one is gone.
 */
#include "park/NetworkSyncCharacter.h"

#include "engine/core/Live.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/io/JsonText.h"
#include "engine/nav/NavMesh.h"
#include "park/ParkPlayerController.h"

namespace Brindle {

using engine::net::RpcArgs;
using engine::net::RpcInfo;
using engine::net::RpcTarget;

REGISTER_COMPONENT(NetworkSyncCharacter)

namespace {

// A streamed profile is a JSON object of modest size, or nothing at all.
bool profileText(const std::string& text) {
    if (text.empty()) return true;
    // The size is tested before parsing, so an oversized text costs no parse. Exactly 4096 bytes
    // still pass; valid JSON that is not an object, such as [1], is refused below.
    if (text.size() > NetworkSyncCharacter::kMaxProfileBytes) return false;
    engine::JsonParseOptions options;
    options.maxDepth = 8;
    auto j = engine::ParseJson(text, nullptr, options);
    return j && j->is_object();
}
}  // namespace

NetworkSyncCharacter* NetworkSyncCharacter::Instance() { return engine::Live<NetworkSyncCharacter>(instance_); }

engine::NavMeshAgent* NetworkSyncCharacter::agent() const { return engine::Live<engine::NavMeshAgent>(agent_); }
ParkMovement* NetworkSyncCharacter::movement() const { return engine::Live<ParkMovement>(movement_); }
ParkPlayerController* NetworkSyncCharacter::pCtrl() const { return engine::Live<ParkPlayerController>(pCtrl_); }

// Looks up only the references that are no longer live, so handlers can call it every time, and a
// component added after Start is still found.
void NetworkSyncCharacter::GetNavmeshAgentAndMovement() {
    if (!agent())
        if (auto* a = gameObject->GetComponent<engine::NavMeshAgent>()) agent_ = a->weak_from_this();
    if (!movement())
        if (auto* m = gameObject->GetComponent<ParkMovement>()) movement_ = m->weak_from_this();
    if (!pCtrl())
        if (auto* p = gameObject->GetComponent<ParkPlayerController>()) pCtrl_ = p->weak_from_this();
}

bool NetworkSyncCharacter::mine() {
    engine::net::NetworkView* v = networkView();
    return v && v->IsMine();
}

bool NetworkSyncCharacter::fromOwner(const RpcInfo& info) {
    engine::net::NetworkView* v = networkView();
    // Without a view there is no owner to compare with, so the call is refused.
    return v && info.sender == v->Owner();
}

void NetworkSyncCharacter::Awake() {
    engine::net::NetworkView* v = networkView();
    if (!v) return;
    v->RegisterRpc("ShowEmotion", [this](const RpcArgs& a, const RpcInfo& info) {
        // The count is tested before the first argument is read, and get_if gives null for another
        // type, so a malformed call is dropped without an exception.
        const std::string* id = a.size() == 1 ? std::get_if<std::string>(&a[0]) : nullptr;
        if (id && fromOwner(info)) ShowEmotion(*id);
    });
    v->RegisterRpc("SetEmotionToRun", [this](const RpcArgs&, const RpcInfo& info) {
        if (fromOwner(info)) SetEmotionToRun();
    });
    v->RegisterRpc("SetChangeSitToIdle", [this](const RpcArgs& a, const RpcInfo& info) {
        const glm::vec3* t = a.size() == 1 ? std::get_if<glm::vec3>(&a[0]) : nullptr;
        if (t && fromOwner(info)) SetChangeSitToIdle(*t);
    });
    v->RegisterRpc("ShowHit", [this](const RpcArgs&, const RpcInfo& info) {
        if (fromOwner(info)) ShowHit();
    });
    // Taken from any sender, since another player has to be able to ask for the emote;
    // AnswerCurrentEmotion itself limits the reply to the owner.
    v->RegisterRpc("SendCurrentEmotion", [this](const RpcArgs&, const RpcInfo&) { AnswerCurrentEmotion(); });
}

void NetworkSyncCharacter::Start() {
    // Only the local player's own avatar becomes the instance; the copies of other players never
    // replace it.
    if (mine()) instance_ = weak_from_this();
    GetNavmeshAgentAndMovement();
}

void NetworkSyncCharacter::OnDestroy() {
    if (engine::Live<NetworkSyncCharacter>(instance_) == this) instance_.reset();
}

void NetworkSyncCharacter::call(const std::string& method, RpcTarget target, RpcArgs args) {
    if (engine::net::NetworkView* v = networkView()) v->RPC(method, target, std::move(args));
}

void NetworkSyncCharacter::SendEmotion(ParkMovement::PlayerEmotionState state) {
    GetNavmeshAgentAndMovement();
    std::string name = ParkMovement::EmotionName(state);
    // The target Others leaves this machine out, so the emote has to be set here directly. It
    // travels as its name, which ShowEmotion checks on arrival.
    if (ParkMovement* m = movement()) m->SetEmotion(name);
    call("ShowEmotion", RpcTarget::Others, {name});
}

void NetworkSyncCharacter::GetCurrentEmotion() { call("SendCurrentEmotion", RpcTarget::All); }

void NetworkSyncCharacter::SendCurrentEmotion() { GetCurrentEmotion(); }

void NetworkSyncCharacter::SendChangeEmotionToRun() { call("SetEmotionToRun", RpcTarget::Others); }

void NetworkSyncCharacter::SendChangeSitToIdle(const glm::vec3& target) {
    call("SetChangeSitToIdle", RpcTarget::Others, {target});
}

void NetworkSyncCharacter::SendShowHit() { call("ShowHit", RpcTarget::Others); }

void NetworkSyncCharacter::ShowEmotion(const std::string& id) {
    GetNavmeshAgentAndMovement();
    // A name that matches no emote is dropped before it reaches the movement.
    if (!ParkMovement::EmotionOf(id)) return;
    if (ParkMovement* m = movement()) m->SetEmotion(id);
}

void NetworkSyncCharacter::SetEmotionToRun() {
    GetNavmeshAgentAndMovement();
    if (ParkMovement* m = movement()) m->SetEmotionBackToRun();
}

void NetworkSyncCharacter::SetChangeSitToIdle(const glm::vec3& target) {
    GetNavmeshAgentAndMovement();
    if (ParkMovement* m = movement()) m->SetSitEmotionBackToIdle(target);
}

void NetworkSyncCharacter::ShowHit() {
    GetNavmeshAgentAndMovement();
    if (ParkPlayerController* p = pCtrl()) p->ShowHitEmotion();
}

void NetworkSyncCharacter::AnswerCurrentEmotion() {
    GetNavmeshAgentAndMovement();
    // The request reaches every copy, and without this test each machine would answer it. The
    // owner repeats its emote to all the others, and sends nothing when it has none.
    if (!mine()) return;
    ParkMovement* m = movement();
    if (m && m->currentEmotion != ParkMovement::kNone) call("ShowEmotion", RpcTarget::Others, {m->currentEmotion});
}

void NetworkSyncCharacter::OnNetworkStream(engine::net::NetworkStream& stream) {
    GetNavmeshAgentAndMovement();
    ParkMovement* m = movement();
    ParkPlayerController* p = pCtrl();
    if (stream.isWriting) {
        engine::NavMeshAgent* a = agent();
        // Missing components are replaced by neutral values, so a packet always holds five values.
        // Their order is the wire format and must match the reads below.
        glm::quat facing = m ? m->playerRotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        glm::vec3 moving = a ? a->velocity() : glm::vec3(0.0f);
        bool walking = a && a->enabled();
        std::string profile = p ? p->parkPlayerProfileStr : std::string();
        stream.SendNext(engine::net::RoomValue(transform().position()));
        stream.SendNext(engine::net::RoomValue(facing));
        stream.SendNext(engine::net::RoomValue(walking));
        stream.SendNext(engine::net::RoomValue(moving));
        stream.SendNext(engine::net::RoomValue(std::move(profile)));
        return;
    }
    // Everything is read into locals first, so a packet refused halfway leaves the copy as it was.
    glm::vec3 position{0.0f}, moving{0.0f};
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    bool walking = false;
    std::string profile;
    // A packet of the wrong shape, or a profile that is not modest JSON, is dropped whole.
    if (!stream.ReceiveNext(position) || !stream.ReceiveNext(facing) || !stream.ReceiveNext(walking) ||
        !stream.ReceiveNext(moving))
        return;
    // The profile may be absent: four values pass with an empty one, but a fifth that cannot be
    // read as text drops the packet.
    if (stream.Count() > 4 && !stream.ReceiveNext(profile)) return;
    // The profile comes in every packet and seldom changes: one already taken is not read again.
    if ((!p || profile != p->parkPlayerProfileStr) && !profileText(profile)) return;
    correctPlayerPos = position;
    if (m) m->playerRotation = facing;
    // The first packet places the copy at once instead of letting it glide in from where it was
    // made. Clearing the flag lets Update start.
    if (isStart) {
        transform().setPosition(correctPlayerPos);  // the agent follows its transform
        isStart = false;
    }
    isAgentEnabled = walking;
    velocity = moving;
    magnitude_ = glm::length(moving);
    if (engine::NavMeshAgent* a = agent()) a->setVelocity(moving);
    if (p) p->parkPlayerProfileStr = profile;
}

void NetworkSyncCharacter::Update() {
    // A copy waits for the first packet: before it, the copy knows no place to go to.
    if (isStart || mine()) return;
    GetNavmeshAgentAndMovement();
    glm::vec3 at = transform().position();
    if (glm::distance(at, correctPlayerPos) > kJumpDistance) {
        engine::NavMeshAgent* a = agent();
        // An active agent is moved by Warp; the transform is set directly when there is no such
        // agent or the warp fails. A gap of 12 units jumps, one of exactly 10 still glides.
        if (!a || !a->isActiveAndEnabled() || !a->Warp(correctPlayerPos)) transform().setPosition(correctPlayerPos);
        return;
    }
    // Each frame closes a share of the remaining gap: at 0.02 s it is a tenth, so a copy 2 units
    // off moves 0.2. The limit of 1 keeps frames longer than 0.2 s from overshooting.
    transform().setPosition(glm::mix(at, correctPlayerPos, std::min(1.0f, engine::Time::deltaTime * 5.0f)));
}

}  // namespace Brindle
