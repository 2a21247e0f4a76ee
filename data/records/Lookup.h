#pragma once
// The two ways the game finds a row in a record's list: by exact id, first match
// winning, and by position. Both answer "none" (a null pointer) instead of
// reading past the list, so callers check before use.
#include <cstddef>
#include <string>
#include <vector>

namespace Brindle {

// The first row whose `key` member equals id exactly (case counts).
template <class Row, class Key>
Row* FirstWhere(std::vector<Row>& rows, Key Row::*key, const std::string& id) {
    for (auto& row : rows)
        if (row.*key == id) return &row;
    return nullptr;
}
template <class Row, class Key>
const Row* FirstWhere(const std::vector<Row>& rows, Key Row::*key, const std::string& id) {
    for (const auto& row : rows)
        if (row.*key == id) return &row;
    return nullptr;
}

// The row at a position, or none when the position lies outside the list.
template <class Row>
Row* RowAt(std::vector<Row>& rows, long long index) {
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
    return &rows[static_cast<size_t>(index)];
}
template <class Row>
const Row* RowAt(const std::vector<Row>& rows, long long index) {
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
    return &rows[static_cast<size_t>(index)];
}

}  // namespace Brindle
