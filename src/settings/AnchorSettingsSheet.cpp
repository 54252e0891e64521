// The settings sheet and the About box of the older front end, over the Anchor's settings.
#include "settings/Anchor.h"

#include "settings/SettingsDialogs.h"
#include "model/objects/FileAttributesList.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"

namespace {

// In the sheet's records a ticked box holds its control id and a clear one 0, so the way back only
// has to test for non-zero.
int32_t IdWhen(bool on, int32_t id)
{
    return on ? id : 0;
}

constexpr int32_t MinSubjectLength = 24;
constexpr int32_t MaxSubjectLength = 200;
constexpr int32_t DefaultSubjectLength = 48;

} // namespace

FilesFoldersRecord FilesFoldersOf(const InspectionSettings& s)
{
    using R = FilesFoldersRecord;
    FilesFoldersRecord r;
    // Mode 2 ticks the box. Another mode, such as 1, leaves it 0, and TakeFilesFolders turns that
    // 0 back into mode 1.
    r.subfolders = IdWhen(s.TraversalMode == 2, R::SubfoldersId);
    r.smartExecution = IdWhen(s.ExecutionMode == 0, R::SmartExecutionId);
    r.blankFolders = IdWhen(s.IncludeBlankFolders, R::BlankFoldersId);
    r.folderSize = IdWhen(s.FolderSizeIndicator, R::FolderSizeId);
    r.md5 = IdWhen(s.ComputeMd5, R::Md5Id);
    r.crc = IdWhen(s.ComputeCrc, R::CrcId);
    r.pdf = IdWhen(s.ExtractPdf, R::PdfId);
    r.suppressPdfErrors = IdWhen(s.SuppressPdfErrors, R::SuppressPdfErrorsId);
    r.viewExceptionLog = IdWhen(s.ViewExceptionLog, R::ViewExceptionLogId);
    return r;
}

// Writes the edited record back into the settings, the reverse of FilesFoldersOf.
void TakeFilesFolders(InspectionSettings& s, const FilesFoldersRecord& r)
{
    s.TraversalMode = r.subfolders != 0 ? 2 : 1;
    s.ExecutionMode = 0;
    s.IncludeBlankFolders = r.blankFolders != 0;
    s.FolderSizeIndicator = r.folderSize != 0;
    s.ComputeMd5 = r.md5 != 0;
    s.ComputeCrc = r.crc != 0;
    s.ExtractPdf = r.pdf != 0;
    // The two PDF boxes count only while PDF extraction is on. With it off they are not read, and
    // both settings keep their earlier values.
    if (s.ExtractPdf) {
        s.SuppressPdfErrors = r.suppressPdfErrors != 0;
        s.ViewExceptionLog = r.viewExceptionLog != 0;
    }
}

namespace {

OutlookMailsRecord OutlookMailsOf(const Anchor& a)
{
    using R = OutlookMailsRecord;
    OutlookMailsRecord r;
    r.subfolders = IdWhen(a.Mail.OutlookTraversalMode == 2, R::SubfoldersId);
    r.download = IdWhen(a.Mail.MailDownload, R::DownloadId);
    r.attachments = IdWhen(a.Mail.AttachmentScan, R::AttachmentsId);
    r.maxPathWarning = IdWhen(a.Mail.MaxPathWarning, R::MaxPathWarningId);
    r.multipleMailWarning = IdWhen(a.Mail.MultipleMailWarning, R::MultipleMailWarningId);
    r.subjectLength = a.Mail.MailDisplayLength;
    // One of the two format ids is set in any case: type 0 selects text, and any other type
    // selects EML.
    r.format = a.Mail.MailDownloadType == 0 ? R::TextFormatId : R::EmlFormatId;
    return r;
}

void TakeOutlookMails(Anchor& a, const OutlookMailsRecord& r)
{
    a.Mail.OutlookTraversalMode = r.subfolders != 0 ? 2 : 1;
    a.Mail.MailDownload = r.download != 0;
    a.Mail.AttachmentScan = r.attachments != 0;
    // The settings below belong to the download. When it is off the function ends here, so length,
    // format and both warnings stay as they were.
    if (!a.Mail.MailDownload)
        return;
    // Both limits are allowed: 24 and 200 are kept, while 23 or 201 is replaced by 48 and not
    // moved to the nearer limit.
    const bool fits = r.subjectLength >= MinSubjectLength && r.subjectLength <= MaxSubjectLength;
    a.Mail.MailDisplayLength = fits ? r.subjectLength : DefaultSubjectLength;
    a.Mail.MailDownloadType = r.format == OutlookMailsRecord::TextFormatId ? 0 : 1;
    a.Mail.MaxPathWarning = r.maxPathWarning != 0;
    a.Mail.MultipleMailWarning = r.multipleMailWarning != 0;
}

} // namespace

bool Anchor::ShowSettingsSheet(WindowHandle parent)
{
    // The sheet works on these two records, so leaving it without a result of 1 changes no
    // setting.
    FilesFoldersRecord files = FilesFoldersOf(Inspection);
    OutlookMailsRecord mails = OutlookMailsOf(*this);
    SettingsDialogs* dialogs = TheSettingsDialogs();
    // With no dialogs installed the result is -1, which ends like a cancelled sheet: false and
    // nothing stored.
    const int result = dialogs ? dialogs->RunSettingsSheet(parent, files, mails) : -1;
    if (result != 1)
        return false;
    TakeFilesFolders(Inspection, files);
    TakeOutlookMails(*this, mails);
    // The reminder appears only when the list holds objects. It comes after the settings are
    // stored, so it does not affect the outcome.
    if (FileAttributesList && FileAttributesList->Count() > 0)
        MemoBox("Settings",
                "If you have changed any settings option, you'll need to inspect again to get the effect for the same.",
                parent);
    return true;
}

void Anchor::ShowAboutDialog()
{
    SettingsDialogs* dialogs = TheSettingsDialogs();
    // A missing dialog provider and a negative result both count as failure. The null test must
    // come first, because the call goes through the pointer.
    if (!dialogs || dialogs->RunAboutDialog(PreviewWindow) < 0)
        throw Exception("Dialog Box Fails", ExceptionSeverity::Fatal, "Anchor", 2010);
}
