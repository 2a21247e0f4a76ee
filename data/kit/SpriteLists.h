#pragma once
// Interface pictures by name. SpriteListManager is the run-wide registry of
// the interface, villager and item pictures listed in the scene (by sprite
// name; a name without an image file is a placeholder tile). A per-screen
// BaseSpriteListManager does the same over one list.
#include <map>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace Brindle {

class SpriteListManager : public engine::Behaviour {
public:
    std::vector<engine::SpritePtr> interfaceSprList;
    std::vector<engine::SpritePtr> npcSprList;
    std::vector<engine::SpritePtr> itemSprList;
    FIELDS(interfaceSprList, npcSprList, itemSprList)

    std::map<std::string, engine::SpritePtr> dictNameToSpr;

    static SpriteListManager* instance;
    static SpriteListManager* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;
    // The picture of that name, or nothing (and an error) for a name not in the lists.
    engine::SpritePtr GetSprite(const std::string& name);
    void AddDic();
};

class BaseSpriteListManager : public engine::Behaviour {
public:
    std::vector<engine::SpritePtr> sprList;
    FIELDS(sprList)

    std::map<std::string, engine::SpritePtr> nameToSprDict;
    // The picture of that name, or nothing.
    engine::SpritePtr GetSpriteFromName(const std::string& name);
    void SetupDict();
};

class ImageExtensions {
public:
    // A picture over the whole texture, pivot at its corner.
    static engine::SpritePtr GetSpriteFromTexture(const std::shared_ptr<engine::Texture2D>& texture);
};

}  // namespace Brindle
