// MPEG audio files (mp3): the ID3v2 frames under their player names, the header facts from TagLib's
// audio properties.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/apetag.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegheader.h>
#include <taglib/mpegproperties.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include "platform/media/Container.h"
#include "platform/media/HeaderFacts.h"
#include "platform/media/Id3Names.h"
#include "platform/media/Id3RawTag.h"
#include "platform/media/Id3v1Tag.h"
#include "platform/media/MediaError.h"
#include "platform/media/TagText.h"
#include "platform/media/TagWindowStream.h"

namespace platform::media::detail {

namespace {

using TagLib::ID3v2::Frame;

std::string FrameId(const Frame& frame)
{
    const TagLib::ByteVector id = frame.frameID();
    return std::string(id.data(), id.size());
}

// A frame TagLib could not parse (compressed, encrypted, damaged) keeps its id but is an
// UnknownFrame: its kind is asked, never assumed from the id.
template <typename Kind>
const Kind* As(const Frame& frame)
{
    return dynamic_cast<const Kind*>(&frame);
}

// The player's name of a frame, or empty for frames that have none.
std::string NameOf(const Frame& frame)
{
    const std::string id = FrameId(frame);
    if (id == "TXXX") {
        const auto* text = As<TagLib::ID3v2::UserTextIdentificationFrame>(frame);
        return text ? ToUtf8(text->description()) : std::string();
    }
    if (id == "COMM") {
        const auto* comment = As<TagLib::ID3v2::CommentsFrame>(frame);
        if (!comment || !comment->description().isEmpty())
            return {};
    }
    if (id == "USLT") {
        const auto* lyrics = As<TagLib::ID3v2::UnsynchronizedLyricsFrame>(frame);
        if (!lyrics || !lyrics->description().isEmpty())
            return {};
    }
    return std::string(PlayerNameOfFrame(id));
}

// A genre given by its ID3v1 number, "13" or "(13)" (ID3v2.3 also writes "(13)Pop"), is shown by
// its name; a number the list does not know stays as it is.
std::string GenreText(const std::string& text)
{
    std::string digits = text;
    if (digits.size() > 2 && digits.front() == '(' && digits.find(')') != std::string::npos) {
        const std::string rest = digits.substr(digits.find(')') + 1);
        digits = digits.substr(1, digits.find(')') - 1);
        if (!rest.empty())
            return rest;
    }
    if (digits.empty() || digits.size() > 3
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return text;
    const TagLib::String name = TagLib::ID3v1::genre(std::stoi(digits));
    return name.isEmpty() ? text : ToUtf8(name);
}

// Every value of a text frame that holds several (ID3v2.4 separates them by a zero), in order,
// joined by "; " as the program joins the entries of its other lists (recipients, dates).
std::string JoinedValues(const TagLib::StringList& values, bool genres)
{
    std::string joined;
    for (const TagLib::String& value : values) {
        if (!joined.empty())
            joined += "; ";
        joined += genres ? GenreText(ToUtf8(value)) : ToUtf8(value);
    }
    return joined;
}

AttributeValue ValueOf(const Frame& frame)
{
    const std::string id = FrameId(frame);
    if (const auto* picture = As<TagLib::ID3v2::AttachedPictureFrame>(frame); id == "APIC" && picture) {
        const TagLib::ByteVector data = picture->picture();
        return std::vector<uint8_t>(data.begin(), data.end());
    }
    if (const auto* text = As<TagLib::ID3v2::UserTextIdentificationFrame>(frame); id == "TXXX" && text) {
        TagLib::StringList values = text->fieldList();
        if (!values.isEmpty())
            values.erase(values.begin()); // the description
        return JoinedValues(values, false);
    }
    if (const auto* text = As<TagLib::ID3v2::TextIdentificationFrame>(frame); text && id[0] == 'T')
        return JoinedValues(text->fieldList(), id == "TCON");
    return ToUtf8(frame.toString());
}

// TagLib keeps a frame's header, with its compression and encryption flags, protected: a derived
// class may name the member, and the pointer to it reads the header of any frame.
struct FrameFlags : Frame {
    static bool Encrypted(const Frame& frame) { return HeaderOf(frame).encryption(); }
    static bool Compressed(const Frame& frame) { return HeaderOf(frame).compression(); }

private:
    static const Header& HeaderOf(const Frame& frame)
    {
        constexpr auto header = &FrameFlags::header;
        return *(frame.*header)();
    }
};

// A frame TagLib could not open: encrypted, or compressed data that does not inflate (TagLib then
// gives it no content; an empty value is never worth compressing). It has no value to show, and a
// write would lose it.
bool Unreadable(const Frame& frame)
{
    if (FrameFlags::Encrypted(frame))
        return true;
    if (!FrameFlags::Compressed(frame))
        return false;
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<uint8_t>>)
                return v.empty();
            else
                return false;
        },
        ValueOf(frame));
}

