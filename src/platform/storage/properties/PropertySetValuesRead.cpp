/*
 * Reads a property-set stream while skipping the bulk of large values that are not text. Small
 * streams are read whole; for others the section tables are read first, the values they place are
 * turned into ranges to skip, and the rest is read into a zeroed buffer that
 * PropertySetStream::Parse then takes. Positions must be asked for with Need before U16 or U32
 * looks at them, since unread bytes give zero. When the tables do not hold together no range is
 * skipped, and Parse judges the complete bytes.
 */
#include "platform/storage/properties/PropertySetValuesRead.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/storage/compound/LittleEndian.h"
#include "platform/storage/properties/PropVariant.h"
#include "platform/storage/properties/PropSpec.h"
#include "platform/storage/properties/StreamBytes.h"

namespace platform::storage {
namespace {

constexpr std::uint64_t ReadInPartFrom = 64 * 1024; // smaller streams are read whole
constexpr std::uint64_t LeftOutFrom = 16 * 1024;    // smaller values are read whole
constexpr std::uint64_t KeptBytes = 16;             // of a value left out: its type and its length
constexpr std::uint64_t StreamHeaderBytes = 28;
constexpr std::uint64_t SectionEntryBytes = 20;
constexpr std::uint64_t SectionHeadBytes = 8;
constexpr std::uint64_t TableEntryBytes = 8;
constexpr std::uint32_t MostSections = 16;
constexpr std::uint16_t ByteOrderMark = 0xFFFE;

// Half open: from is in the range, to is not.
struct Range {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
};

// The stream's bytes, read range by range as they are asked for.
class PartRead {
public:
    // The buffer has the stream's full size, so an offset in the stream is the same offset in the
    // buffer. The reader is kept by reference and must outlive this object.
    explicit PartRead(CompoundFile::StreamReader& reader)
        : reader_(reader), bytes_(std::make_shared<StreamBytes>(StreamBytes::Zeroed(reader.Size())))
    {}

    std::uint64_t Size() const { return reader_.Size(); }
    std::uint16_t U16(std::uint64_t at) const { return ReadU16(bytes_->View(), static_cast<std::size_t>(at)); }
    std::uint32_t U32(std::uint64_t at) const { return ReadU32(bytes_->View(), static_cast<std::size_t>(at)); }

    // Reads what of [from, to) is not read yet; the caller keeps within the stream.
    void Need(std::uint64_t from, std::uint64_t to)
    {
        for (const Range& piece : Unread(from, std::min(to, Size()))) {
            reader_.Read(piece.from,
                         bytes_->Writable().subspan(static_cast<std::size_t>(piece.from),
                                                    static_cast<std::size_t>(piece.to - piece.from)));
            read_.push_back(piece);
        }
        // Unread walks the ranges from low to high and would report wrong gaps if they were out of
        // order.
        std::sort(read_.begin(), read_.end(), [](const Range& a, const Range& b) { return a.from < b.from; });
    }

    std::shared_ptr<const StreamBytes> Bytes() const { return bytes_; }

private:
    // Gives the gaps between the ranges already read. With [0, 28) and [100, 108) read, asking for
    // [20, 120) moves from to 28, gives [28, 100), moves from to 108 and ends with [108, 120). An
    // empty request gives no pieces.
    std::vector<Range> Unread(std::uint64_t from, std::uint64_t to) const
    {
        std::vector<Range> pieces;
        for (const Range& done : read_) {
            if (done.to <= from || done.from >= to) {
                continue;
            }
            if (done.from > from) {
                pieces.push_back({from, done.from});
            }
            from = std::max(from, done.to);
        }
        if (from < to) {
            pieces.push_back({from, to});
        }
        return pieces;
    }

