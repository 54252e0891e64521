// The objects of a PDF resolved one at a time, from the file or from an object stream, as qpdf
// would resolve them; each once. An object that is not where the cross-reference says, that a
// reference names but the file lacks, or that qpdf's parse of its object stream might not reach is
// not sound.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/pdf/CrossReference.h"
#include "platform/pdf/FileBytes.h"
#include "platform/pdf/SyntaxObjects.h"

namespace platform::pdf {

class FileObjects {
public:
    FileObjects(FileBytes& file, const CrossReference& table) : file_(file), table_(table) {}

    // The object `id` names; never a stream.
    const SyntaxObject& Resolve(ObjectId id);
    // The same, or nothing for an object that is a stream (read to its end all the same).
    const SyntaxObject* ResolveUnlessStream(ObjectId id);
    // `value` itself, or the object it refers to.
    const SyntaxObject& Value(const SyntaxObject& value)
    {
        return value.Is(SyntaxObject::Kind::Reference) ? Resolve(value.reference) : value;
    }

private:
    struct ObjectStream {
        std::string data;
        std::unordered_map<int, std::size_t> offsets; // of each object it holds, by number
    };

    const SyntaxObject* ReadFromFile(ObjectId id, std::int64_t offset);
    const SyntaxObject& ReadFromStream(ObjectId id, int stream);
    const ObjectStream& Stream(int number);
    std::int64_t LengthOf(ObjectId id);

    FileBytes& file_;
    const CrossReference& table_;
    std::unordered_map<int, SyntaxObject> objects_;
    std::unordered_set<int> streams_; // objects read that are streams: not kept
    std::unordered_map<int, ObjectStream> objectStreams_;
    std::vector<int> resolving_;
};

} // namespace platform::pdf
