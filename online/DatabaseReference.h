#pragma once
// The cloud's realtime database as a cloud agent offers it (Cloud::Db()):
// one read of a node by its path, answered later on the main loop.
#include <string>

#include "engine/core/Routine.h"
#include "engine/io/JsonFields.h"

namespace Brindle {

// What one read of a node gave.
struct NodeRead {
    bool ok = false;      // false: the read failed (no answer, refused, unreadable)
    engine::Json value;   // the node's content; null for an empty node
    std::string error;

    bool HasChildren() const { return value.is_object() && !value.empty(); }
};

class DatabaseReference {
public:
    virtual ~DatabaseReference() = default;
    // Reads the node at a path of keys joined by "/" ("Save/<cloud id>") once.
    virtual engine::Task<NodeRead> GetValue(const std::string& path) = 0;
};

// Whether a text may stand as one key of a database path: not empty, and none
// of the characters the database refuses in keys (".", "$", "#", "[", "]",
// "/") nor control characters, so an id from outside cannot reach another node.
bool IsDatabaseKey(const std::string& key);

}  // namespace Brindle