// Frames an ID3v2.3 tag does not have (TagLib drops them when it writes one).
bool IsNewInVersion4(const std::string& id)
{
    static const std::set<std::string> ids = {"TMOO", "TSST", "TSOA", "TSOP", "TSOT", "TPRO", "TDRL", "TDTG"};
    return ids.count(id) != 0;
}

std::unique_ptr<Frame> FrameFor(const std::string& name, const std::string& value, unsigned version)
{
    const TagLib::String::Type encoding = version == 4 ? TagLib::String::UTF8 : TagLib::String::UTF16;
    std::string id(FrameOfPlayerName(name));
    if (version < 4 && IsNewInVersion4(id))
        id.clear();
    const TagLib::String text = FromUtf8(value);
    if (id.empty()) {
        auto frame = std::make_unique<TagLib::ID3v2::UserTextIdentificationFrame>(encoding);
        frame->setDescription(FromUtf8(name));
        frame->setText(text);
        return frame;
    }
    if (id == "COMM") {
        auto frame = std::make_unique<TagLib::ID3v2::CommentsFrame>(encoding);
        frame->setLanguage("eng");
        frame->setText(text);
        return frame;
    }
    if (id == "USLT") {
        auto frame = std::make_unique<TagLib::ID3v2::UnsynchronizedLyricsFrame>(encoding);
        frame->setLanguage("eng");
        frame->setText(text);
        return frame;
    }
    if (id[0] == 'W') {
        auto frame = std::make_unique<TagLib::ID3v2::UrlLinkFrame>(TagLib::ByteVector(id.c_str(), 4));
        frame->setUrl(text);
        return frame;
    }
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(TagLib::ByteVector(id.c_str(), 4), encoding);
    frame->setText(text);
    return frame;
}

// Where TagLib 1.13 stops reading a tag's frames, when it stops short of them: it takes an
// ID3v2.4 extended header off both the start and the length of the frames, so that it misses the
// frames in the tag's last bytes (without padding, the last frame), and it ends the tag at the first
// frame of size 0 (an empty TENC or TCOP some taggers write), where other readers skip that frame.
std::optional<size_t> WhereTagLibStops(const RawTag& raw)
{
    std::optional<size_t> stop;
    if (raw.version == 4 && raw.extendedSize != 0) {
        const size_t lost = raw.extendedSize + (raw.footer ? 10 : 0) + 10;
        stop = raw.bodySize > lost ? raw.bodySize - lost : 0;
    }
    const auto empty =
        std::find_if(raw.frames.begin(), raw.frames.end(), [](const RawFrame& f) { return f.data.empty(); });
    if (empty != raw.frames.end())
        stop = std::min(stop.value_or(empty->offset), empty->offset);
    return stop;
}

