// The settings sheet and the About box of the older front end, over the Anchor's settings.
#include "settings/Anchor.h"

#include "settings/SettingsDialogs.h"
#include "model/attributes/FileAttributesList.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"

namespace {

int32_t IdWhen(bool on, int32_t id)
{
    return on ? id : 0;
}

constexpr int32_t MinSubjectLength = 24;
constexpr int32_t MaxSubjectLength = 200;
constexpr int32_t DefaultSubjectLength = 48;

FilesFoldersRecord FilesFoldersOf(const Anchor& a)
{
    using R = FilesFoldersRecord;
    FilesFoldersRecord r;
    r.subfolders = IdWhen(a.TraversalMode == 2, R::SubfoldersId);
    r.smartExecution = IdWhen(a.ExecutionMode == 0, R::SmartExecutionId);
    r.blankFolders = IdWhen(a.IncludeBlankFolders, R::BlankFoldersId);
    r.folderSize = IdWhen(a.FolderSizeIndicator, R::FolderSizeId);
    r.md5 = IdWhen(a.ComputeMd5, R::Md5Id);
    r.crc = IdWhen(a.ComputeCrc, R::CrcId);
    r.pdf = IdWhen(a.ExtractPdf, R::PdfId);
    r.suppressPdfErrors = IdWhen(a.SuppressPdfErrors, R::SuppressPdfErrorsId);
    r.viewExceptionLog = IdWhen(a.ViewExceptionLog, R::ViewExceptionLogId);
    return r;
}

OutlookMailsRecord OutlookMailsOf(const Anchor& a)
{
    using R = OutlookMailsRecord;
    OutlookMailsRecord r;
    r.subfolders = IdWhen(a.OutlookTraversalMode == 2, R::SubfoldersId);
    r.download = IdWhen(a.MailDownload, R::DownloadId);
    r.attachments = IdWhen(a.AttachmentScan, R::AttachmentsId);
    r.maxPathWarning = IdWhen(a.MaxPathWarning, R::MaxPathWarningId);
    r.multipleMailWarning = IdWhen(a.MultipleMailWarning, R::MultipleMailWarningId);
    r.subjectLength = a.MailDisplayLength;
    r.format = a.MailDownloadType == 0 ? R::TextFormatId : R::EmlFormatId;
    return r;
}

void TakeFilesFolders(Anchor& a, const FilesFoldersRecord& r)
{
    a.TraversalMode = r.subfolders != 0 ? 2 : 1;
    a.ExecutionMode = 0;
    a.IncludeBlankFolders = r.blankFolders != 0;
    a.FolderSizeIndicator = r.folderSize != 0;
    a.ComputeMd5 = r.md5 != 0;
    a.ComputeCrc = r.crc != 0;
    a.ExtractPdf = r.pdf != 0;
    if (a.ExtractPdf) {
        a.SuppressPdfErrors = r.suppressPdfErrors != 0;
        a.ViewExceptionLog = r.viewExceptionLog != 0;
    }
}

void TakeOutlookMails(Anchor& a, const OutlookMailsRecord& r)
{
    a.OutlookTraversalMode = r.subfolders != 0 ? 2 : 1;
    a.MailDownload = r.download != 0;
    a.AttachmentScan = r.attachments != 0;
    if (!a.MailDownload)
        return;
    const bool fits = r.subjectLength >= MinSubjectLength && r.subjectLength <= MaxSubjectLength;
    a.MailDisplayLength = fits ? r.subjectLength : DefaultSubjectLength;
    a.MailDownloadType = r.format == OutlookMailsRecord::TextFormatId ? 0 : 1;
    a.MaxPathWarning = r.maxPathWarning != 0;
    a.MultipleMailWarning = r.multipleMailWarning != 0;
}

} // namespace

bool Anchor::ShowSettingsSheet(WindowHandle parent)
{
    FilesFoldersRecord files = FilesFoldersOf(*this);
    OutlookMailsRecord mails = OutlookMailsOf(*this);
    SettingsDialogs* dialogs = TheSettingsDialogs();
    const int result = dialogs ? dialogs->RunSettingsSheet(parent, files, mails) : -1;
    if (result != 1)
        return false;
    TakeFilesFolders(*this, files);
    TakeOutlookMails(*this, mails);
    if (FileAttributesList && FileAttributesList->Count() > 0)
        MemoBox("Settings",
                "If you have changed any settings option, you'll need to inspect again to get the effect for the same.",
                parent);
    return true;
}

void Anchor::ShowAboutDialog()
{
    SettingsDialogs* dialogs = TheSettingsDialogs();
    if (!dialogs || dialogs->RunAboutDialog(PreviewWindow) < 0)
        throw Exception("Dialog Box Fails", ExceptionSeverity::Fatal, "Anchor", 2010);
}
