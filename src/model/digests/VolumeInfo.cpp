/*
 * Gathers facts about one volume while the object is constructed: the drive type and two network
 * name results go to standard output, the volume information and free space into fields. The last
 * two queries take their path from rootPath_, so it is set before them. Each sets its own success
 * flag, so one can fail without affecting the other. GetLabel depends on the first of these flags
 * alone.
 */
#include "model/digests/VolumeInfo.h"

#include "platform/volume/DriveType.h"
#include "platform/volume/NetworkName.h"
#include "platform/volume/VolumeQuery.h"

#include <array>
#include <cstdio>

namespace {

using platform::volume::DriveType;

// The line is a printf format with one %s for the path, so a new line here must keep exactly that
// one placeholder.
const char* DriveTypeLine(DriveType type)
{
    switch (type) {
    case DriveType::Unknown: return "Drive = %s. The drive type cannot be determined.\n";
    case DriveType::NoRootDir: return "Drive = %s. The root path is invalid.\n";
    case DriveType::Removable: return "Drive = %s. The disk can be removed from the drive.\n";
    case DriveType::Fixed: return "Drive = %s. The disk cannot be removed from the drive.\n";
    case DriveType::Remote: return "Drive = %s. The drive is a remote (network) drive.\n";
    case DriveType::CdRom: return "Drive = %s. The drive is a CD-ROM drive.\n";
    case DriveType::RamDisk: return "Drive = %s. The drive is a RAM disk.\n";
    }
    // Reached only by a value outside the listed enumerators; the caller then prints nothing.
    return nullptr;
}

struct NameLine {
    std::uint32_t code;
    const char* text;
};

constexpr std::array<NameLine, 9> NameLines = {{
    {0, "Passed correctly.\n"},
    {50,
     "The dwInfoLevel parameter is set to UNIVERSAL_NAME_INFO_LEVEL, but the network provider does not "
     "support UNC names. (None of the network providers support this function.)\n"},
    {234,
     "The buffer pointed to by the lpBuffer parameter is too small. The function sets the variable "
     "pointed to by the lpBufferSize parameter to the required buffer size. More entries are available "
     "with subsequent calls.\n"},
    {1200, "The string pointed to by the lpLocalPath parameter is invalid.\n"},
    {1201,
     "There is no current connection to the remote device, but there is a remembered (persistent) "
     "connection to it.\n"},
    {1203,
     "None of the network providers recognize the local name as having a connection. However, the "
     "network is not available for at least one provider to whom the connection may belong.\n"},
    {1208,
     "A network-specific error occurred. Use the WNetGetLastError function to obtain a description of "
     "the error.\n"},
    {1222, "The network is unavailable.\n"},
    {2250, "The device specified by the lpLocalPath parameter is not redirected.\n"},
}};

// Looks the code up in NameLines; a code that is not listed there prints nothing. Code 0, success,
// has a line too.
void ReportNameResult(std::uint32_t code)
{
    for (const NameLine& line : NameLines)
        if (line.code == code)
            std::fputs(line.text, stdout);
}

// Counts characters, not bytes, of a UTF-8 text.
std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for them
    // and they are skipped. "é" is the bytes C3 A9: C3 gives C0 and counts, A9 gives 80 and does
    // not, so the count is 1.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

VolumeInfo::VolumeInfo(std::optional<std::string_view> rootPath)
{
    // Without a path no query runs, so both success flags stay false and GetLabel returns the
    // empty text.
    if (!rootPath) {
        std::fputs("There is no Root Path to Volume\n", stdout);
        return;
    }
    const std::string path(*rootPath);
    ReportDriveType(path);
    // The names are only reported; nothing of them is kept.
    ReportNameResult(platform::volume::GetUniversalName(path + '/').code);
    // This query gets the bare path, the one before it the path with a slash added: "X:" is asked
    // there as "X:/" and here as "X:".
    ReportNameResult(platform::volume::GetRemoteName(path).code);
    rootPath_ = path;
    ReadVolumeInformation();
    ReadFreeSpace();
}

VolumeInfo::~VolumeInfo() = default;

std::string VolumeInfo::GetLabel() const
{
    return volumeRead_ ? label_ : std::string();
}

void VolumeInfo::ReportDriveType(const std::string& path) const
{
    if (const char* line = DriveTypeLine(platform::volume::GetDriveType(path)))
        std::printf(line, path.c_str());
}

void VolumeInfo::ReadVolumeInformation()
{
    const std::optional<platform::volume::VolumeInformation> info = platform::volume::QueryVolumeInformation(rootPath_);
    // The limits count characters: a label of 19 two-byte characters takes 38 bytes and passes,
    // one of 20 ASCII letters does not. A name that is too long rejects the whole result, so no
    // field is filled.
    if (!info || CharacterCount(info->label) > MaxVolumeLabelLength
        || CharacterCount(info->fileSystem) > MaxFileSystemNameLength)
        return;
    label_ = info->label;
    serialNumber_ = info->serialNumber;
    maxComponentLength_ = info->maxComponentLength;
    fileSystemFlags_ = info->flags;
    fileSystemName_ = info->fileSystem;
    volumeRead_ = true;
}

void VolumeInfo::ReadFreeSpace()
{
    const std::optional<platform::volume::FreeSpace> space = platform::volume::QueryFreeSpace(rootPath_);
    if (!space)
        return;
    freeBytesAvailable_ = space->availableToCaller;
    totalBytes_ = space->total;
    totalFreeBytes_ = space->totalFree;
    // Set last, and only on success; the zeros in the size fields otherwise mean unread, not a
    // full or empty volume.
    freeSpaceRead_ = true;
}
