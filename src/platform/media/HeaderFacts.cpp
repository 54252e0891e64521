/*
 * Builds the list of read-only facts about a media file, either from a parsed ASF header or from
 * the figures gathered for an audio file. Both functions fill a FactList in a fixed order and hand
 * its contents over at the end. They give the same names up to HasFileTransferStream, so a caller
 * can treat both kinds of file alike; the ASF list may go on with facts about the video.
 */
#include "platform/media/HeaderFacts.h"

#include <algorithm>
#include <string>

namespace platform::media::detail {

namespace {

class FactList {
public:
    // The attribute's value is built from the argument's own type, so the type of the expression
    // passed in decides the type of the fact. Cast where a certain width is wanted, as the frame
    // rate does.
    template <typename T>
    void Add(const char* name, T value)
    {
        facts_.push_back(Attribute{name, 0, AttributeValue(value), true});
    }
    // Moves the list out, so it has to be the last call on the object.
    std::vector<Attribute> Take() { return std::move(facts_); }

private:
    std::vector<Attribute> facts_;
};

// The pointer leads into header.streams and holds only as long as that vector is left alone; null
// when there is no video stream.
const AsfStream* FirstVideo(const AsfHeader& header)
{
    const auto it = std::find_if(header.streams.begin(), header.streams.end(),
                                 [](const AsfStream& s) { return s.kind == AsfStreamKind::Video; });
    return it == header.streams.end() ? nullptr : &*it;
}

} // namespace

std::vector<Attribute> AsfHeaderFacts(const AsfHeader& header, uint64_t fileSizeOnDisk, bool hasAttachedImages)
{
    // One encrypted stream is enough to mark the whole file, even if the header itself does not
    // say so.
    const bool encrypted = header.contentEncrypted
        || std::any_of(header.streams.begin(), header.streams.end(), [](const AsfStream& s) { return s.encrypted; });
    const bool hasVideo = header.HasStream(AsfStreamKind::Video);
    FactList facts;
    facts.Add("Duration", header.Duration());
    facts.Add("Bitrate", header.file.maxBitrate);
    facts.Add("Seekable", header.Seekable());
    // Fast forward and rewind need an index to find the key frames.
    facts.Add("Stridable", header.Seekable() && header.hasIndex && hasVideo);
    facts.Add("Broadcast", header.Broadcast());
    facts.Add("Is_Protected", encrypted);
    facts.Add("HasAudio", header.HasStream(AsfStreamKind::Audio));
    facts.Add("HasImage", header.HasStream(AsfStreamKind::Image));
    facts.Add("HasScript", header.HasStream(AsfStreamKind::Command));
    facts.Add("HasVideo", hasVideo);
    facts.Add("HasAttachedImages", hasAttachedImages);
    facts.Add("Can_Skip_Backward", header.Seekable());
    facts.Add("Can_Skip_Forward", header.Seekable());
    // A header may leave its size at 0; the size found on disk then stands in.
    facts.Add("FileSize", header.file.fileSize != 0 ? header.file.fileSize : fileSizeOnDisk);
    facts.Add("HasArbitraryDataStream", header.HasStream(AsfStreamKind::Binary));
    facts.Add("HasFileTransferStream", header.HasStream(AsfStreamKind::FileTransfer));
    // Without a video stream these facts are left out rather than given as zero.
    if (const AsfStream* video = FirstVideo(header)) {
        facts.Add("WM/VideoWidth", video->width);
        facts.Add("WM/VideoHeight", video->height);
        // The frame time is in units of 100 ns, 10000000 to the second. Adding half the divisor
        // rounds to the nearest whole rate: 333667 gives 10166833 / 333667 = 30. A time of 0 would
        // divide by zero, so it gives no rate.
        if (video->averageTimePerFrame != 0)
            facts.Add("WM/VideoFrameRate",
                      static_cast<uint32_t>((10000000 + video->averageTimePerFrame / 2) / video->averageTimePerFrame));
    }
    return facts.Take();
}

std::vector<Attribute> AudioFileFacts(const AudioFacts& audio)
{
    FactList facts;
    // Milliseconds to units of 100 ns, as ASF durations are counted: 1000 ms become 10000000.
    facts.Add("Duration", audio.durationMs * 10000);
    facts.Add("Bitrate", audio.bitrateKbps * 1000);
    facts.Add("Seekable", true);
    facts.Add("Stridable", false);
    facts.Add("Broadcast", false);
    facts.Add("Is_Protected", false);
    facts.Add("HasAudio", audio.hasAudio);
    facts.Add("HasImage", false);
    facts.Add("HasScript", false);
    facts.Add("HasVideo", false);
    facts.Add("HasAttachedImages", audio.hasAttachedImages);
    facts.Add("Can_Skip_Backward", true);
    facts.Add("Can_Skip_Forward", true);
    facts.Add("FileSize", audio.fileSize);
    facts.Add("HasArbitraryDataStream", false);
    facts.Add("HasFileTransferStream", false);
    return facts.Take();
}

} // namespace platform::media::detail
