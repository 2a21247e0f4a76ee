/*
 * Shares the Santa's position over the room and keeps it in a cloud record. When writing, the
 * stream takes the position from the transform; when reading, it places him through his
 * controller. Update saves at intervals on the owning client once saving is switched on. The
 * record is read asynchronously, both for the main server's start and when this client becomes
 * master, and the second case ends in LoadBossDataCallback, which takes ownership and walks him
 * on.
 */
#include "park/SantaSyncScript.h"

#include <cmath>

#include "engine/core/Time.h"
#include "online/Agents.h"
#include "park/BossCloudManager.h"
#include "park/NetworkController.h"
#include "park/SantaController.h"

namespace Brindle {

REGISTER_COMPONENT(SantaSyncScript)

namespace {
// One NaN or infinite component is enough to reject the vector, before it can spread into the
// transform.
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

SantaSyncScript* SantaSyncScript::Instance() {
    auto c = instance_.lock();
    return c && c->alive() ? static_cast<SantaSyncScript*>(c.get()) : nullptr;
}

SantaController* SantaSyncScript::santa() {
    auto c = santa_.lock();
    if (c && c->alive()) return static_cast<SantaController*>(c.get());
    auto* s = gameObject->GetComponent<SantaController>();
    if (s) santa_ = s->weak_from_this();
    return s;
}

bool SantaSyncScript::IsMine() {
    engine::net::NetworkView* v = networkView();
    return v && v->IsMine();
}

void SantaSyncScript::Start() {
    instance_ = weak_from_this();
    if (NetworkController::IsMainServer()) SetOwner(engine::net::Network::Client().LocalActor());
}

void SantaSyncScript::OnDestroy() {
    // Another script may have registered itself since, so only this one's own entry is cleared.
    if (instance_.lock().get() == this) instance_.reset();
}

void SantaSyncScript::SetOwner(int actor) {
    ownerId = actor;
    engine::net::NetworkView* v = networkView();
    if (v && engine::net::Network::HasClient()) engine::net::Network::Client().SetOwner(v->viewID(), actor);
}

void SantaSyncScript::OnNetworkStream(engine::net::NetworkStream& stream) {
    if (stream.isWriting) {
        stream.SendNext(engine::net::RoomValue(transform().position()));
        return;
    }
    glm::vec3 at{0.0f};
    // A packet of another shape, or a place off any map, is dropped.
    if (!stream.ReceiveNext(at) || !finite(at)) return;
    // The controller also moves the agent; without a controller the transform is all there is to
    // set.
    if (SantaController* s = santa()) s->Place(at);
    else transform().setPosition(at);
}

void SantaSyncScript::Update() {
    // The save timer stands still until the first load has been applied, and on clients that do
    // not own the view.
    if (!isStartCheckSaving || !IsMine()) return;
    cntSaveTime += engine::Time::deltaTime;
    if (cntSaveTime < delaySaveTime) return;
    // The interval is subtracted and the rest kept: with a delay of 1.0, a count of 1.03 leaves
    // 0.03, so the saves do not drift later and later.
    cntSaveTime -= delaySaveTime;
    SaveBossData();
}

void SantaSyncScript::SaveBossData() {
    // A save that falls due while another is under way is dropped, not queued; a later interval
    // stores the position of its own time.
    if (isSaving) return;
    // The other members stay as a fresh record has them: not active, no hit points, no spawn time.
    bossData.bossId = BossCloudManager::santaId;
    bossData.position = transform().position();
    isSaving = true;
    std::weak_ptr<engine::Component> self = weak_from_this();
    ThenTask<bool>(BossCloudManager::SaveBossData(bossData), [self](bool ok) {
        // Cleared whatever ok says, since a flag left set after a failed save would block every
        // later one. The weak pointer covers a component that is gone by then.
        if (auto c = self.lock(); c && c->alive()) static_cast<SantaSyncScript*>(c.get())->isSaving = false;
        return ok;
    });
}

void SantaSyncScript::loadRecord(std::function<void(std::optional<glm::vec3>)> done) {
    std::weak_ptr<engine::Component> self = weak_from_this();
    BossCloudManager::LoadBossData(BossCloudManager::santaId,
                                   [self, done = std::move(done)](std::shared_ptr<BossData> record) {
                                       auto c = self.lock();
                                       if (!c || !c->alive()) return;  // the Santa left the room meanwhile
                                       std::optional<glm::vec3> position;
                                       // A missing record and one with a non-finite position look
                                       // the same to the caller: no position.
                                       if (record && finite(record->position)) position = record->position;
                                       done(position);
                                   });
}

void SantaSyncScript::LoadSantaForStart() {
    // Capturing this is allowed because loadRecord calls done only after finding the component
    // alive.
    loadRecord([this](std::optional<glm::vec3> position) {
        if (SantaController* s = santa()) s->LoadBossDataCallback(position);
    });
}

void SantaSyncScript::OnMasterClientSwitched(const engine::net::RoomPlayer& master) {
    // Only the client that has itself become master goes on to take him over.
    if (!engine::net::Network::HasClient() || master.actor != engine::net::Network::Client().LocalActor()) return;
    CheckBossDataBeforeSetOwnerId(master.actor);
}

void SantaSyncScript::CheckBossDataBeforeSetOwnerId(int actor) {
    // Only the number is noted here; SetOwner follows in LoadBossDataCallback, when the read is
    // done.
    ownerId = actor;
    loadRecord([this](std::optional<glm::vec3> position) { LoadBossDataCallback(position); });
}

void SantaSyncScript::LoadBossDataCallback(const std::optional<glm::vec3>& position) {
    // The master changed again while the record was read: the next one takes him.
    if (!NetworkController::IsMainServer()) return;
    SantaController* s = santa();
    // Without a record he stays where the last stream put him.
    if (position) {
        bossData.position = *position;
        if (s) s->Place(*position);
    }
    // Ownership and saving come after the stored position has been applied, so that the old place
    // is not saved over the record; the walk starts last, from the restored place.
    SetOwner(ownerId);
    StartSaving();
    if (s) s->GoToNextPoint();
}

}  // namespace Brindle
