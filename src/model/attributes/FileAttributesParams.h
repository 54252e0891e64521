// The by-value argument of CreateFileAttributes. Each kind reads only its own fields; callers
// leave the others as they are here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class AttributeTemplate;
class SharedText;
struct KindSettings; // model/kinds/KindSettings.h

namespace platform::fs {
struct FindRecord; // the system's record of one directory entry
}
namespace platform::com {
class IDispatch;
}

// Totals a folder hands to the plain-file part; every creator passes none.
struct FolderStatisticsRecord {
    int64_t TotalSize = 0;
    int32_t FolderCount = 0;
    int32_t FileCount = 0;
};

struct FileAttributesParams {
    AttributeTemplate* Template = nullptr;                    // all kinds
    int32_t Kind = 0;                                         // all kinds
    const KindSettings* Settings = nullptr;                   // all kinds; none: a kind without settings
    const FolderStatisticsRecord* FolderStatistics = nullptr; // 4-7
    uint32_t SizeLow = 0;                                     // 1
    uint32_t SizeHigh = 0;                                    // 1
    const platform::fs::FindRecord* FindData = nullptr;       // 4-7
    std::string_view Path;                                    // 4-7
    const SharedText* FolderLocation = nullptr;               // 4-7: the location of the entry's folder
    std::string_view DocumentPath;                            // 6, 7
    std::string_view ItemName;                                // 8, 9
    std::string_view ItemLocation;                            // 8, 9
    int32_t ItemWord = 0;                                     // 8, 9
    platform::com::IDispatch* MailItem = nullptr;             // 8
    platform::com::IDispatch* MailSession = nullptr;          // 8
    std::optional<std::string_view> VirtualFolderName;        // 3
    uint32_t BucketKind = 1;                                  // 3: a PropertyType code, 1 for none
    const void* BucketLow = nullptr;                          // 3: raw form of the low bound
    const void* BucketHigh = nullptr;                         // 3: raw form of the high bound
};
