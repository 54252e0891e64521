// What the system tells about the volume of a drive root: its type, network names, label and space.
#pragma once

#include "shared/base/Base.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class VolumeInfo : public Base {
public:
    // Runs every query at once and reports the drive type and network names on standard output.
    // No path: only "There is no Root Path to Volume" is reported.
    explicit VolumeInfo(std::optional<std::string_view> rootPath);
    ~VolumeInfo() override;

    VolumeInfo(const VolumeInfo&) = delete;
    VolumeInfo& operator=(const VolumeInfo&) = delete;

    // The volume label when the volume could be read, else the empty text.
    std::string GetLabel() const;

private:
    void ReportDriveType(const std::string& path) const;
    void ReadVolumeInformation();
    void ReadFreeSpace();

    std::string rootPath_;
    std::string label_;
    std::uint32_t serialNumber_ = 0;
    std::uint32_t maxComponentLength_ = 0;
    std::uint32_t fileSystemFlags_ = 0;
    std::string fileSystemName_;
    bool volumeRead_ = false;
    std::uint64_t freeBytesAvailable_ = 0;
    std::uint64_t totalBytes_ = 0;
    std::uint64_t totalFreeBytes_ = 0;
    bool freeSpaceRead_ = false;
};

// The longest label and file-system name the volume query accepts; a longer one makes it fail.
inline constexpr std::size_t MaxVolumeLabelLength = 19;
inline constexpr std::size_t MaxFileSystemNameLength = 9;
