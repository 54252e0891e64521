// The records that the two pages of the settings sheet work on: one entry per option, holding the
// option's control id while it is on and 0 while it is off; the sheet's owner maps them back.
#pragma once

#include <cstdint>

// The "Files && Folders" page.
struct FilesFoldersRecord {
    static constexpr int32_t SubfoldersId = 1281;
    static constexpr int32_t SmartExecutionId = 1009;
    static constexpr int32_t BlankFoldersId = 1282;
    static constexpr int32_t FolderSizeId = 1059;
    static constexpr int32_t Md5Id = 1465;
    static constexpr int32_t CrcId = 1474;
    static constexpr int32_t PdfId = 1417;
    static constexpr int32_t SuppressPdfErrorsId = 1421;
    static constexpr int32_t ViewExceptionLogId = 1432;

    int32_t subfolders = 0;
    int32_t smartExecution = 0;
    int32_t blankFolders = 0;
    int32_t folderSize = 0;
    int32_t md5 = 0;
    int32_t crc = 0;
    int32_t pdf = 0;
    int32_t suppressPdfErrors = 0;
    int32_t viewExceptionLog = 0;
};

struct InspectionSettings;

// The page's record of the settings, and the settings the record chose.
FilesFoldersRecord FilesFoldersOf(const InspectionSettings& settings);
void TakeFilesFolders(InspectionSettings& settings, const FilesFoldersRecord& record);

// The "Outlook Mails" page; the subject length holds the number itself and the format the id of
// the chosen format button.
struct OutlookMailsRecord {
    static constexpr int32_t SubfoldersId = 1283;
    static constexpr int32_t DownloadId = 1009;
    static constexpr int32_t AttachmentsId = 1297;
    static constexpr int32_t MaxPathWarningId = 1311;
    static constexpr int32_t MultipleMailWarningId = 1310;
    static constexpr int32_t TextFormatId = 1015;
    static constexpr int32_t EmlFormatId = 1016;

    int32_t subfolders = 0;
    int32_t download = 0;
    int32_t attachments = 0;
    int32_t subjectLength = 0;
    int32_t format = 0;
    int32_t maxPathWarning = 0;
    int32_t multipleMailWarning = 0;
};
