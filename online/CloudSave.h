#pragma once
// The cloud copy of the save, as every cloud agent writes and reads it: one
// object with one member per saved-state record, named by the record's class
// and holding the record's JSON object (the Parse-kind back end keeps the
// record's JSON text as a string instead; both read back).
#include <string>

#include "engine/io/JsonFields.h"

namespace Brindle {

class CloudSave {
public:
    // Every saved-state record of the store, in the store's order. The records'
    // texts and change marks stay as they are: only a device save marks them.
    static engine::Json Build();
    // The same with each record's JSON text as a string member.
    static engine::Json BuildTexts();
    // Fills the records from a cloud save. Every member is read before any
    // record changes: one that cannot be read whole (not a record's JSON, a
    // field of the wrong kind, a player record without its slot) leaves every
    // record as it was and answers false. A record without a member stays as
    // it was, unless it holds only lists (the database drops it whole when
    // they are all empty): lists and objects the database dropped because
    // they were empty come back empty. Filled records count as changed, so the
    // next device save writes them. `loaded` gets the number of records filled.
    static bool Apply(const engine::Json& save, std::string* error = nullptr, int* loaded = nullptr);
    // What the database drops from a written value (empty lists and objects)
    // put back where the record's shape has them.
    static void RestoreDropped(engine::Json& value, const engine::Json& shape);
};

}  // namespace Brindle
