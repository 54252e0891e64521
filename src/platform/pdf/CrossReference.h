// Where each object of a PDF lies, read from its cross-reference sections the way qpdf reads
// them: the newest first, then each /Prev, tables and streams alike, the first entry read for an
// object number the one that holds. Only files whose sections are sound are read: the table at the
// offset "startxref" gives, entries of the standard twenty bytes, streams as qpdf writes them, no
// hybrid /XRefStm, no object twice in one section, no loop.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/pdf/FileBytes.h"
#include "platform/pdf/SyntaxObjects.h"

namespace platform::pdf {

struct CrossReferenceEntry {
    enum class Type : std::uint8_t { Absent, InFile, InStream, Free };
    Type type = Type::Absent;
    int generation = 0;
    std::int64_t offset = 0; // in the file; for an object in a stream, the stream's number
    int section = -1;        // which section gave it, the newest 0
};

class CrossReference {
public:
    explicit CrossReference(FileBytes& file);

    const CrossReferenceEntry& Entry(int number) const;
    // The newest section's trailer (for a stream, its dictionary).
    const SyntaxObject& Trailer() const { return trailer_; }

private:
    std::int64_t ReadSection(FileBytes& file, std::int64_t offset, int section);
    std::int64_t ReadTable(std::string_view bytes, bool complete, int section);
    std::int64_t ReadStream(FileBytes& file, std::int64_t offset, int section);
    std::int64_t TakeTrailer(SyntaxObject trailer, int section);
    void Add(std::int64_t number, CrossReferenceEntry entry);

    std::vector<CrossReferenceEntry> entries_;
    SyntaxObject trailer_;
    // Each cross-reference stream read, under the number its header gives and where it lies: qpdf
    // keeps it as that object.
    std::vector<std::pair<ObjectId, std::int64_t>> streams_;
};

} // namespace platform::pdf
