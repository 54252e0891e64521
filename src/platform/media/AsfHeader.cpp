#include "platform/media/AsfHeader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>

#include "platform/media/AsfObjects.h"
#include "platform/media/ByteReader.h"
#include "platform/media/MediaError.h"

namespace platform::media {

namespace {

constexpr uint64_t ObjectHeaderSize = 24; // GUID and 64-bit size
constexpr uint64_t HeaderObjectSize = 30; // plus the object count and two reserved bytes
// Far more than any real header (pictures included); keeps a damaged size from costing memory.
constexpr uint64_t MaxHeaderSize = 64ull << 20;
constexpr int MaxTopLevelObjects = 4096;

[[noreturn]] void Malformed(const std::string& what)
{
    throw MediaError("The ASF header is damaged: " + what);
}

struct Object {
    Guid id;
    std::span<const uint8_t> body;
};

// The next object of a list of objects that must fill `reader` exactly.
Object NextObject(ByteReader& reader)
{
    if (reader.Remaining() < ObjectHeaderSize)
        Malformed("an object is cut short");
    Object object;
    object.id = reader.ReadGuid();
    const uint64_t size = reader.U64();
    if (size < ObjectHeaderSize || size - ObjectHeaderSize > reader.Remaining())
        Malformed("an object's size does not fit its place");
    object.body = reader.Take(size - ObjectHeaderSize);
    return object;
}

// Per stream number, what the extended stream properties add.
using FrameTimes = std::map<uint16_t, uint64_t>;

AsfStreamKind KindOf(const Guid& type)
{
    if (type == asf::AudioMedia)
        return AsfStreamKind::Audio;
    if (type == asf::VideoMedia)
        return AsfStreamKind::Video;
    if (type == asf::CommandMedia)
        return AsfStreamKind::Command;
    if (type == asf::JfifMedia || type == asf::DegradableJpegMedia)
        return AsfStreamKind::Image;
    if (type == asf::FileTransferMedia)
        return AsfStreamKind::FileTransfer;
    if (type == asf::BinaryMedia)
        return AsfStreamKind::Binary;
    return AsfStreamKind::Other;
}

void ReadFileProperties(std::span<const uint8_t> body, AsfFileProperties& file)
{
    ByteReader r(body);
    r.Skip(16); // file id
    file.fileSize = r.U64();
    file.creationTime = r.U64();
    file.dataPackets = r.U64();
    file.playDuration = r.U64();
    file.sendDuration = r.U64();
    file.prerollMs = r.U64();
    file.flags = r.U32();
    r.Skip(8); // smallest and largest packet size
    file.maxBitrate = r.U32();
}

AsfStream ReadStreamProperties(std::span<const uint8_t> body)
{
    ByteReader r(body);
    AsfStream stream;
    stream.kind = KindOf(r.ReadGuid());
    r.Skip(16 + 8); // error correction type, time offset
    const uint32_t typeDataLength = r.U32();
    const uint32_t correctionDataLength = r.U32();
    const uint16_t flags = r.U16();
    stream.number = flags & 0x7F;
    stream.encrypted = (flags & 0x8000) != 0;
    r.Skip(4);
    ByteReader typeData(r.Take(typeDataLength));
    r.Skip(correctionDataLength);
    if (stream.kind == AsfStreamKind::Video && typeData.Remaining() >= 8) {
        stream.width = typeData.U32();
        stream.height = typeData.U32();
    }
    return stream;
}

void ReadExtendedStreamProperties(std::span<const uint8_t> body, AsfHeader& header, FrameTimes& frameTimes)
{
    ByteReader r(body);
    r.Skip(8 + 8 + 4 * 8); // times, bit rates, buffers, largest object, flags
    const uint16_t number = r.U16() & 0x7F;
    r.Skip(2);
    frameTimes[number] = r.U64();
    const uint16_t nameCount = r.U16();
    const uint16_t extensionCount = r.U16();
    for (uint16_t i = 0; i < nameCount; ++i) {
        r.Skip(2);
        r.Skip(r.U16());
    }
    for (uint16_t i = 0; i < extensionCount; ++i) {
        r.Skip(16 + 2);
        r.Skip(r.U32());
    }
    if (r.Remaining() == 0)
        return;
    // A stream that only the extension describes carries its own stream properties object.
    const Object embedded = NextObject(r);
    if (embedded.id != asf::StreamPropertiesObject || r.Remaining() != 0)
        Malformed("extended stream properties end in something else");
    header.streams.push_back(ReadStreamProperties(embedded.body));
}

void CheckContentDescription(std::span<const uint8_t> body)
{
    ByteReader r(body);
    uint64_t total = 0;
    for (int i = 0; i < 5; ++i)
        total += r.U16();
    r.Skip(total);
}

void CheckExtendedContentDescription(std::span<const uint8_t> body)
{
    ByteReader r(body);
    const uint16_t count = r.U16();
    for (uint16_t i = 0; i < count; ++i) {
        r.Skip(r.U16()); // name
        r.Skip(2);       // type
        r.Skip(r.U16()); // value
    }
}

void CheckMetadata(std::span<const uint8_t> body)
{
    ByteReader r(body);
    const uint16_t count = r.U16();
    for (uint16_t i = 0; i < count; ++i) {
        r.Skip(4); // language index, stream number
        const uint16_t nameLength = r.U16();
        r.Skip(2); // type
        const uint32_t dataLength = r.U32();
        r.Skip(nameLength);
        r.Skip(dataLength);
    }
}

void ReadHeaderExtension(std::span<const uint8_t> body, AsfHeader& header, FrameTimes& frameTimes)
{
    ByteReader r(body);
    r.Skip(16 + 2);
    const uint32_t dataSize = r.U32();
    if (dataSize != r.Remaining())
        Malformed("the header extension's size does not fit its place");
    while (r.Remaining() > 0) {
        const Object object = NextObject(r);
        if (object.id == asf::ExtendedStreamPropertiesObject)
            ReadExtendedStreamProperties(object.body, header, frameTimes);
        else if (object.id == asf::MetadataObject || object.id == asf::MetadataLibraryObject)
            CheckMetadata(object.body);
    }
}

void ReadHeaderObject(const Object& object, AsfHeader& header, FrameTimes& frameTimes, bool& sawFileProperties)
{
    if (object.id == asf::FilePropertiesObject) {
        ReadFileProperties(object.body, header.file);
        sawFileProperties = true;
    } else if (object.id == asf::StreamPropertiesObject) {
        header.streams.push_back(ReadStreamProperties(object.body));
    } else if (object.id == asf::HeaderExtensionObject) {
        ReadHeaderExtension(object.body, header, frameTimes);
    } else if (object.id == asf::ContentDescriptionObject) {
        CheckContentDescription(object.body);
    } else if (object.id == asf::ExtendedContentDescriptionObject) {
        CheckExtendedContentDescription(object.body);
    } else if (object.id == asf::ContentEncryptionObject || object.id == asf::ExtendedContentEncryptionObject) {
        header.contentEncrypted = true;
    } else if (object.id == asf::DigitalSignatureObject) {
        header.digitallySigned = true;
    }
}

uint64_t HeaderSizeOf(std::span<const uint8_t> start)
{
    if (!LooksLikeAsf(start))
        throw MediaError("Not an ASF file");
    ByteReader r(start);
    r.Skip(16);
    const uint64_t size = r.U64();
    if (size < HeaderObjectSize || size > MaxHeaderSize)
        Malformed("the header's size is impossible");
    return size;
}

} // namespace

uint64_t AsfHeader::Duration() const
{
    const uint64_t preroll = file.prerollMs * 10000;
    return file.playDuration > preroll ? file.playDuration - preroll : 0;
}

bool AsfHeader::HasStream(AsfStreamKind kind) const
{
    return std::any_of(streams.begin(), streams.end(), [kind](const AsfStream& s) { return s.kind == kind; });
}

bool LooksLikeAsf(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 16
        && std::equal(asf::HeaderObject.bytes.begin(), asf::HeaderObject.bytes.end(), bytes.begin());
}

AsfHeader ParseAsfHeader(std::span<const uint8_t> bytes)
{
    const uint64_t size = HeaderSizeOf(bytes);
    if (size > bytes.size())
        Malformed("the header is cut short");
    ByteReader r(bytes.first(static_cast<size_t>(size)));
    r.Skip(HeaderObjectSize);
    AsfHeader header;
    FrameTimes frameTimes;
    bool sawFileProperties = false;
    while (r.Remaining() > 0)
        ReadHeaderObject(NextObject(r), header, frameTimes, sawFileProperties);
    if (!sawFileProperties)
        Malformed("it has no file properties");
    for (AsfStream& stream : header.streams) {
        const auto time = frameTimes.find(stream.number);
        if (time != frameTimes.end())
            stream.averageTimePerFrame = time->second;
    }
    return header;
}

namespace {

std::vector<uint8_t> ReadBytes(std::ifstream& in, uint64_t offset, uint64_t count)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    if (static_cast<uint64_t>(in.gcount()) != count)
        throw MediaError("The ASF file is cut short");
    return bytes;
}

// The objects after the header (data, then any indexes) are walked by their sizes only.
bool HasIndexObject(std::ifstream& in, uint64_t offset, uint64_t fileSize)
{
    for (int i = 0; i < MaxTopLevelObjects && offset + ObjectHeaderSize <= fileSize; ++i) {
        const std::vector<uint8_t> head = ReadBytes(in, offset, ObjectHeaderSize);
        ByteReader r(head);
        const Guid id = r.ReadGuid();
        const uint64_t size = r.U64();
        if (id == asf::SimpleIndexObject || id == asf::IndexObject)
            return true;
        if (size < ObjectHeaderSize || size > fileSize - offset)
            return false; // a live stream's data object may not know its size
        offset += size;
    }
    return false;
}

} // namespace

