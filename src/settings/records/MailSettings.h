// How a mail folder is inspected and its mails downloaded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct MailSettings {
    MailSettings();

    int32_t OutlookTraversalMode;
    std::optional<std::string> OutlookFolderId;
    std::string OutlookLastVisitedPath;
    // The folder of the latest mail inspection.
    std::optional<std::string> OutlookFolderPath;
    std::optional<std::string> MailProfileFolder; // none: the mail layer's default folder
    bool MailDownload;
    int32_t MailDownloadType = 0;
    int32_t MailDisplayLength;
    bool OutlookShowTip;
    bool OutlookShowInfo;
    bool AttachmentScan;
    bool MaxPathWarning;
    bool MultipleMailWarning;
    bool OutlookSecurityFlag;
};