// The frames past that point are parsed from the file's own bytes and added, so that a write keeps
// them too; an empty frame holds no value and is left out, as TagLib leaves it out.
void AddFramesTagLibMissed(TagLib::ID3v2::Tag& tag, const std::string& path)
{
    const TagLib::ID3v2::Header& header = *tag.header();
    if (header.majorVersion() < 3)
        return;
    const std::optional<RawTag> raw = ReadRawTag(path);
    const std::optional<size_t> stop = raw ? WhereTagLibStops(*raw) : std::nullopt;
    if (!stop)
        return;
    for (const RawFrame& frame : raw->frames) {
        if (frame.offset < *stop || frame.data.empty())
            continue;
        const TagLib::ByteVector bytes(frame.whole.data(), static_cast<unsigned>(frame.whole.size()));
        if (Frame* parsed = TagLib::ID3v2::FrameFactory::instance()->createFrame(bytes, &header))
            tag.addFrame(parsed);
    }
}

// What TagLib is opened for: reading sees only the places of the tags (however large the file),
// writing the whole file.
enum class Mp3Use { ReadTagsAndAudio, ReadTags, Write };

std::unique_ptr<TagLib::IOStream> StreamFor(const std::string& path, Mp3Use use)
{
    if (use == Mp3Use::Write)
        return std::make_unique<TagLib::FileStream>(path.c_str());
    return std::make_unique<TagWindowStream>(path);
}

class OpenedMp3 {
public:
    // A file is read when TagLib finds an audio frame or an ID3v2 tag with frames in it, also behind
    // garbage: a file without audio still has its tag and size.
    explicit OpenedMp3(const std::string& path, Mp3Use use = Mp3Use::ReadTagsAndAudio)
        : stream_(StreamFor(path, use)),
          file_(stream_.get(), TagLib::ID3v2::FrameFactory::instance(), use != Mp3Use::ReadTags)
    {
        const bool readAudio = use != Mp3Use::ReadTags;
        if (!file_.isValid() || (readAudio && !file_.audioProperties()))
            throw MediaError("Not a readable MPEG audio file: " + path);
        TagLib::ID3v2::Tag* tag = file_.hasID3v2Tag() ? file_.ID3v2Tag(false) : nullptr;
        if (tag)
            AddFramesTagLibMissed(*tag, path);
        if ((!tag || tag->frameList().isEmpty()) && !HasAudio())
            throw MediaError("Not a readable MPEG audio file: " + path);
    }
    TagLib::MPEG::File& File() { return file_; }
    bool HasAudio() { return file_.firstFrameOffset() >= 0; }

private:
    // Declared first: TagLib's file reads it until it is gone.
    std::unique_ptr<TagLib::IOStream> stream_;
    TagLib::MPEG::File file_;
};

// The stream's bit rate in kbps: the first frame's for a constant-rate stream, TagLib's average
// for one whose first frame carries a "Xing" (variable-rate) header. An "Info" header, which
// encoders write into constant-rate streams too, counts the tag and padding into TagLib's average.
int StreamBitrateKbps(TagLib::MPEG::File& file, const TagLib::MPEG::Properties& properties)
{
    const long first = file.firstFrameOffset();
    if (first < 0)
        return properties.bitrate();
    const TagLib::MPEG::Header header(&file, first, false);
    if (!header.isValid() || header.bitrate() <= 0)
        return properties.bitrate();
    file.seek(first);
    const TagLib::ByteVector frame = file.readBlock(static_cast<unsigned long>(std::max(header.frameLength(), 4)));
    return frame.find("Xing") >= 0 ? properties.bitrate() : header.bitrate();
}

// An APE tag's title stands for the file's title where the ID3v2 tag has none. A new title is
// written into the ID3v2 tag, which readers take before the APE tag.
void AddApeTitle(TagLib::MPEG::File& file, std::vector<Entry>& stored)
{
    const bool titled =
        std::any_of(stored.begin(), stored.end(), [](const Entry& e) { return e.attribute.name == "Title"; });
    TagLib::APE::Tag* ape = file.APETag(false);
    if (titled || !ape || ape->title().isEmpty())
        return;
    stored.push_back(Entry{Attribute{"Title", 0, ToUtf8(ape->title()), false}, 0, false, false});
}

