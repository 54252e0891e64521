// The zip container of a workbook: every part read into memory with bounded sizes, and a whole
// package written to a temporary file beside the target that is then renamed over it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/office/package/PulledPart.h"

struct zip;

namespace platform::office::package {

struct PackageLimits {
    size_t maxParts = 10000;
    uint64_t maxPartSize = 512ull << 20;
    uint64_t maxTotalSize = 2ull << 30;
};

using PackageParts = std::map<std::string, std::string>; // part name (no leading '/') -> bytes

// Throws PackageError when the file is no readable zip or passes a limit.
PackageParts ReadPackageFile(const std::string& path, const PackageLimits& limits = {});
PackageParts ReadPackageBytes(std::string_view bytes, const PackageLimits& limits = {});

// A package in memory read part by part, for a reader that needs only a few of its parts. The
// bytes must outlive it.
class PackageReader {
public:
    // Throws PackageError when the bytes are no zip archive with a consistent directory.
    explicit PackageReader(std::string_view bytes);
    // The package of a file, read from the file part by part as asked.
    static PackageReader OpenFile(const std::string& path);
    ~PackageReader();
    PackageReader(PackageReader&&) noexcept;
    PackageReader& operator=(PackageReader&&) noexcept;

    // The part's bytes, or none when the package has no such part. Throws PackageError when the
    // part is damaged or inflates beyond maxSize.
    std::optional<std::string> Part(const std::string& name, uint64_t maxSize) const;
    // The part's bytes handed to `take` a piece at a time as they inflate, so that a large part
    // never stands whole in memory; false when there is no such part. Throws as Part does.
    bool PartPieces(const std::string& name, uint64_t maxSize, const std::function<void(std::string_view)>& take) const;

private:
    PackageReader() = default;
    struct Close {
        void operator()(struct ::zip* archive) const;
    };
    std::unique_ptr<struct ::zip, Close> archive_;
};

// A part to write: its bytes, or when `pull` is set, a writer the archive pulls them from.
struct PackagePart {
    std::string name;
    std::string bytes;
    PieceWriterMaker pull;
};

// Parts in the order given. A failure leaves the old file as it was and throws PackageError.
void WritePackageFile(const std::string& path, const std::vector<PackagePart>& parts);
void WritePackageFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts);

} // namespace platform::office::package