AsfHeader ReadAsfFile(const std::string& path)
{
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in)
        throw MediaError("Cannot read " + path);
    if (fileSize < HeaderObjectSize)
        throw MediaError("Not an ASF file: " + path);
    const uint64_t size = HeaderSizeOf(ReadBytes(in, 0, HeaderObjectSize));
    if (size > fileSize)
        Malformed("the header is longer than the file");
    AsfHeader header = ParseAsfHeader(ReadBytes(in, 0, size));
    header.hasIndex = HasIndexObject(in, size, fileSize);
    return header;
}

void UpdateAsfFileSize(const std::string& path)
{
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(path, ec);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    if (ec || !file)
        throw MediaError("Cannot update " + path);
    const std::vector<uint8_t> bytes = [&] {
        std::ifstream reader(path, std::ios::binary);
        const uint64_t size = HeaderSizeOf(ReadBytes(reader, 0, HeaderObjectSize));
        return ReadBytes(reader, 0, std::min(size, fileSize));
    }();
    ParseAsfHeader(bytes); // the header must hold together before anything is written into it
    ByteReader r(std::span<const uint8_t>(bytes).subspan(HeaderObjectSize));
    while (r.Remaining() > 0) {
        const uint64_t offset = bytes.size() - r.Remaining();
        const Object object = NextObject(r);
        if (object.id != asf::FilePropertiesObject)
            continue;
        AsfFileProperties properties;
        ReadFileProperties(object.body, properties);
        if (properties.flags & 1)
            return;
        uint8_t field[8];
        for (int i = 0; i < 8; ++i)
            field[i] = static_cast<uint8_t>(fileSize >> (8 * i));
        file.seekp(static_cast<std::streamoff>(offset + ObjectHeaderSize + 16));
        file.write(reinterpret_cast<const char*>(field), sizeof field);
        if (!file.flush())
            throw MediaError("Cannot update " + path);
        return;
    }
}

} // namespace platform::media

