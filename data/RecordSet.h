#pragma once
// The closed set of record classes (declared once, in data/RecordList.h), in
// the fixed order in which the stores build, load and save them. A record's class name is its storage key, the name
// of its packaged default and its member name in the cloud copy.
#include <functional>
#include <memory>
#include <vector>

#include "data/Pantrel.h"

namespace Brindle {

struct RecordClass {
    const char* name;
    std::function<std::unique_ptr<PantrelObject>()> make;
    // Whether two records of the class hold the same value in every field,
    // so that they write the same JSON text (floats compared bit for bit).
    bool (*sameFields)(const PantrelObject&, const PantrelObject&) = nullptr;
};

// The 33 saved-state records, in ordinal order of their names.
const std::vector<RecordClass>& ProfileClasses();
// The 45 design tables: the four service tables first, then in ordinal order.
const std::vector<RecordClass>& ConfigClasses();

}  // namespace Brindle
