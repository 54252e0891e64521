/*
 * Reads an object in two stages. ParseHead parses a span from the object's offset and ends at
 * endobj or at a stream's first byte; ReadIndirectObject then takes the stream's data by its
 * length and checks the words that follow. ParseHead starts afresh on each longer span, so it
 * builds its result from nothing every time.
 */
#include "platform/pdf/IndirectObjects.h"

namespace platform::pdf {

namespace {

struct Head {
    IndirectObject object;
    std::int64_t dataStart = 0; // a stream's first byte
};

bool IsWord(const Token& token, std::string_view word)
{
    return token.kind == TokenKind::Word && token.raw == word;
}

Head ParseHead(std::string_view bytes, bool complete, std::int64_t offset, const std::optional<ObjectId>& expected)
{
    SyntaxTokens tokens(bytes, 0, complete);
    const Token number = tokens.Next();
    const Token generation = tokens.Next();
    if (!IsPlainNumber(number) || !IsPlainNumber(generation) || !IsWord(tokens.Next(), "obj"))
        throw NotSound{};
    Head head;
    head.object.id = ObjectId{static_cast<int>(number.integer), static_cast<int>(generation.integer)};
    if (head.object.id.number == 0 || (expected && *expected != head.object.id))
        throw NotSound{};
    head.object.object = ParseObject(tokens);
    const Token after = tokens.Next();
    if (IsWord(after, "endobj"))
        return head;
    if (!IsWord(after, "stream") || !head.object.object.Is(SyntaxObject::Kind::Dictionary))
        throw NotSound{};
    std::size_t at = tokens.Position();
    // Telling CR LF from a lone LF may take two bytes, so a span ending sooner asks for more
    // unless the file ends there too.
    if (at + 2 > bytes.size()) {
        if (!complete)
            throw NeedMoreBytes{};
        throw NotSound{};
    }
    if (bytes[at] == '\r' && bytes[at + 1] == '\n')
        at += 2;
    else if (bytes[at] == '\n')
        at += 1;
    else
        throw NotSound{};
    head.object.isStream = true;
    // The position is relative to the span: an object at 1000 whose data starts 60 bytes in has
    // its data at 1060.
    head.dataStart = offset + static_cast<std::int64_t>(at);
    return head;
}

} // namespace

IndirectObject ReadIndirectObject(FileBytes& file, std::int64_t offset, std::optional<ObjectId> expected,
                                  const std::function<std::int64_t(ObjectId)>& lengthOf)
{
    if (offset <= 0 || offset >= file.Size())
        throw NotSound{};
    Head head = file.ParseAt(
        offset, [&](std::string_view bytes, bool complete) { return ParseHead(bytes, complete, offset, expected); });
    if (!head.object.isStream)
        return std::move(head.object);
    const SyntaxObject& length = head.object.object.Get("/Length");
    std::int64_t bytes = 0;
    if (length.Is(SyntaxObject::Kind::Integer))
        bytes = length.integer;
    else if (length.Is(SyntaxObject::Kind::Reference) && lengthOf)
        bytes = lengthOf(length.reference);
    else
        throw NotSound{};
    // Subtracting from the file's size, not adding to dataStart, keeps a huge length from
    // overflowing. With 5000 bytes and data at 1060, at most 3940 passes.
    if (bytes < 0 || bytes > file.Size() - head.dataStart)
        throw NotSound{};
    head.object.data = file.Read(head.dataStart, static_cast<std::size_t>(bytes));
    // The end of the data is never searched for, so a wrong length shows here, as something other
    // than endstream and endobj.
    file.ParseAt(head.dataStart + bytes, [](std::string_view tail, bool complete) {
        SyntaxTokens tokens(tail, 0, complete);
        if (!IsWord(tokens.Next(), "endstream") || !IsWord(tokens.Next(), "endobj"))
            throw NotSound{};
        return 0;
    });
    return std::move(head.object);
}

} // namespace platform::pdf
