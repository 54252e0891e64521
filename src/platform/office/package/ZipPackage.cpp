#include "platform/office/package/ZipPackage.h"
#include "platform/office/package/ZipBeat.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/box/Heartbeat.h"
#include "platform/fs/FullDisk.h"
#include "platform/fs/ReplacementFile.h"
#include "platform/office/package/PackageError.h"

namespace platform::office::package {

namespace {

struct ZipClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipClose>;

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Deflate reaches about 1000:1 on a part of one repeated byte; a real workbook part stays far
// below the bound, a zip bomb far above it.
constexpr uint64_t MaxRatio = 500;
constexpr uint64_t RatioSlack = 1 << 20;
constexpr zip_uint32_t FastDeflate = 1;

// Room taken at once for the size a part declares; a larger one grows as it is read.
constexpr uint64_t MaxReserve = uint64_t{256} << 20;

struct EntryBound {
    uint64_t bound;    // what the part may inflate to
    uint64_t declared; // its declared size within the bound, 0 when unknown
};

// What a part may inflate to: its own bound, and the ratio bound over its stored size.
EntryBound InflateBound(zip_t* archive, zip_uint64_t index, uint64_t maxSize)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0)
        throw PackageError("A part of the workbook cannot be read.");
    uint64_t bound = maxSize;
    if ((stat.valid & ZIP_STAT_COMP_SIZE) && (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE)
        bound = std::min(bound, stat.comp_size * MaxRatio + RatioSlack);
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > bound)
        throw PackageError("A part of the workbook inflates beyond what this program reads (a zip bomb).");
    return {bound, (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0};
}

// Hands the entry's bytes to `take` as they inflate, within its bound and the package's total.
void InflateEntry(zip_t* archive, zip_uint64_t index, const EntryBound& entry, uint64_t& total, uint64_t maxTotal,
                  const std::function<void(std::string_view)>& take)
{
    std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(archive, index, 0));
    if (!file)
        throw PackageError("A part of the workbook cannot be read.");
    uint64_t size = 0;
    std::vector<char> chunk(65536);
    for (;;) {
        // Inflating a large sheet is one long call otherwise.
        platform::box::Beat();
        const zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
        if (n < 0)
            throw PackageError("A part of the workbook is damaged.");
        if (n == 0)
            break;
        total += static_cast<uint64_t>(n);
        size += static_cast<uint64_t>(n);
        if (size > entry.bound || total > maxTotal)
            throw PackageError("The workbook is larger than this program reads.");
        take(std::string_view(chunk.data(), static_cast<size_t>(n)));
    }
}

std::string ReadEntry(zip_t* archive, zip_uint64_t index, uint64_t maxSize, uint64_t& total, uint64_t maxTotal)
{
    const EntryBound entry = InflateBound(archive, index, maxSize);
    std::string bytes;
    bytes.reserve(static_cast<size_t>(std::min({entry.declared, maxTotal - std::min(total, maxTotal), MaxReserve})));
    InflateEntry(archive, index, entry, total, maxTotal, [&bytes](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

PackageParts ReadArchive(zip_t* archive, const PackageLimits& limits)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxParts)
        throw PackageError("The workbook holds more parts than this program reads.");
    PackageParts parts;
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name || !*name || name[std::strlen(name) - 1] == '/')
            continue; // folders carry nothing
        std::string partName = name[0] == '/' ? name + 1 : name;
        parts[partName] =
            ReadEntry(archive, static_cast<zip_uint64_t>(i), limits.maxPartSize, total, limits.maxTotalSize);
    }
    return parts;
}

ZipPtr OpenBytes(std::string_view bytes, int flags)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw PackageError("The workbook cannot be read.");
    }
    ZipPtr archive(zip_open_from_source(source, flags, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        throw PackageError("The bytes are not a workbook that can be opened.");
    }
    return archive;
}

std::string SystemText(int error)
{
    return std::strerror(error);
}

// The archive owns a source once it is added; a source it could not take is freed here.
void AddEntry(zip_t* archive, const std::string& name, zip_source_t* source)
{
    if (!source)
        throw PackageError("The workbook cannot be written.");
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        throw PackageError("The workbook cannot be written.");
    }
    // The fastest deflate: an export saves its workbook again as it grows, and sheet XML
    // shrinks nearly as well at this level as at the default one.
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, FastDeflate) != 0)
        throw PackageError("The workbook cannot be written.");
}