// An ID3v1 tag's fields stand for those the ID3v2 tag (or the APE title) does not hold: where both
// hold one, ID3v2 wins, as other readers have it.
void AddId3v1Values(const std::string& path, std::vector<Entry>& stored)
{
    const std::optional<Id3v1Tag> v1 = Id3v1Tag::Read(path);
    if (!v1)
        return;
    for (auto& field : v1->Values()) {
        const bool held =
            std::any_of(stored.begin(), stored.end(), [&](const Entry& e) { return e.attribute.name == field.first; });
        if (!held)
            stored.push_back(Entry{Attribute{field.first, 0, std::move(field.second), false}, 0, false, false});
    }
}

// The ID3v1 tag as it is after the changed entries were written in step: each changed field takes
// the first value of its name.
void WriteInStep(Id3v1Tag& v1, const std::vector<Entry>& entries)
{
    std::set<std::string> done;
    for (const Entry& e : entries) {
        if (!e.changed || e.attribute.readOnly || !Id3v1Tag::Holds(e.attribute.name)
            || !done.insert(e.attribute.name).second)
            continue;
        const auto first = std::find_if(entries.begin(), entries.end(), [&](const Entry& other) {
            return !other.attribute.readOnly && other.attribute.name == e.attribute.name;
        });
        v1.Set(e.attribute.name, std::get<std::string>(first->attribute.value));
    }
}

// The written file's ID3v1 tag must be the original's with the edits in step, byte for byte, and
// a file that had none must have none.
std::optional<std::string> Id3v1Change(const std::string& original, const std::string& written,
                                       const std::vector<Entry>& entries)
{
    std::optional<Id3v1Tag> expected = Id3v1Tag::Read(original);
    const std::optional<Id3v1Tag> found = Id3v1Tag::Read(written);
    if (!expected)
        return found ? std::optional<std::string>("an ID3v1 tag would be added") : std::nullopt;
    if (!found)
        return "the ID3v1 tag would be lost";
    WriteInStep(*expected, entries);
    if (expected->Bytes() != found->Bytes())
        return "the ID3v1 tag would not be written in step with the ID3v2 tag";
    return std::nullopt;
}

// Every frame of the ID3v2 tag as it would be written, by id, with the player's name it has.
struct RenderedFrame {
    std::string id;
    std::string name;
    TagLib::ByteVector bytes;
};

std::vector<RenderedFrame> RenderedFrames(const std::string& path)
{
    OpenedMp3 mp3(path, Mp3Use::ReadTags);
    std::vector<RenderedFrame> frames;
    if (TagLib::ID3v2::Tag* tag = mp3.File().ID3v2Tag(false))
        for (const Frame* frame : tag->frameList())
            frames.push_back({FrameId(*frame), NameOf(*frame), frame->render()});
    return frames;
}

// Whether a frame may differ because the entries of one of the names changed.
bool MayChange(const std::string& id, const std::set<std::string>& changed)
{
    if (changed.count(std::string(PlayerNameOfFrame(id))))
        return true;
    return std::any_of(changed.begin(), changed.end(), [&](const std::string& name) {
        const std::string_view own = FrameOfPlayerName(name);
        return own == id || (own.empty() && id == "TXXX");
    });
}

