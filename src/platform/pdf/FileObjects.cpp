#include "platform/pdf/FileObjects.h"

#include <algorithm>

#include "platform/pdf/IndirectObjects.h"
#include "platform/pdf/NotSound.h"
#include "platform/pdf/StreamDecoding.h"

namespace platform::pdf {

namespace {

// An object is resolved while another one is (a stream's length): a loop is not sound.
class Resolving {
public:
    Resolving(std::vector<int>& numbers, int number) : numbers_(numbers)
    {
        if (std::find(numbers_.begin(), numbers_.end(), number) != numbers_.end())
            throw NotSound{};
        numbers_.push_back(number);
    }
    ~Resolving() { numbers_.pop_back(); }
    Resolving(const Resolving&) = delete;
    Resolving& operator=(const Resolving&) = delete;

private:
    std::vector<int>& numbers_;
};

constexpr std::int64_t MostObjectsInStream = 1'000'000;

} // namespace

const SyntaxObject& FileObjects::Resolve(ObjectId id)
{
    const SyntaxObject* object = ResolveUnlessStream(id);
    if (!object)
        throw NotSound{};
    return *object;
}

const SyntaxObject* FileObjects::ResolveUnlessStream(ObjectId id)
{
    // qpdf finds an object by number and generation: a reference of another generation than the
    // entry's names no object of this one, and may name one of an older section.
    const CrossReferenceEntry& entry = table_.Entry(id.number);
    const bool inFile = entry.type == CrossReferenceEntry::Type::InFile && entry.generation == id.generation;
    const bool inStream = entry.type == CrossReferenceEntry::Type::InStream && id.generation == 0;
    if (!inFile && !inStream)
        throw NotSound{};
    if (const auto held = objects_.find(id.number); held != objects_.end())
        return &held->second;
    if (streams_.contains(id.number))
        return nullptr;
    const Resolving resolving(resolving_, id.number);
    if (inFile)
        return ReadFromFile(id, entry.offset);
    return &ReadFromStream(id, static_cast<int>(entry.offset));
}

const SyntaxObject* FileObjects::ReadFromFile(ObjectId id, std::int64_t offset)
{
    IndirectObject read = ReadIndirectObject(file_, offset, id, [this](ObjectId length) { return LengthOf(length); });
    if (read.isStream) {
        streams_.insert(id.number);
        return nullptr;
    }
    return &objects_.emplace(id.number, std::move(read.object)).first->second;
}

std::int64_t FileObjects::LengthOf(ObjectId id)
{
    const SyntaxObject& length = Resolve(id);
    if (!length.Is(SyntaxObject::Kind::Integer))
        throw NotSound{};
    return length.integer;
}

const SyntaxObject& FileObjects::ReadFromStream(ObjectId id, int stream)
{
    const ObjectStream& objects = Stream(stream);
    const auto offset = objects.offsets.find(id.number);
    if (offset == objects.offsets.end())
        throw NotSound{};
    SyntaxTokens tokens(objects.data, offset->second, true);
    SyntaxObject object = ParseObject(tokens);
    // A number alone would be read by qpdf together with what follows it.
    if (!object.Is(SyntaxObject::Kind::Dictionary) && !object.Is(SyntaxObject::Kind::Array))
        throw NotSound{};
    return objects_.emplace(id.number, std::move(object)).first->second;
}

// qpdf reads every object of the stream when it needs one, each from the offset its header gives;
// an object it cannot parse ends that, and the objects after it are not found. Only the objects
// asked for are parsed here, once the stream is known to hold nothing that stops qpdf.
const FileObjects::ObjectStream& FileObjects::Stream(int number)
{
    if (const auto held = objectStreams_.find(number); held != objectStreams_.end())
        return held->second;
    const Resolving resolving(resolving_, number);
    const CrossReferenceEntry& entry = table_.Entry(number);
    if (entry.type != CrossReferenceEntry::Type::InFile || entry.generation != 0)
        throw NotSound{};
    IndirectObject read = ReadIndirectObject(file_, entry.offset, ObjectId{number, 0},
                                             [this](ObjectId length) { return LengthOf(length); });
    const SyntaxObject& dictionary = read.object;
    const SyntaxObject& count = dictionary.Get("/N");
    const SyntaxObject& first = dictionary.Get("/First");
    if (!read.isStream || !dictionary.Get("/Type").IsName("/ObjStm") || !count.Is(SyntaxObject::Kind::Integer)
        || !first.Is(SyntaxObject::Kind::Integer) || count.integer < 0 || count.integer > MostObjectsInStream
        || first.integer < 0)
        throw NotSound{};
    ObjectStream objects;
    objects.data = DecodedStreamData(dictionary, read.data);
    if (first.integer > static_cast<std::int64_t>(objects.data.size()))
        throw NotSound{};
    SyntaxTokens header(objects.data, 0, true);
    for (std::int64_t at = 0; at < count.integer; ++at) {
        const Token object = header.Next();
        const Token offset = header.Next();
        if (!IsPlainNumber(object) || !IsPlainNumber(offset) || object.integer == number
            || first.integer + offset.integer >= static_cast<std::int64_t>(objects.data.size())
            || !objects.offsets
                    .emplace(static_cast<int>(object.integer), static_cast<std::size_t>(first.integer + offset.integer))
                    .second)
            throw NotSound{};
    }
    if (MayStopObjectStreamParse(std::string_view(objects.data).substr(static_cast<std::size_t>(first.integer))))
        throw NotSound{};
    return objectStreams_.emplace(number, std::move(objects)).first->second;
}

} // namespace platform::pdf