void WriteArchive(const std::string& temporary, const std::vector<PackagePart>& parts)
{
    // The pulled parts are read until the archive is closed or discarded, so they outlive it.
    std::vector<std::unique_ptr<PulledPart>> pulled;
    int error = 0;
    ZipPtr archive(zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        throw PackageError("The workbook cannot be written.");
    for (const PackagePart& part : parts) {
        if (part.pull) {
            pulled.push_back(std::make_unique<PulledPart>(part.pull));
            AddEntry(archive.get(), part.name, pulled.back()->Source(archive.get()));
        } else {
            AddEntry(archive.get(), part.name,
                     zip_source_buffer(archive.get(), part.bytes.data(), part.bytes.size(), 0));
        }
    }
    BeatWhileWriting(archive.get());
    if (zip_close(archive.get()) != 0) {
        for (const auto& part : pulled)
            if (part->Failure())
                std::rethrow_exception(part->Failure());
        // libzip writes the whole archive at the close: a full disk shows here first.
        if (zip_error_system_type(zip_get_error(archive.get())) == ZIP_ET_SYS)
            platform::fs::NoteWriteError(zip_error_code_system(zip_get_error(archive.get())));
        throw PackageError(std::string("The workbook cannot be written: ") + zip_strerror(archive.get()) + ".");
    }
    (void)archive.release(); // closed
}

// The written archive opens and its directory agrees with its entries.
void CheckArchive(const std::string& temporary)
{
    int error = 0;
    ZipPtr archive(zip_open(temporary.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        throw PackageError("The workbook written to " + temporary + " does not read back.");
}

} // namespace

PackageParts ReadPackageFile(const std::string& path, const PackageLimits& limits)
{
    int error = 0;
    ZipPtr archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive)
        throw PackageError("The file " + path + " is not a workbook that can be opened.");
    return ReadArchive(archive.get(), limits);
}

PackageParts ReadPackageBytes(std::string_view bytes, const PackageLimits& limits)
{
    const ZipPtr archive = OpenBytes(bytes, ZIP_RDONLY);
    return ReadArchive(archive.get(), limits);
}

PackageReader::PackageReader(std::string_view bytes) : archive_(OpenBytes(bytes, ZIP_RDONLY | ZIP_CHECKCONS).release())
{}

PackageReader PackageReader::OpenFile(const std::string& path)
{
    int error = 0;
    PackageReader reader;
    reader.archive_.reset(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!reader.archive_)
        throw PackageError("The file " + path + " is not a zip package that can be opened.");
    return reader;
}

bool PackageReader::PartPieces(const std::string& name, uint64_t maxSize,
                               const std::function<void(std::string_view)>& take) const
{
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
    if (index < 0)
        return false;
    uint64_t total = 0;
    const auto at = static_cast<zip_uint64_t>(index);
    InflateEntry(archive_.get(), at, InflateBound(archive_.get(), at, maxSize), total, maxSize, take);
    return true;
}

PackageReader::~PackageReader() = default;
PackageReader::PackageReader(PackageReader&&) noexcept = default;
PackageReader& PackageReader::operator=(PackageReader&&) noexcept = default;

void PackageReader::Close::operator()(zip_t* archive) const
{
    zip_discard(archive);
}

std::optional<std::string> PackageReader::Part(const std::string& name, uint64_t maxSize) const
{
    const zip_int64_t index = zip_name_locate(archive_.get(), name.c_str(), 0);
    if (index < 0)
        return std::nullopt;
    uint64_t total = 0;
    return ReadEntry(archive_.get(), static_cast<zip_uint64_t>(index), maxSize, total, maxSize);
}

void WritePackageFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts)
{
    std::vector<PackagePart> whole;
    whole.reserve(parts.size());
    for (const auto& [name, bytes] : parts)
        whole.push_back({name, bytes, {}});
    WritePackageFile(path, whole);
}

void WritePackageFile(const std::string& path, const std::vector<PackagePart>& parts)
{
    // The house's replacement file: its temporary is one the program recognises and removes when a
    // crash left it, and a replaced workbook keeps its owner, mode and extended attributes.
    try {
        platform::fs::ReplacementFile replacement(path);
        WriteArchive(replacement.TempPath(), parts);
        replacement.Commit(std::nullopt, CheckArchive);
    } catch (const std::system_error& error) {
        throw PackageError("The workbook " + path + " cannot be written: " + SystemText(error.code().value()) + ".");
    }
}

} // namespace platform::office::package