    CompoundFile::StreamReader& reader_;
    std::shared_ptr<StreamBytes> bytes_;
    std::vector<Range> read_;
};

struct Value {
    PROPID id;
    std::uint64_t at;      // in the stream
    std::uint64_t bodyEnd; // of its section, as the section states it
};

// The values of every section, with the tables that place them read; none where sections overlap
// or their tables do not hold together, so that the stream is read whole and judged as a whole.
std::optional<std::vector<Value>> PlacedValues(PartRead& part)
{
    part.Need(0, StreamHeaderBytes);
    const std::uint32_t count = part.U32(24);
    if (part.U16(0) != ByteOrderMark || count > MostSections) {
        return std::nullopt;
    }
    // At most 348 for 16 sections, far inside the streams of 64 KiB or more that come here, so the
    // tables need no check against the size.
    const std::uint64_t tablesEnd = StreamHeaderBytes + count * SectionEntryBytes;
    part.Need(StreamHeaderBytes, tablesEnd);
    std::vector<std::uint64_t> starts;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t start = part.U32(StreamHeaderBytes + i * SectionEntryBytes + 16);
        if (start < tablesEnd || start + SectionHeadBytes > part.Size()) {
            return std::nullopt;
        }
        starts.push_back(start);
    }
    // Table order need not be stream order; sorting lets the next start bound each section's room.
    std::sort(starts.begin(), starts.end());
    if (std::adjacent_find(starts.begin(), starts.end()) != starts.end()) {
        return std::nullopt;
    }
    std::vector<Value> values;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::uint64_t start = starts[i];
        const std::uint64_t room = (i + 1 < starts.size() ? starts[i + 1] : part.Size()) - start;
        part.Need(start, start + SectionHeadBytes);
        const std::uint64_t stated = part.U32(start);
        const std::uint64_t entries = part.U32(start + 4);
        const std::uint64_t tableEnd = SectionHeadBytes + entries * TableEntryBytes;
        // A section without entries may state less than its own eight-byte head. With entries, the
        // table must fit in the stated size and that in the room, which keeps the Need below
        // within the stream.
        if (stated > room || (entries != 0 && tableEnd > stated)) {
            return std::nullopt;
        }
        part.Need(start + SectionHeadBytes, start + tableEnd);
        for (std::uint64_t j = 0; j < entries; ++j) {
            const std::uint64_t entry = start + SectionHeadBytes + j * TableEntryBytes;
            const std::uint64_t offset = part.U32(entry + 4);
            if (offset < tableEnd || offset >= stated) {
                return std::nullopt;
            }
            // Offsets in the table count from the section's start; from here on positions count
            // from the stream's start.
            values.push_back({part.U32(entry), start + offset, start + stated});
        }
    }
    return values;
}

// The values' bytes that no reading looks at: of each large value whose type is neither text, past
// its type and length, up to where the next value or section begins.
std::vector<Range> LeftOut(PartRead& part, const std::vector<Value>& values, std::vector<std::uint64_t> ends)
{
    std::sort(ends.begin(), ends.end());
    std::vector<Range> left;
    for (const Value& value : values) {
        // A dictionary does not begin with a type, so its first bytes must not be judged as one.
        // The test goes by position, so another property placed at the same offset is kept too.
        const bool named = std::any_of(values.begin(), values.end(), [&](const Value& other) {
            return other.id == PID_DICTIONARY && other.at == value.at;
        });
        // The search finds an end because the stream's size is among them and the value starts
        // before it. Entries sharing an offset get the same end, as upper_bound passes over equal
        // positions. A value at 1000 with the next at 1500 spans 500 bytes and is read whole.
        const std::uint64_t end = std::min(*std::upper_bound(ends.begin(), ends.end(), value.at), value.bodyEnd);
        if (named || end - value.at < LeftOutFrom) {
            continue;
        }
        part.Need(value.at, value.at + KeptBytes);
        const VARTYPE type = part.U16(value.at);
        // Decoding a text goes through its characters, so these stay. For a blob only the length
        // is taken, which lies within the 16 bytes kept.
        if (type != VT_LPSTR && type != VT_LPWSTR) {
            left.push_back({value.at + KeptBytes, end});
        }
    }
    std::sort(left.begin(), left.end(), [](const Range& a, const Range& b) { return a.from < b.from; });
    return left;
}

} // namespace

std::optional<PropertySetStream> ReadPropertySetValues(CompoundFile& file, const std::u16string& name)
{
    auto reader = file.OpenStream(name);
    if (!reader) {
        return std::nullopt;
    }
    if (reader->Size() < ReadInPartFrom) {
        std::vector<std::uint8_t> whole(static_cast<std::size_t>(reader->Size()));
        reader->Read(0, whole);
        return PropertySetStream::Parse(std::make_shared<const StreamBytes>(std::move(whole)));
    }
    PartRead part(*reader);
    std::vector<Range> left;
    if (const auto values = PlacedValues(part)) {
        std::vector<std::uint64_t> ends{part.Size()};
        for (const Value& value : *values) {
            ends.push_back(value.at);
            ends.push_back(value.bodyEnd);
        }
        left = LeftOut(part, *values, std::move(ends));
    }
    std::uint64_t at = 0;
    // Reads the gaps between the ranges left out, which must be sorted for this. Two properties at
    // one offset give the same range twice; the second time at is already past range.from and no
    // bytes are read.
    for (const Range& range : left) {
        part.Need(at, range.from);
        at = std::max(at, range.to);
    }
    part.Need(at, part.Size());
    return PropertySetStream::Parse(part.Bytes());
}

} // namespace platform::storage
