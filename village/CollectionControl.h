#pragma once
// One cell of the collection grid: the good's picture and name, or a black
// picture and "?????" until it is collected.
#include <string>

#include "engine/core/Object.h"
#include "engine/io/Reflect.h"
#include "engine/ui/ObjectRef.h"

namespace Brindle {

class CollectionControl : public engine::Behaviour {
public:
    static constexpr const char* kUnknownName = "?????";

    // ---- set in the layout ----
    engine::ObjectRef nameLabel;   // Text
    engine::ObjectRef iconSprite;  // Image; its rectangle is the icon
    FIELDS(nameLabel, iconSprite)

    std::string collectionID;

    // First drawing: the good's picture at half its native size, its name (or
    // a black picture and "?????" while not collected).
    void SetIconAndName(const std::string& id);
    // Redraw: a good collected since shows its name and its picture in colour.
    void SetIconAndName();
    bool black() const;

    // The name as a cell shows it: past 8 characters, the first 6 and "...".
    static std::string ShortName(const std::string& name);
};

}  // namespace Brindle
