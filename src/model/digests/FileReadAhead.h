// A file read before its node is made, on another thread: its first bytes and, when both digests
// are asked, their texts from the same pass; of a PDF also what the inspection reads of it. While a FileReadAheadUse lives, the signature looks
// and the digest reading of that one file take what was read instead of opening the file again.
#pragma once

#include "model/digests/FileDigests.h"
#include "platform/fs/SequentialRead.h"
#include "platform/media/KnownStart.h"
#include "platform/pdf/DocumentReading.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Enough for every signature look.
inline constexpr std::size_t ReadAheadLeadingBytes = 1024;
// A file named as media is read as far as decides most of them: one that shows no mark in its first
// bytes is searched for MPEG audio in all it holds.
inline constexpr std::size_t MediaReadAheadLeadingBytes = platform::media::DecidingStartBytes;

struct FileReadAhead {
    std::string path;
    std::vector<std::uint8_t> leading; // the first bytes, up to the count the read was asked for
    bool wholeFile = false;            // the file ends within `leading`
    std::optional<FileDigestTexts> digests;
    std::optional<platform::pdf::DocumentReading> pdf; // of a file named as a PDF that carries the marker
};

// Reads the first `leadingBytes` of the source (at most a stream block), or with `digests` the whole
// file into both digests, keeping as many first bytes. `stopped` is asked before each block. False
// when a read failed or `stopped` said so: nothing of it is used.
bool ReadFileAhead(platform::fs::ByteSource& source, bool digests, const std::function<bool()>& stopped,
                   FileReadAhead& into, std::size_t leadingBytes = ReadAheadLeadingBytes);

// Makes `ahead` (may be null) what the file's readers on this thread take from while it lives.
class FileReadAheadUse {
public:
    explicit FileReadAheadUse(const FileReadAhead* ahead);
    ~FileReadAheadUse();
    FileReadAheadUse(const FileReadAheadUse&) = delete;
    FileReadAheadUse& operator=(const FileReadAheadUse&) = delete;

private:
    const FileReadAhead* previous_;
};

// What was read ahead of `path`, or null.
const FileReadAhead* FileReadAheadOf(std::string_view path);
