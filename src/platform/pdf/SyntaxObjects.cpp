#include "platform/pdf/SyntaxObjects.h"

#include <algorithm>
#include <limits>

#include "platform/pdf/NotSound.h"

namespace platform::pdf {

namespace {

constexpr int DeepestNesting = 32;

const SyntaxObject& NullObject()
{
    static const SyntaxObject null;
    return null;
}

SyntaxObject Parse(SyntaxTokens& tokens, const Token& first, int depth);

// After an integer: whether "G R" follows, which makes it a reference; the tokens are left past
// the reference where it is one, and where they were otherwise.
bool ReadsAsReference(SyntaxTokens& tokens, const Token& number, ObjectId& id)
{
    SyntaxTokens ahead = tokens;
    const Token generation = ahead.Next();
    if (generation.kind != TokenKind::Integer)
        return false;
    const Token r = ahead.Next();
    if (r.kind != TokenKind::Word || r.raw != "R")
        return false;
    if (!IsPlainNumber(number) || !IsPlainNumber(generation) || number.integer == 0)
        throw NotSound{};
    id = ObjectId{static_cast<int>(number.integer), static_cast<int>(generation.integer)};
    tokens = ahead;
    return true;
}

SyntaxObject ParseArray(SyntaxTokens& tokens, int depth)
{
    SyntaxObject array;
    array.kind = SyntaxObject::Kind::Array;
    for (Token token = tokens.Next(); token.kind != TokenKind::ArrayClose; token = tokens.Next())
        array.items.push_back(Parse(tokens, token, depth + 1));
    return array;
}

SyntaxObject ParseDictionary(SyntaxTokens& tokens, int depth)
{
    SyntaxObject dictionary;
    dictionary.kind = SyntaxObject::Kind::Dictionary;
    for (Token key = tokens.Next(); key.kind != TokenKind::DictionaryClose; key = tokens.Next()) {
        if (key.kind != TokenKind::Name)
            throw NotSound{};
        std::string name = NameValue(key);
        const Token value = tokens.Next();
        if (value.kind == TokenKind::DictionaryClose)
            throw NotSound{};
        if (std::find(dictionary.keys.begin(), dictionary.keys.end(), name) != dictionary.keys.end())
            throw NotSound{};
        dictionary.keys.push_back(std::move(name));
        dictionary.items.push_back(Parse(tokens, value, depth + 1));
    }
    return dictionary;
}

SyntaxObject Parse(SyntaxTokens& tokens, const Token& first, int depth)
{
    if (depth > DeepestNesting)
        throw NotSound{};
    SyntaxObject object;
    switch (first.kind) {
    case TokenKind::Integer:
        if (ReadsAsReference(tokens, first, object.reference)) {
            object.kind = SyntaxObject::Kind::Reference;
        } else {
            object.kind = SyntaxObject::Kind::Integer;
            object.integer = first.integer;
        }
        return object;
    case TokenKind::Real:
        object.kind = SyntaxObject::Kind::Real;
        object.text = std::string(first.raw);
        return object;
    case TokenKind::Name:
        object.kind = SyntaxObject::Kind::Name;
        object.text = NameValue(first);
        return object;
    case TokenKind::String:
        object.kind = SyntaxObject::Kind::String;
        object.text = StringValue(first);
        return object;
    case TokenKind::ArrayOpen: return ParseArray(tokens, depth);
    case TokenKind::DictionaryOpen: return ParseDictionary(tokens, depth);
    case TokenKind::Word:
        if (first.raw == "true" || first.raw == "false") {
            object.kind = SyntaxObject::Kind::Boolean;
            object.boolean = first.raw == "true";
            return object;
        }
        if (first.raw == "null")
            return object;
        throw NotSound{};
    default: throw NotSound{};
    }
}

} // namespace

const SyntaxObject& SyntaxObject::Get(std::string_view key) const
{
    const SyntaxObject* value = Find(key);
    return value ? *value : NullObject();
}

const SyntaxObject* SyntaxObject::Find(std::string_view key) const
{
    if (kind != Kind::Dictionary)
        throw NotSound{};
    for (std::size_t at = 0; at < keys.size(); ++at)
        if (keys[at] == key)
            return &items[at];
    return nullptr;
}

bool SyntaxObject::Has(std::string_view key) const
{
    return !Get(key).Is(Kind::Null);
}

SyntaxObject ParseObject(SyntaxTokens& tokens)
{
    return Parse(tokens, tokens.Next(), 0);
}

} // namespace platform::pdf