class Mp3Container : public Container {
public:
    std::vector<Entry> Read(const std::string& path) const override
    {
        OpenedMp3 mp3(path);
        std::vector<Entry> stored;
        if (TagLib::ID3v2::Tag* tag = mp3.File().ID3v2Tag(false)) {
            for (const Frame* frame : tag->frameList()) {
                const std::string name = NameOf(*frame);
                if (!name.empty() && !Unreadable(*frame))
                    stored.push_back(Entry{Attribute{name, 0, ValueOf(*frame), false}, 0, false, false});
            }
        }
        AddApeTitle(mp3.File(), stored);
        AddId3v1Values(path, stored);
        AudioFacts audio;
        const TagLib::MPEG::Properties& properties = *mp3.File().audioProperties();
        audio.hasAudio = mp3.HasAudio();
        audio.durationMs = static_cast<uint64_t>(std::max(0, properties.lengthInMilliseconds()));
        audio.bitrateKbps = static_cast<uint32_t>(std::max(0, StreamBitrateKbps(mp3.File(), properties)));
        std::error_code ec;
        audio.fileSize = std::filesystem::file_size(path, ec);
        audio.hasAttachedImages =
            std::any_of(stored.begin(), stored.end(), [](const Entry& e) { return e.attribute.name == "WM/Picture"; });
        std::vector<Entry> entries;
        for (Attribute& fact : AudioFileFacts(audio))
            entries.push_back(Entry{std::move(fact), -1, false, false});
        entries.insert(entries.end(), std::make_move_iterator(stored.begin()), std::make_move_iterator(stored.end()));
        return entries;
    }

    // ID3v2 frames hold texts: numbers are written in decimal.
    AttributeValue Accept(const Entry& entry, AttributeValue value) const override
    {
        if (entry.attribute.readOnly || entry.attribute.name == "WM/Picture")
            throw MediaError("The attribute " + entry.attribute.name + " cannot be changed");
        return std::visit(
            [&](const auto& v) -> AttributeValue {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return v;
                else if constexpr (std::is_same_v<
                                       T, uint32_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, uint16_t>)
                    return std::to_string(v);
                else
                    throw MediaError("The attribute " + entry.attribute.name + " of an MPEG file holds text only");
            },
            value);
    }

    void Write(const std::string& path, const std::vector<Entry>& entries) const override
    {
        SaveId3v2(path, entries);
        // The ID3v1 tag, which TagLib leaves as it was, follows the edits: players that read it
        // would show the old values. A file without one gets none.
        if (std::optional<Id3v1Tag> v1 = Id3v1Tag::Read(path)) {
            WriteInStep(*v1, entries);
            v1->WriteTo(path);
        }
    }

