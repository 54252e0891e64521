// The ASF header reader over headers built here object by object.
#include "platform/media/AsfHeader.h"
#include "platform/media/AsfObjects.h"
#include "platform/media/HeaderFacts.h"
#include "platform/media/MediaError.h"

#include <gtest/gtest.h>

using namespace platform::media;

namespace {

using Bytes = std::string;

// Builds ASF headers as byte strings from the inside out and checks what the reader makes of them.
// Small helpers write fields and objects, Header wraps the children, and Parse hands the bytes to
// ParseAsfHeader. Tests then look at the parsed header directly or turn it into named facts and
// pick one with FactNamed. The refusal test changes single bytes at fixed offsets, so it depends
// on the exact layout the helpers write.
Bytes Le(uint64_t value, int size)
{
    Bytes out;
    for (int i = 0; i < size; ++i)
        out += static_cast<char>(value >> (8 * i));
    return out;
}

Bytes Id(const Guid& guid)
{
    return Bytes(guid.bytes.begin(), guid.bytes.end());
}

// The size field counts the object's own head, 16 bytes of id and 8 of size, so an empty body
// gives 24.
Bytes Object(const Guid& id, const Bytes& body)
{
    return Id(id) + Le(24 + body.size(), 8) + body;
}

Bytes Header(const std::vector<Bytes>& children)
{
    // The child count and two fixed bytes follow the 24-byte head, which puts the first child at
    // offset 30.
    Bytes body = Le(children.size(), 4) + "\x01\x02";
    for (const Bytes& child : children)
        body += child;
    return Object(asf::HeaderObject, body);
}

struct FileFields {
    uint64_t size = 5000;
    // Counted in units of 100 ns, while the preroll below is in milliseconds.
    uint64_t playDuration = 50'000'000; // 5 s
    uint64_t prerollMs = 3000;
    // Bit 0 marks a broadcast and bit 1 a seekable file, so the default is seekable only.
    uint32_t flags = 2;
    uint32_t maxBitrate = 64000;
};

Bytes FileProperties(const FileFields& f = {})
{
    // The duration is written twice, as play and as send duration, and 3200 as both smallest and
    // largest packet size. The body is 80 bytes, the whole object 104.
    return Object(asf::FilePropertiesObject,
                  Bytes(16, 'i') + Le(f.size, 8) + Le(0, 8) + Le(1, 8) + Le(f.playDuration, 8) + Le(f.playDuration, 8)
                      + Le(f.prerollMs, 8) + Le(f.flags, 4) + Le(3200, 4) + Le(3200, 4) + Le(f.maxBitrate, 4));
}

Bytes StreamProperties(const Guid& type, uint64_t number, const Bytes& typeData = {}, bool encrypted = false)
{
    // The stream number shares a 16-bit word with the encryption flag in its top bit: encrypted
    // stream 1 is 0x8001, stored as 01 80.
    return Object(asf::StreamPropertiesObject,
                  Id(type) + Bytes(16, 'e') + Le(0, 8) + Le(typeData.size(), 4) + Le(0, 4)
                      + Le(number | (encrypted ? 0x8000u : 0u), 2) + Le(0, 4) + typeData);
}

Bytes VideoData(uint32_t width, uint32_t height)
{
    return Le(width, 4) + Le(height, 4) + "\x02" + Le(0, 2);
}

Bytes ExtendedStreamProperties(uint64_t number, uint64_t timePerFrame, const Bytes& embedded = {})
{
    // One stream name and no payload extension are declared, so a reader has to step over the name
    // to reach the embedded object.
    return Object(asf::ExtendedStreamPropertiesObject,
                  Le(0, 8) + Le(0, 8) + Bytes(32, '\0') + Le(number, 2) + Le(0, 2) + Le(timePerFrame, 8) + Le(1, 2)
                      + Le(0, 2) + Le(9, 2) + Le(4, 2) + "name" + embedded);
}

Bytes HeaderExtension(const std::vector<Bytes>& children)
{
    Bytes data;
    for (const Bytes& child : children)
        data += child;
    // The data size sits 18 bytes into the body, after the 16-byte id and a 2-byte field.
    return Object(asf::HeaderExtensionObject, Bytes(16, 'r') + Le(6, 2) + Le(data.size(), 4) + data);
}

AsfHeader Parse(const Bytes& bytes)
{
    // Callers pass temporaries and use the result after these are gone, so the header must not
    // point into the bytes.
    return ParseAsfHeader({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

Attribute FactNamed(const std::vector<Attribute>& facts, const std::string& name)
{
    for (const Attribute& fact : facts)
        if (fact.name == name)
            return fact;
    // A missing fact comes back as a text value no test expects, so the comparison fails and
    // prints it.
    return Attribute{"<none>", 0, std::string("<none>"), true};
}

} // namespace

TEST(AsfHeader, FilePropertiesGiveDurationBitrateAndFlags)
{
    FileFields fields;
    fields.flags = 1; // broadcast, not seekable
    const AsfHeader header = Parse(Header({FileProperties(fields), StreamProperties(asf::AudioMedia, 1)}));
    // The preroll is taken off: 50,000,000 less 3000 ms, or 30,000,000 units, leaves 20,000,000.
    EXPECT_EQ(header.Duration(), 20'000'000u);
    EXPECT_TRUE(header.Broadcast());
    EXPECT_FALSE(header.Seekable());
    const auto facts = detail::AsfHeaderFacts(header, 1234, false);
    EXPECT_EQ(FactNamed(facts, "Bitrate").value, AttributeValue(uint32_t{64000}));
    EXPECT_EQ(FactNamed(facts, "FileSize").value, AttributeValue(uint64_t{5000}));
    EXPECT_EQ(FactNamed(facts, "Can_Skip_Forward").value, AttributeValue(false));
    EXPECT_EQ(FactNamed(facts, "HasVideo").value, AttributeValue(false));

    fields.prerollMs = 9000; // longer than the play duration
    fields.size = 0;         // unknown: the size on disk is taken
    const auto short_ = Parse(Header({FileProperties(fields)}));
    // 90,000,000 units of preroll exceed the 50,000,000 played; an unsigned subtraction would
    // wrap, so the result has to stop at 0.
    EXPECT_EQ(short_.Duration(), 0u);
    EXPECT_EQ(FactNamed(detail::AsfHeaderFacts(short_, 1234, false), "FileSize").value, AttributeValue(uint64_t{1234}));
}

TEST(AsfHeader, StreamsOfTheHeaderAndOfItsExtension)
{
    const AsfHeader header = Parse(Header({
        FileProperties(),
        StreamProperties(asf::VideoMedia, 2, VideoData(640, 480)),
        HeaderExtension({ExtendedStreamProperties(2, 400000),
                         ExtendedStreamProperties(3, 0, StreamProperties(asf::CommandMedia, 3))}),
        Object(asf::ContentEncryptionObject, Bytes(8, '\0')),
    }));
    // Stream 2 is described in the header and again in the extension but counts once; stream 3 is
    // known only from the object embedded in the extension.
    ASSERT_EQ(header.streams.size(), 2u);
    const auto facts = detail::AsfHeaderFacts(header, 0, true);
    EXPECT_EQ(FactNamed(facts, "WM/VideoWidth").value, AttributeValue(uint32_t{640}));
    EXPECT_EQ(FactNamed(facts, "WM/VideoHeight").value, AttributeValue(uint32_t{480}));
    // One second is 10,000,000 units, and 400,000 a frame gives 25.
    EXPECT_EQ(FactNamed(facts, "WM/VideoFrameRate").value, AttributeValue(uint32_t{25}));
    EXPECT_EQ(FactNamed(facts, "HasScript").value, AttributeValue(true));
    EXPECT_EQ(FactNamed(facts, "HasAudio").value, AttributeValue(false));
    EXPECT_EQ(FactNamed(facts, "Is_Protected").value, AttributeValue(true));
    // The header holds no picture; the true passed to AsfHeaderFacts is what shows here.
    EXPECT_EQ(FactNamed(facts, "HasAttachedImages").value, AttributeValue(true));

    // Here no encryption object is present, so the stream's own flag must be enough.
    const AsfHeader encryptedStream = Parse(Header({FileProperties(), StreamProperties(asf::AudioMedia, 1, {}, true)}));
    EXPECT_EQ(FactNamed(detail::AsfHeaderFacts(encryptedStream, 0, false), "Is_Protected").value, AttributeValue(true));
}

TEST(AsfHeader, RefusesHeadersThatDoNotAddUp)
{
    const Bytes good = Header({FileProperties(), StreamProperties(asf::AudioMedia, 1)});
    Bytes childTooLong = good;
    // The low size byte of the first child goes from 104 to 127, so that child reaches 23 bytes
    // into the stream object and the next one would be read from its middle.
    childTooLong[30 + 16] = '\x7f';
    Bytes childTooShort = good;
    // A size of 10 is less than the 24 bytes of the child's own head.
    childTooShort[30 + 16] = 10;
    childTooShort[30 + 17] = 0;
    Bytes headerTooShort = good;
    headerTooShort[16] = 20;
    // The stream claims 1000 bytes of type data, but its object ends right after the fixed fields.
    const Bytes streamDataOverrun = Header(
        {FileProperties(),
         Object(asf::StreamPropertiesObject,
                Id(asf::AudioMedia) + Bytes(16, 'e') + Le(0, 8) + Le(1000, 4) + Le(0, 4) + Le(1, 2) + Le(0, 4))});
    Bytes extensionSize = HeaderExtension({ExtendedStreamProperties(1, 0)});
    extensionSize[24 + 18] = 1; // data size no longer that of the extension's objects
    // Four bytes follow where only an embedded object may stand, too few for an object's head.
    const Bytes extendedTrailer =
        Object(asf::ExtendedStreamPropertiesObject,
               Le(0, 8) + Le(0, 8) + Bytes(32, '\0') + Le(1, 2) + Le(0, 2) + Le(0, 8) + Le(0, 2) + Le(0, 2) + "junk");
    // Three descriptors are announced, the first with a name of 200 bytes, and one byte is there.
    const Bytes badDescriptors = Object(asf::ExtendedContentDescriptionObject, Le(3, 2) + Le(200, 2) + "x");
    const Bytes cases[] = {
        "",
        Bytes(29, '\0'),
        good.substr(0, good.size() - 1),
        childTooLong,
        childTooShort,
        headerTooShort,
        Header({StreamProperties(asf::AudioMedia, 1)}), // no file properties
        Header({FileProperties(), "\x01\x02\x03"}),     // bytes that are no object
        streamDataOverrun,
        Header({FileProperties(), extensionSize}),
        Header({FileProperties(), HeaderExtension({extendedTrailer})}),
        Header({FileProperties(), badDescriptors}),
        Header({FileProperties(), Object(asf::ContentDescriptionObject, Le(100, 2) + Le(0, 8))}),
    };
    // The unchanged header must parse, or the refusals of its altered copies would prove nothing.
    EXPECT_NO_THROW(Parse(good));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THROW(Parse(cases[i]), MediaError) << "case " << i;
}

TEST(AsfHeader, GuidsInRegistryForm)
{
    // The first three groups are stored low byte first, so F8699E40 lies in a file as 40 9E 69 F8
    // and has to be turned round for the text; the last eight bytes keep their order.
    EXPECT_EQ(asf::AudioMedia.ToString(), "{F8699E40-5B4D-11CF-A8FD-00805F5C442B}");
    EXPECT_EQ(asf::HeaderObject.ToString(), "{75B22630-668E-11CF-A6D9-00AA0062CE6C}");
}
