#pragma once
// JSON to and from text, safe for text the game did not write itself.
//
// Reading has a nesting limit: every walk over a parsed value (copying,
// comparing, writing) recurses once per level, so a value nested a hundred
// thousand deep would overflow the stack long after the parse succeeded.
// Writing never throws: a string holding invalid UTF-8 (from an older XML save,
// a typed name, a file) is written with U+FFFD in place of each bad sequence.
#include <optional>
#include <string>
#include <vector>

#include "engine/io/JsonFields.h"

namespace engine {

// The nesting limit of JSON read from outside: far beyond any record, scene or
// script the game has, far below what the stack can walk.
inline constexpr int kJsonDepthLimit = 512;

struct JsonParseOptions {
    int maxDepth = kJsonDepthLimit;
    // Leave out whatever lies deeper than maxDepth and keep the rest, instead of
    // refusing the whole text.
    bool cutDeeper = false;
};

// Parses one JSON value. Nothing (with the reason in error) when the text is
// not JSON, or nests deeper than the limit and cutDeeper is off. With cutDeeper,
// *cut tells whether anything was left out.
std::optional<Json> ParseJson(const std::string& text, std::string* error = nullptr,
                              const JsonParseOptions& options = {}, bool* cut = nullptr);

// The text of a value: compact (indent -1) or indented. Never throws.
std::string DumpJson(const Json& value, int indent = -1);

// How deep a value nests (a scalar is 0, [] and {} are 1), counted up to limit + 1 at most.
int JsonDepth(const Json& value, int limit);

// Whether a value holds a number that is not finite (written as null, it would
// read back as a missing member).
bool HasNonFinite(const Json& value);
// Replaces every number that is not finite (a field that became NaN or
// infinite) by the number at the same place of `last` (the text last saved)
// when that is finite, else of `shape` (the constructor's values, one entry per
// list, as engine::schema_of gives), else 0. Adds each place to `places`;
// false when nothing needed replacing.
bool ReplaceNonFinite(Json& value, const Json* last, const Json& shape, std::vector<std::string>* places = nullptr);

// UTF-8 checks for text that comes from outside.
bool IsValidUtf8(const std::string& text);
// The text with each invalid UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(const std::string& text);

}  // namespace engine
