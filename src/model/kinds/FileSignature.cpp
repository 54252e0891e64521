/*
 * Tells from a file's first bytes whether it can be a compound document or a PDF. Each signature
 * function hands Match a byte count and a test; Match runs the test on bytes read ahead when they
 * suffice and otherwise opens the file. The check for passing a file over uses the listing's
 * record alone and opens nothing.
 */
#include "model/kinds/FileSignature.h"

#include "model/digests/FileReadAhead.h"
#include "platform/fs/SequentialRead.h"
#include "platform/storage/compound/CompoundHeader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// Up to `count` leading bytes of the file itself; nothing when it cannot be opened or a read fails.
std::optional<std::vector<std::uint8_t>> LeadingBytes(std::string_view path, std::size_t count)
{
    const std::unique_ptr<platform::fs::ByteSource> source = platform::fs::OpenSequentialRead(std::string(path));
    if (!source)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(count);
    std::size_t filled = 0;
    // One read may give fewer bytes than asked for, so reading goes on until the count is reached
    // or a read of 0 marks the end.
    while (filled < count) {
        const auto into = std::as_writable_bytes(std::span(bytes).subspan(filled));
        const std::optional<std::size_t> got = source->Read(into);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            break;
        filled += *got;
    }
    // Cut to what was read, so that a test sees a short file's true length and no zero padding.
    bytes.resize(filled);
    return bytes;
}

// What was read ahead of the file is looked at where it lies.
template <typename Test>
SignatureMatch Match(std::string_view path, std::size_t count, Test test)
{
    // A whole file of 300 bytes answers a request for 1,024 with its 300; 512 leading bytes of a
    // larger file do not, and the file is read instead.
    if (const FileReadAhead* ahead = FileReadAheadOf(path);
        ahead && (ahead->wholeFile || ahead->leading.size() >= count)) {
        const auto bytes = std::span<const std::uint8_t>(ahead->leading).first(std::min(count, ahead->leading.size()));
        return test(bytes) ? SignatureMatch::Matches : SignatureMatch::Differs;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = LeadingBytes(path, count);
    if (!bytes)
        return SignatureMatch::Unreadable;
    return test(std::span<const std::uint8_t>(*bytes)) ? SignatureMatch::Matches : SignatureMatch::Differs;
}

} // namespace

SignatureMatch CompoundFileSignature(std::string_view path)
{
    static constexpr std::array<std::uint8_t, 8> Signature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    return Match(path, Signature.size(), [](std::span<const std::uint8_t> bytes) {
        // The size is compared first, as std::equal would accept an empty file or one holding just
        // the signature's first bytes.
        return bytes.size() == Signature.size() && std::equal(bytes.begin(), bytes.end(), Signature.begin());
    });
}

SignatureMatch PdfSignature(std::string_view path)
{
    return Match(path, 1024, [](std::span<const std::uint8_t> bytes) {
        static constexpr std::string_view Marker = "%PDF-";
        return std::search(bytes.begin(), bytes.end(), Marker.begin(), Marker.end()) != bytes.end();
    });
}

bool PassedOverAsNoDocument(const platform::fs::FindRecord& record, bool refusalsReported)
{
    return !refusalsReported && record.fingerprint.Regular
        && (record.attributes & platform::fs::AttributeSymbolicLink) == 0
        && record.size < platform::storage::HeaderBytes;
}
