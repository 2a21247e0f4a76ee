/*
 * Finds clothing objects by name through a dictionary filled on the first request, and keeps the
 * current sprite list manager in a static pointer.
 */
#include "park/ParkClothesObjectManager.h"

#include "engine/base/Log.h"

namespace Brindle {

REGISTER_COMPONENT(ParkClothesObjectManager)
REGISTER_COMPONENT(ClothesSpriteListManager)

engine::GameObject* ParkClothesObjectManager::GetObject(const std::string& name) {
    if (!built_) {
        // The list is read only once, so references added to it later are not found.
        built_ = true;
        for (const auto& ref : objList) {
            engine::GameObject* o = ref.Resolve(gameObject);
            if (!o) continue;
            // The first object of a name wins.
            if (idToObjDict.count(o->name)) {
                engine::Log::Warning("Duplicate sprite:" + o->name);
                continue;
            }
            idToObjDict[o->name] = o->weak();
        }
    }
    auto it = idToObjDict.find(name);
    if (it == idToObjDict.end()) return nullptr;
    auto o = it->second.lock();
    // A name can outlast its object, which then gives nullptr.
    return o && o->alive() ? o.get() : nullptr;
}

void ClothesSpriteListManager::Awake() { instance_ = this; }

void ClothesSpriteListManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace Brindle
