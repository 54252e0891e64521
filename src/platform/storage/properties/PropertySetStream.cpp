/*
 * Splits a property-set stream into its sections and joins them again. Parsing checks the header
 * and each table entry before it hands the shared bytes and a start offset to PropertySection, so
 * the sections point into one buffer. Serializing works the section count and offsets out anew
 * from the sections held, while the first 24 header bytes go out as they were read or set.
 */
#include "platform/storage/properties/PropertySetStream.h"

#include <algorithm>
#include <utility>

#include "platform/storage/properties/CodePage.h"
#include "platform/storage/compound/LittleEndian.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {
namespace {

// The 24 bytes kept in header_ and the four-byte section count after them.
constexpr std::size_t HeaderSize = 28;
constexpr std::size_t SectionEntrySize = 20;
constexpr std::uint16_t ByteOrderMark = 0xFFFE;
// More is not a property-set stream but a crafted one; the format knows one or two.
constexpr std::uint32_t MostSections = 16;

} // namespace

PropertySetStream PropertySetStream::Parse(std::shared_ptr<const StreamBytes> stored)
{
    const std::span<const std::uint8_t> bytes = stored->View();
    if (bytes.size() < HeaderSize || ReadU16(bytes, 0) != ByteOrderMark) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    PropertySetStream stream;
    std::copy_n(bytes.begin(), stream.header_.size(), stream.header_.begin());
    const std::uint32_t count = ReadU32(bytes, 24);
    // The count is bounded before the table is measured: 16 sections at most put the table's end
    // at 28 + 16 * 20 = 348.
    if (count > MostSections || HeaderSize + count * SectionEntrySize > bytes.size()) {
        Fail(STG_E_DOCFILECORRUPT);
    }
    stream.sections_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = HeaderSize + i * SectionEntrySize;
        const FMTID fmtid = GuidFromBytes(bytes.subspan(entry).first<16>());
        const std::uint32_t offset = ReadU32(bytes, entry + 16);
        // A section may start right at the stream's end when it holds nothing.
        if (offset < HeaderSize + count * SectionEntrySize || offset > bytes.size()) {
            Fail(STG_E_DOCFILECORRUPT);
        }
        stream.sections_.push_back(PropertySection::Parse(fmtid, stored, offset));
    }
    return stream;
}

PropertySetStream PropertySetStream::Empty()
{
    PropertySetStream stream;
    WriteU16(stream.header_, 0, ByteOrderMark);
    WriteU16(stream.header_, 2, 0);
    // System id: the low word is the OS version, the high word the platform (2: Win32).
    WriteU32(stream.header_, 4, 0x00020006);
    return stream;
}

PropertySection* PropertySetStream::Find(const FMTID& fmtid)
{
    return const_cast<PropertySection*>(std::as_const(*this).Find(fmtid));
}

const PropertySection* PropertySetStream::Find(const FMTID& fmtid) const
{
    auto it =
        std::find_if(sections_.begin(), sections_.end(), [&](const PropertySection& s) { return s.Fmtid() == fmtid; });
    return it == sections_.end() ? nullptr : &*it;
}

// The reference points into sections_, so a later Put that adds a section may leave it dangling. A
// replaced section keeps its place in the order.
PropertySection& PropertySetStream::Put(PropertySection section)
{
    if (PropertySection* existing = Find(section.Fmtid())) {
        *existing = std::move(section);
        return *existing;
    }
    if (section.Fmtid() == FMTID_DocSummaryInformation) {
        sections_.insert(sections_.begin(), std::move(section));
        return sections_.front();
    }
    sections_.push_back(std::move(section));
    return sections_.back();
}

std::vector<std::uint8_t> PropertySetStream::Serialize() const
{
    std::vector<std::uint8_t> out(header_.begin(), header_.end());
    PutU32(out, static_cast<std::uint32_t>(sections_.size()));
    std::vector<std::vector<std::uint8_t>> bodies;
    // The first body follows the table: with two sections it starts at 28 + 2 * 20 = 68, and if it
    // takes 100 bytes the second starts at 168.
    std::size_t at = HeaderSize + sections_.size() * SectionEntrySize;
    for (const PropertySection& section : sections_) {
        const auto fmtid = GuidToBytes(section.Fmtid());
        out.insert(out.end(), fmtid.begin(), fmtid.end());
        PutU32(out, static_cast<std::uint32_t>(at));
        bodies.push_back(section.Serialize());
        // Padding comes before the size is added to the offset. Header and table entries are
        // multiples of four as well, so sections start on four-byte boundaries.
        PadToFour(bodies.back());
        at += bodies.back().size();
    }
    for (const auto& body : bodies) {
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

} // namespace platform::storage
