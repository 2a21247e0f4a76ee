/*
 * Keeps one piece object visible per clothing position on a gender model and remembers its id. The
 * scene set-ups feed ids from a park profile or from the working outfit into ChangeClothes, which
 * resolves an empty id, records the result and then walks the position's list, matching pieces by
 * object name. The two switch helpers must cover the same positions, since ChangeClothes relies on
 * one to vouch for the other. Renderers are cached per piece so that repeated changes need no new
 * search.
 */
#include "park/ParkPlayerChangeCloth.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "park/AvatarSceneController.h"

namespace Brindle {

REGISTER_COMPONENT(ParkPlayerChangeCloth)

const std::vector<engine::ObjectRef>* ParkPlayerChangeCloth::list(PositionType position) const {
    switch (position) {
        case PositionType::hair: return &hairList;
        case PositionType::top: return &topList;
        case PositionType::bottom: return &bottomList;
        case PositionType::foots: return &footsList;
        default: return nullptr;
    }
}

std::string* ParkPlayerChangeCloth::current(PositionType position) {
    switch (position) {
        case PositionType::hair: return &currentHair;
        case PositionType::top: return &currentTop;
        case PositionType::bottom: return &currentBottom;
        case PositionType::foots: return &currentFoots;
        default: return nullptr;
    }
}

engine::Renderer* ParkPlayerChangeCloth::rendererOf(engine::GameObject* piece) {
    // The cache holds weak references, so a renderer that has gone is searched for again. A piece
    // without a renderer is stored as an empty reference and is also searched again on each call.
    auto it = objToRendererDic.find(piece);
    if (it != objToRendererDic.end())
        if (auto c = it->second.lock(); c && c->alive()) return static_cast<engine::Renderer*>(c.get());
    engine::Renderer* r = piece->GetComponentInChildren<engine::Renderer>(true);
    objToRendererDic[piece] = r ? r->weak_from_this() : std::weak_ptr<engine::Component>();
    return r;
}

void ParkPlayerChangeCloth::ChangeClothes(PositionType position, const std::string& requested) {
    std::string* shown = current(position);
    // The same id again costs nothing. The placeholder start value differs from an ordinary id, so
    // the first call for a position gets past this point.
    if (shown && *shown == requested) return;
    if (auto* face = faceRenderer.Get<engine::Renderer>(gameObject); face && !face->enabled()) face->SetEnabled(true);
    std::string id = requested;
    if (id.empty()) {
        const ClothingData* first = ParkClothesDataManager::GetFirstDataForGenderAndPosition(gender, position);
        // A gender without a piece for the position keeps what it wears.
        if (!first) return;
        id = first->Id;
        // The empty id has only now become a real one, so it is compared once more: if the default
        // piece is already on, there is nothing to do.
        if (shown && *shown == id) return;
    }
    // Positions other than the four with a stored id, such as hat or pet, stop here. That also
    // guarantees that the list dereferenced below is not null.
    if (!shown) return;
    *shown = id;
    for (const auto& ref : *list(position)) {
        engine::GameObject* piece = ref.Resolve(gameObject);
        if (!piece || !piece->alive()) continue;
        engine::Renderer* r = rendererOf(piece);
        if (piece->name == id) {
            if (r) r->SetEnabled(true);
        } else if (isChangeCloth) {
            if (r) r->SetEnabled(false);
        } else {
            // A model that does not swap clothes loses its other pieces for good, so an id dressed
            // later in this position finds only what was kept. The cache is keyed by address, so
            // the entry has to go before the object does; a later object at the same address could
            // otherwise meet a stale entry.
            objToRendererDic.erase(piece);
            engine::World::Get().Destroy(piece);
        }
    }
}

void ParkPlayerChangeCloth::SetupCurrentClothesForParkScene(const AvatarParkProfile& profile) {
    ChangeClothes(PositionType::hair, profile.Hair);
    ChangeClothes(PositionType::top, profile.Top);
    ChangeClothes(PositionType::bottom, profile.Bottom);
    ChangeClothes(PositionType::foots, profile.Foots);
}

void ParkPlayerChangeCloth::SetupCurrentClothesForAvatarScene() {
    for (PositionType p : ParkClothesDataManager::defaultPositionList)
        ChangeClothes(p, AvatarSceneController::WorkingOutfit(gender, p));
}

std::string ParkPlayerChangeCloth::GetCurrentClothesInPosition(PositionType position) const {
    switch (position) {
        case PositionType::hair: return currentHair;
        case PositionType::top: return currentTop;
        case PositionType::bottom: return currentBottom;
        case PositionType::foots: return currentFoots;
        default: return "";
    }
}

// The piece is found by name on each call rather than remembered, so an id that was recorded
// without a matching object gives nullptr, as does a position that has no list.
engine::GameObject* ParkPlayerChangeCloth::GetCurrentObjectFromPosition(PositionType position) const {
    const auto* pieces = list(position);
    if (!pieces) return nullptr;
    std::string id = GetCurrentClothesInPosition(position);
    for (const auto& ref : *pieces)
        if (engine::GameObject* piece = ref.Resolve(gameObject); piece && piece->alive() && piece->name == id)
            return piece;
    return nullptr;
}

}  // namespace Brindle
