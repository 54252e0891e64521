// PDF objects as the light reading of a file's structure holds them, and their strict parse from
// tokens: a dictionary with a key twice, a key that is no name, a reference of another form than
// "N G R" with plain numbers or nesting past a few dozen levels is not sound.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf/SyntaxTokens.h"

namespace platform::pdf {

struct ObjectId {
    int number = 0;
    int generation = 0;
    bool operator==(const ObjectId&) const = default;
};

struct SyntaxObject {
    enum class Kind { Null, Boolean, Integer, Real, String, Name, Array, Dictionary, Reference };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    ObjectId reference;
    std::string text;                // a string's bytes, a name with its slash, a real number as written
    std::vector<SyntaxObject> items; // an array's items, a dictionary's values
    std::vector<std::string> keys;   // a dictionary's keys, each of the value at its place

    bool Is(Kind k) const { return kind == k; }
    // A dictionary's value for `key`; null for an absent key, as for a key whose value is null.
    const SyntaxObject& Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    // A dictionary's value for `key` as written, a null among them; nothing for an absent key.
    const SyntaxObject* Find(std::string_view key) const;
    bool IsName(std::string_view name) const { return kind == Kind::Name && text == name; }
};

// Parses one object from the tokens, a reference among them.
SyntaxObject ParseObject(SyntaxTokens& tokens);

} // namespace platform::pdf