    // Besides the attributes, every frame of the tag, also those without a player's name (volume
    // adjustments, private data, pictures, comments with a description), must be written as it was,
    // and the ID3v1 tag must follow the edits.
    std::optional<std::string> UnintendedChange(const std::string& original, const std::string& written,
                                                const std::vector<Entry>& entries) const override
    {
        if (auto change = Container::UnintendedChange(original, written, entries))
            return change;
        if (auto change = Id3v1Change(original, written, entries))
            return change;
        return Id3v2FrameChange(original, written, entries);
    }

private:
    // TagLib's file is closed on return, so that all it wrote is in the file.
    static void SaveId3v2(const std::string& path, const std::vector<Entry>& entries)
    {
        OpenedMp3 mp3(path, Mp3Use::Write);
        const bool hadTag = mp3.File().hasID3v2Tag();
        TagLib::ID3v2::Tag& tag = *mp3.File().ID3v2Tag(true);
        // Keep the tag's version, so that no other frame changes its form. The library writes no
        // ID3v2.2 tag, and converting one loses frames, so such a file is left as it is.
        const unsigned version = hadTag ? tag.header()->majorVersion() : 4;
        if (version < 3)
            throw MediaError("its ID3v2." + std::to_string(version) + " tag cannot be written in its own version");
        for (const Frame* frame : tag.frameList())
            if (Unreadable(*frame))
                throw MediaError("the frame " + FrameId(*frame) + " cannot be read, and writing the tag would lose it");
        std::set<std::string> names;
        for (const Entry& e : entries)
            if (e.changed)
                names.insert(e.attribute.name);
        for (const std::string& name : names) {
            RemoveFramesNamed(tag, name);
            for (const Entry& e : entries)
                if (!e.attribute.readOnly && e.attribute.name == name)
                    tag.addFrame(FrameFor(name, std::get<std::string>(e.attribute.value), version).release());
        }
        const auto writeVersion = version == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
        if (!mp3.File().save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, writeVersion,
                             TagLib::File::DoNotDuplicate))
            throw MediaError("its ID3v2 tag cannot be written");
    }

    static std::optional<std::string> Id3v2FrameChange(const std::string& original, const std::string& written,
                                                       const std::vector<Entry>& entries)
    {
        std::set<std::string> changed;
        for (const Entry& e : entries)
            if (e.changed)
                changed.insert(e.attribute.name);
        const auto rawBefore = RawFrames(original);
        auto rawAfter = RawFrames(written);
        if (rawBefore && rawAfter) {
            // Texts, links and comments are written in the library's own form (encoding, terminators),
            // so they are compared by their content below; every other frame must keep its bytes.
            for (const RawFrame& frame : *rawBefore) {
                if (MayChange(frame.id, changed) || frame.id[0] == 'T' || frame.id[0] == 'W' || frame.id == "COMM"
                    || frame.id == "USLT")
                    continue;
                const auto kept = std::find_if(rawAfter->begin(), rawAfter->end(), [&](const RawFrame& f) {
                    return f.id == frame.id && f.data == frame.data;
                });
                if (kept == rawAfter->end())
                    return "the frame " + frame.id + " would be lost or changed";
                rawAfter->erase(kept);
            }
        }
        std::vector<RenderedFrame> after = RenderedFrames(written);
        for (const RenderedFrame& frame : RenderedFrames(original)) {
            if (!frame.name.empty() && changed.count(frame.name))
                continue;
            const auto kept = std::find_if(after.begin(), after.end(),
                                           [&](const RenderedFrame& f) { return f.bytes == frame.bytes; });
            if (kept == after.end())
                return "the frame " + frame.id + " would be lost or changed";
            after.erase(kept);
        }
        return std::nullopt;
    }

    static void RemoveFramesNamed(TagLib::ID3v2::Tag& tag, const std::string& name)
    {
        // Collected first: removing changes the tag's list, and a TagLib copy of it would share its frames.
        std::vector<Frame*> doomed;
        for (Frame* frame : tag.frameList())
            if (NameOf(*frame) == name)
                doomed.push_back(frame);
        for (Frame* frame : doomed)
            tag.removeFrame(frame, true);
    }
};

// A tag needs its "ID3" and audio a frame's sync bits: a file without either anywhere is no mp3
// to any reader, and most files that reach here (a text named .mp3) are refused without TagLib.
// Each search jumps from one candidate first byte to the next with memchr: every media-named file
// of a walk passes here, and a byte-by-byte scan of its start cost more than the rest of its look.
bool MayHoldTagOrFrame(std::span<const uint8_t> bytes)
{
    const auto anyAfter = [bytes](uint8_t first, auto&& follows) {
        const uint8_t* const end = bytes.data() + bytes.size();
        for (const uint8_t* at = bytes.data(); at < end; ++at) {
            at = static_cast<const uint8_t*>(std::memchr(at, first, static_cast<size_t>(end - at)));
            if (at == nullptr)
                return false;
            if (follows(std::span<const uint8_t>(at + 1, end)))
                return true;
        }
        return false;
    };
    const bool tag = anyAfter(
        'I', [](std::span<const uint8_t> rest) { return rest.size() >= 2 && rest[0] == 'D' && rest[1] == '3'; });
    return tag
        || anyAfter(0xFF, [](std::span<const uint8_t> rest) { return !rest.empty() && (rest[0] & 0xE0) == 0xE0; });
}

} // namespace

bool HoldsMpegAudio(std::span<const uint8_t> start)
{
    if (start.empty() || !MayHoldTagOrFrame(start))
        return false;
    const auto* data = reinterpret_cast<const char*>(start.data());
    TagLib::ByteVectorStream stream(TagLib::ByteVector(data, static_cast<unsigned>(start.size())));
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    return file.isValid() && (file.hasID3v2Tag() || file.firstFrameOffset() >= 0);
}

std::unique_ptr<Container> MakeMp3Container()
{
    return std::make_unique<Mp3Container>();
}

} // namespace platform::media::detail
