#pragma once
// A list of objects found by name (nothing in the game asks it yet).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/kit/SpriteLists.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class ParkClothesObjectManager : public engine::Behaviour {
public:
    std::vector<engine::ObjectRef> objList;
    FIELDS(objList)

    // The object of that name, nullptr when the list has none; the first of a duplicate name wins.
    engine::GameObject* GetObject(const std::string& name);

private:
    std::map<std::string, std::weak_ptr<engine::GameObject>> idToObjDict;
    bool built_ = false;
};

// The icons of the clothing pieces, one picture per piece id (GetSpriteFromName(id)).
class ClothesSpriteListManager : public BaseSpriteListManager {
public:
    static ClothesSpriteListManager* Instance() { return instance_; }
    void Awake() override;
    void OnDestroy() override;

private:
    static inline ClothesSpriteListManager* instance_ = nullptr;
};

}  // namespace Brindle
