// The mail inspection's settings in the setup file.
#include "settings/setup/SetupRows.h"

#include "settings/Parser.h"
#include "settings/records/MailSettings.h"
#include "settings/setup/SetupWords.h"
#include "platform/text/AsciiCase.h"
#include "shared/boxes/UserInterface.h"

namespace {

using Row = SetupRow<MailSettings>;
using M = MailSettings;

// Ties the mail settings to their setup tags. Most rows are plain switches, numbers or texts
// handled by their Form; only the traversal mode and the tip switch read their value through a
// function here. The traversal words are the shared TraversalWords, so changing them changes the
// folder inspection's tag as well.
void TraversalMode(Parser& p, M& s, std::string_view v)
{
    ReadSetupWord(p, s.OutlookTraversalMode, v, TraversalWords);
}
void WriteTraversalMode(const Anchor&, const M& s, std::string_view tag, std::string& text)
{
    AppendSetupLine(text, tag, TraversalWord(s.OutlookTraversalMode));
}

// Tells a wrong word apart from "FALSE": anything but the two words, in any case, is reported and
// refused, and the switch keeps its value.
void ShowTip(Parser& p, M& s, std::string_view v)
{
    if (platform::text::EqualsIgnoreAsciiCase(v, "TRUE"))
        s.OutlookShowTip = true;
    else if (platform::text::EqualsIgnoreAsciiCase(v, "FALSE"))
        s.OutlookShowTip = false;
    else {
        ReportError("Wrong OutlookShowTip option", "Parser", 760);
        p.Reject();
    }
}

// Does not call Reject, so the tag is accepted with any value and nothing is stored.
void Ignored(Parser&, M&, std::string_view) {}

// $OUTLOOK_SHOWTIP has its own Read but no Write, so its Form still matters for saving.
// $OUTLOOK_TRAVERSAL_MODE starts at 2 but gives 1 as its Cleared value. MailDownloadType and
// OutlookFolderPath are not stored by any row.
constexpr Row Rows[] = {
    {.Tag = "$OUTLOOK_TRAVERSAL_MODE",
     .Position = 10,
     .Field = &M::OutlookTraversalMode,
     .Default = 2,
     .Reset = ResetGroup::SettingsFile,
     .Cleared = 1,
     .Read = TraversalMode,
     .Write = WriteTraversalMode},
    {.Tag = "$OUTLOOK_ATTACHMENT_SCAN_MODE",
     .Position = 11,
     .Form = SetupForm::TrueAnyCase,
     .Field = &M::AttachmentScan},
    {.Tag = "$MAIL_DOWNLOAD_OPT",
     .Position = 14,
     .Form = SetupForm::True,
     .Field = &M::MailDownload,
     .Reset = ResetGroup::SettingsFile},
    {.Tag = "$OL_DISPLAY_LENGTH",
     .Position = 20,
     .Form = SetupForm::Integer,
     .Field = &M::MailDisplayLength,
     .Default = 48,
     .Minimum = 0},
    {.Tag = "$OL_MAX_PATH_WARN", .Position = 21, .Form = SetupForm::True, .Field = &M::MaxPathWarning},
    {.Tag = "$OL_MULTIPLE_MAIL_WARN", .Position = 22, .Form = SetupForm::True, .Field = &M::MultipleMailWarning},
    {.Tag = "$OUTLOOK_SHOWTIP",
     .Position = 61,
     .Form = SetupForm::True,
     .Field = &M::OutlookShowTip,
     .Default = 1,
     .Read = ShowTip},
    {.Tag = "$OUTLOOK_SHOWINFO",
     .Position = 62,
     .Form = SetupForm::TrueAnyCase,
     .Field = &M::OutlookShowInfo,
     .Default = 1},
    {.Tag = "$OUTLOOK_LASTVISITEDPATH", .Position = 63, .Form = SetupForm::Text, .Field = &M::OutlookLastVisitedPath},
    {.Tag = "$MAIL_PROFILE_FOLDER", .Position = 64, .Form = SetupForm::Text, .Field = &M::MailProfileFolder},
    {.Tag = "$OUTLOOK_FOLDER_ID", .Position = 65, .Form = SetupForm::Text, .Field = &M::OutlookFolderId},
    {.Tag = "$OL_SECURITY_FLAG", .Position = 76, .Form = SetupForm::OnOff, .Field = &M::OutlookSecurityFlag},
    // Read alone: the download format is chosen on the settings sheet.
    {.Tag = "$OL_MAIL_DOWNLOAD_TYPE", .Read = Ignored},
};

} // namespace

const std::span<const SetupRow<MailSettings>> MailSetupRows = Rows;