namespace platform::media {

namespace {

// The header object's bytes of the file (the whole header, checked to hold together).
std::vector<uint8_t> HeaderBytes(const std::string& path)
{
    std::error_code ec;
    const uint64_t fileSize = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in)
        throw MediaError("Cannot read " + path);
    const uint64_t size = HeaderSizeOf(ReadBytes(in, 0, HeaderObjectSize));
    if (size > fileSize)
        Malformed("the header is longer than the file");
    std::vector<uint8_t> bytes = ReadBytes(in, 0, size);
    ParseAsfHeader(bytes);
    return bytes;
}

struct ContentDescription {
    uint64_t offset = 0; // of the object in the header
    uint64_t size = 0;
    std::array<std::span<const uint8_t>, ContentFieldCount> fields;
};

std::optional<ContentDescription> FindContentDescription(std::span<const uint8_t> header)
{
    ByteReader r(header.subspan(HeaderObjectSize));
    while (r.Remaining() > 0) {
        const uint64_t offset = header.size() - r.Remaining();
        const Object object = NextObject(r);
        if (object.id != asf::ContentDescriptionObject)
            continue;
        ByteReader body(object.body);
        std::array<uint16_t, ContentFieldCount> lengths{};
        for (uint16_t& length : lengths)
            length = body.U16();
        ContentDescription found{offset, ObjectHeaderSize + object.body.size(), {}};
        for (size_t i = 0; i < ContentFieldCount; ++i)
            found.fields[i] = body.Take(lengths[i]);
        return found;
    }
    return std::nullopt;
}

void PutLittleEndian(std::vector<uint8_t>& bytes, uint64_t offset, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[static_cast<size_t>(offset) + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The header with the content description's fields replaced by `fields`, sizes adjusted.
std::vector<uint8_t> WithContentFields(std::span<const uint8_t> header, const ContentDescription& description,
                                       const std::array<std::span<const uint8_t>, ContentFieldCount>& fields)
{
    std::vector<uint8_t> object(ObjectHeaderSize + 2 * ContentFieldCount);
    std::copy_n(asf::ContentDescriptionObject.bytes.begin(), 16, object.begin());
    for (size_t i = 0; i < ContentFieldCount; ++i) {
        PutLittleEndian(object, ObjectHeaderSize + 2 * i, fields[i].size(), 2);
        object.insert(object.end(), fields[i].begin(), fields[i].end());
    }
    PutLittleEndian(object, 16, object.size(), 8);
    std::vector<uint8_t> out(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(description.offset));
    out.insert(out.end(), object.begin(), object.end());
    out.insert(out.end(), header.begin() + static_cast<std::ptrdiff_t>(description.offset + description.size),
               header.end());
    PutLittleEndian(out, 16, out.size(), 8);
    return out;
}

// Writes the new header and the rest of the old file after it to a file beside it, then puts that
// file in the old one's place.
void ReplaceHeader(const std::string& path, std::span<const uint8_t> oldHeader, std::span<const uint8_t> newHeader)
{
    const std::string next = path + ".header";
    {
        std::ifstream in(path, std::ios::binary);
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(newHeader.data()), static_cast<std::streamsize>(newHeader.size()));
        in.seekg(static_cast<std::streamoff>(oldHeader.size()));
        std::vector<char> chunk(1 << 20);
        while (in && out) {
            in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            out.write(chunk.data(), in.gcount());
        }
        out.flush();
        if (!out || in.bad()) {
            std::error_code ignored;
            std::filesystem::remove(next, ignored);
            throw MediaError("Cannot update " + path);
        }
    }
    std::error_code ec;
    std::filesystem::rename(next, path, ec);
    if (ec) {
        std::filesystem::remove(next, ec);
        throw MediaError("Cannot update " + path);
    }
}

} // namespace

std::array<bool, ContentFieldCount> AbsentContentFields(const std::string& path)
{
    const std::vector<uint8_t> header = HeaderBytes(path);
    std::array<bool, ContentFieldCount> absent{};
    const std::optional<ContentDescription> description = FindContentDescription(header);
    for (size_t i = 0; i < ContentFieldCount; ++i)
        absent[i] = !description || description->fields[i].empty();
    return absent;
}

void DropEmptyContentFields(const std::string& path, const std::array<bool, ContentFieldCount>& absent)
{
    const std::vector<uint8_t> header = HeaderBytes(path);
    const std::optional<ContentDescription> description = FindContentDescription(header);
    if (!description)
        return;
    std::array<std::span<const uint8_t>, ContentFieldCount> fields = description->fields;
    bool dropped = false;
    for (size_t i = 0; i < ContentFieldCount; ++i) {
        const bool onlyTerminator = fields[i].size() == 2 && fields[i][0] == 0 && fields[i][1] == 0;
        if (absent[i] && onlyTerminator) {
            fields[i] = {};
            dropped = true;
        }
    }
    if (dropped)
        ReplaceHeader(path, header, WithContentFields(header, *description, fields));
}

} // namespace platform::media
