/*
 * Turns the settings of an Anchor into the setup text and hands that text on to be stored
 * scrambled. BuildSetupText makes a SetupWriter, whose Write runs the group writers one after the
 * other. They all append to one string through AppendSetupLine, which gives every entry the form
 * "tag=value;" and a newline. Many settings that are unset, switched off or out of range produce
 * no entry, so an absent tag carries meaning too. SaveSetupFile passes the finished text to the
 * scrambler with the Anchor's path, and UnscrambleSetupFile goes the other way but returns the
 * text unparsed.
 */
#include "settings/Anchor.h"

#include "settings/SetupFile.h"
#include "settings/SetupText.h"
#include "model/attributes/AttributeTable.h"
#include "model/exportfields/ExportMaster.h"

#include <string>

namespace {

// Flags are stored as words, and the pair depends on the tag: $DEBUG takes ON or OFF, while
// $MAIL_DOWNLOAD_OPT takes TRUE or FALSE. Moving a tag to the other pair changes the stored
// format.
const char* OnOff(bool flag)
{
    return flag ? "ON" : "OFF";
}

const char* TrueFalse(bool flag)
{
    return flag ? "TRUE" : "FALSE";
}

// Takes 64 bits so that 32-bit values, signed or unsigned, pass through without changing; -1
// becomes "-1".
std::string Number(int64_t value)
{
    return std::to_string(value);
}

// The word of a date filter type that has one value ("BEFORE", "AFTER", "DAYS"), else null.
const char* SingleDateWord(int32_t type)
{
    switch (type) {
    case DateFilterBefore: return "BEFORE";
    case DateFilterAfter: return "AFTER";
    case DateFilterDays: return "DAYS";
    // BETWEEN lands here as well, since it needs two dates. The callers test for it separately
    // after getting null.
    default: return nullptr;
    }
}

// Writes the entries of the setup text in the writer's order.
class SetupWriter {
public:
    explicit SetupWriter(const Anchor& anchor) : a_(anchor) {}

    std::string Write()
    {
        WriteFoldersAndFiles();
        WriteInspectionOptions();
        WriteExportFieldsAndExtensions();
        WriteNameFilters();
        WriteSizeFilters();
        WriteCreationDateBlock();
        WriteModifyDateBlock();
        WritePrintSetup();
        WriteOutlookOptions();
        WriteFolderViewOptions();
        WriteColoursAndFonts();
        // The closing null character becomes part of the string: size() counts it, and it travels
        // with the text to SaveSetupFile.
        text_.push_back('\0');
        // The text is moved out of the member, so a writer is good for one call of Write.
        return std::move(text_);
    }

private:
    // Tag and value are both present here, so AppendSetupLine cannot refuse and its result is not
    // needed.
    void Line(std::string_view tag, std::string_view value) { Anchor::AppendSetupLine(text_, tag, value); }
    // Unset and empty differ: an unset value leaves no entry, while a set but empty one is written
    // as "tag=;".
    void LineIfSet(std::string_view tag, const std::optional<std::string>& value)
    {
        if (value)
            Line(tag, *value);
    }

    void WriteFoldersAndFiles()
    {
        // The first six entries are written even when their text is empty; the two filter files
        // below only when a path is set.
        Line("$ROOT_FOLDER", a_.RootFolder);
        Line("$HOME_FOLDER", a_.HomeFolder);
        Line("$WORK_FOLDER", a_.WorkFolder);
        Line("$IMPORT_FILE", a_.ImportFileName);
        Line("$DEBUG_FILE", a_.DebugFileName);
        Line("$HELP_FILE", a_.HelpFileName);
        LineIfSet("$FILTER_FILE", a_.FilterFilePath);
        LineIfSet("$PREFILTER_FILE", a_.PreFilterFilePath);
    }

    void WriteInspectionOptions()
    {
        // Only 1 is written as SIMPLE. Any other number becomes RECURSIVE, so an unexpected mode
        // is not preserved as such.
        Line("$TRAVERSAL_MODE", a_.TraversalMode == 1 ? "SIMPLE" : "RECURSIVE");
        Line("$OUTLOOK_TRAVERSAL_MODE", a_.OutlookTraversalMode == 1 ? "SIMPLE" : "RECURSIVE");
        Line("$OUTLOOK_ATTACHMENT_SCAN_MODE", TrueFalse(a_.AttachmentScan));
        // Here too one value is singled out: 1 gives ELABORATE and everything else SMART.
        Line("$EXECUTION_MODE", a_.ExecutionMode == 1 ? "ELABORATE" : "SMART");
        // Every export asks again whether to append; the stored choice is always to overwrite.
        Line("$ACCESS_RIGHT", "OVERWRITE");
        Line("$MAIL_DOWNLOAD_OPT", TrueFalse(a_.MailDownload));
        Line("$DEBUG", OnOff(a_.DebugFlag));
        Line("$ALL_FILE_CHECKED", OnOff(a_.AllFilesChecked));
        Line("$FOLDER_SIZE_INDICATOR", OnOff(a_.FolderSizeIndicator));
        Line("$DB_VIEW_OPT", a_.ViewAfterExport ? "YES" : "NO");
        Line("$BLANK_FOLDER_OPT", OnOff(a_.IncludeBlankFolders));
        Line("$OL_DISPLAY_LENGTH", Number(a_.MailDisplayLength));
        Line("$OL_MAX_PATH_WARN", TrueFalse(a_.MaxPathWarning));
        Line("$OL_MULTIPLE_MAIL_WARN", TrueFalse(a_.MultipleMailWarning));
        // The option is the index into this table, so the order of the words is part of the
        // format: 1 gives RELATIVE.
        constexpr const char* locations[] = {"OMIT", "RELATIVE", "ABSOLUTE"};
        // Keeps the index inside the table. An option outside 0 to 2 writes no entry.
        if (a_.LocationOption >= 0 && a_.LocationOption <= 2)
            Line("$LOCATION_OPT", locations[a_.LocationOption]);
        Line("$SHOW_FILETYPE_OPT", OnOff(a_.ShowFileTypeInXml));
        Line("$SHOW_WORDFT_OPT", OnOff(a_.ShowWordFileType));
        Line("$SHOW_PARAM_SHEET", OnOff(a_.ShowParameterSheet));
        Line("$SHOW_NEST_SHEET", OnOff(a_.ShowNestedSheet));
        Line("$SHOW_RAW_SHEET", OnOff(a_.ShowRawSheet));
        Line("$SHOW_TABLE_VIEW", OnOff(a_.ShowTableView));
        Line("$SHOW_FILES_INXML", OnOff(a_.ShowFilesInXml));
        Line("$EXTRACT_MD5", OnOff(a_.ComputeMd5));
        Line("$COMPUTE_CRC", OnOff(a_.ComputeCrc));
        Line("$IMPOSE_ERROR_ALERT", OnOff(a_.ImposeErrorAlert));
        Line("$EXTRACT_PDF", OnOff(a_.ExtractPdf));
        Line("$SUPPRESS_PDF_ERROR", OnOff(a_.SuppressPdfErrors));
        Line("$VIEW_EXLOG", OnOff(a_.ViewExceptionLog));
    }

    void WriteExportFieldsAndExtensions()
    {
        // Without an export master no field entries are written, and the extensions below still
        // are.
        if (a_.ExportMaster) {
            for (const auto& field : a_.ExportMaster->Fields) {
                // Each chosen field is stored by its id, one entry per field. Custom fields are
                // left out even when chosen.
                if (field->IsChosen() && field->Category != AttributeCategory::Custom)
                    Line("$EXPORT_FIELD", Number(field->Id));
            }
        }
        const auto& chosen = a_.ChosenExtensions.Extensions;
        // First to last, as the parser appends them: the order survives a save and a read.
        for (const auto& extension : chosen)
            Line("$FILE_EXT", extension);
        for (const KnownExtension& known : a_.KnownExtensions) {
            // Only extensions of the user kind need storing, because FillKnownExtensions supplies
            // the built-in and registry kinds.
            if (known.Kind == KnownExtensionUser)
                Line("$ADD_EXT", known.Extension);
        }
    }

    // A mode outside 0..2 cannot be read back: it is left out, and the reader keeps its default.
    void WriteNameFilterMode(std::string_view tag, int32_t mode)
    {
        if (mode >= NameFilterNone && mode <= NameFilterExclude)
            Line(tag, Number(mode));
    }

    void WriteNameFilters()
    {
        WriteNameFilterMode("$FL_FILTER_OPT", a_.FileNameFilterMode);
        WriteNameFilterMode("$FLD_FILTER_OPT", a_.FolderNameFilterMode);
        // The strings are written whatever the mode is, so a filter that is switched off keeps its
        // texts in the file.
        for (const std::string& text : a_.FileNameFilters.Strings())
            Line("$FL_FILTER_STR", text);
        for (const std::string& text : a_.FolderNameFilters.Strings())
            Line("$FLD_FILTER_STR", text);
    }

    void WriteSizeFilters()
    {
        // A limit that is off writes neither flag nor size, so its number is not saved. A minimum
        // of 100 that is on gives "$SZ_MIN_FILTER_OPT=TRUE;" and "$SZ_MIN_FILTER_KB=100;".
        if (a_.MinSizeFilterOn) {
            Line("$SZ_MIN_FILTER_OPT", "TRUE");
            Line("$SZ_MIN_FILTER_KB", Number(a_.MinSizeKb));
        }
        if (a_.MaxSizeFilterOn) {
            Line("$SZ_MAX_FILTER_OPT", "TRUE");
            Line("$SZ_MAX_FILTER_KB", Number(a_.MaxSizeKb));
        }
    }

    // A filter that is on without a type writes its flag only; the reader then turns it off.
    void WriteCreationDateBlock()
    {
        // There is no FALSE entry for this filter: off is expressed by the whole block being
        // absent, dates included.
        if (!a_.CreationDateFilterOn)
            return;
        Line("$DT_FIL_CREA_FLAG", "TRUE");
        const int32_t type = a_.CreationDateFilterType;
        // The three one-value types, DAYS among them, all take their value from CreationDateFrom.
        // A CreationDateTo that is still set is not written for them.
        if (const char* word = SingleDateWord(type)) {
            Line("$DT_FIL_CREA_TYPE", word);
            LineIfSet("$DT_FIL_CREA_FR_DT", a_.CreationDateFrom);
        } else if (type == DateFilterBetween) {
            Line("$DT_FIL_CREA_TYPE", "BETWEEN");
            LineIfSet("$DT_FIL_CREA_FR_DT", a_.CreationDateFrom);
            LineIfSet("$DT_FIL_CREA_TO_DT", a_.CreationDateTo);
        }
    }

    void WriteModifyDateBlock()
    {
        // As with the creation date, a filter that is off leaves no trace in the text.
        if (!a_.ModifyDateFilterOn)
            return;
        Line("$DT_FIL_MODI_FLAG", "TRUE");
        LineIfSet("$DT_FIL_MODI_FR_DT", a_.ModifyDateFrom);
        LineIfSet("$DT_FIL_MODI_TO_DT", a_.ModifyDateTo);
        const int32_t type = a_.ModifyDateFilterType;
        if (const char* word = SingleDateWord(type)) {
            Line("$DT_FIL_MODI_TYPE", word);
            LineIfSet("$DT_FIL_MODI_FR_DT", a_.ModifyDateFrom);
        } else if (type == DateFilterBetween) {
            Line("$DT_FIL_MODI_TYPE", "BETWEEN");
            LineIfSet("$DT_FIL_MODI_FR_DT", a_.ModifyDateFrom);
            LineIfSet("$DT_FIL_MODI_TO_DT", a_.ModifyDateTo);
        }
    }

    void WritePrintSetup()
    {
        LineIfSet("$PRN_NAME", a_.PrinterName);
        LineIfSet("$DRV_NAME", a_.DriverName);
        LineIfSet("$PRT_NAME", a_.PortName);
        Line("$PRN_FIELDS_COUNT", Number(a_.PrintFieldCount));
        // One entry per field, its three parts joined by asterisks: a field "Size" of width 80 and
        // order 2 gives "$PRN_SETTINGS=Size*80*2;".
        for (const PrintField& field : a_.PrintFields)
            Line("$PRN_SETTINGS", field.Name + "*" + Number(field.Width) + "*" + Number(field.Order));
        // The condition tests whether margins are set at all, not their values, so margins of 0
        // are still written, as "0,0,0,0". The four numbers go out in index order.
        if (const auto& m = a_.PageMargins)
            Line("$PAGE_MARGIN",
                 Number((*m)[0]) + "," + Number((*m)[1]) + "," + Number((*m)[2]) + "," + Number((*m)[3]));
        if (a_.PrintFont)
            Line("$FONT_INFO", FontInfoValue(*a_.PrintFont));
        Line("$FONT_POINT", Number(a_.PrintFontPoint));
        Line("$PG_ORIENTATION", Number(a_.PageOrientation));
        // Written as two numbers with a comma, and only when a size is set; the paper code below
        // is written in either case.
        if (const auto& size = a_.PaperSize)
            Line("$PAPER_SIZE", Number((*size)[0]) + "," + Number((*size)[1]));
        Line("$PAPER_NAME", Number(a_.PaperCode));
    }

    void WriteOutlookOptions()
    {
        Line("$OUTLOOK_SHOWTIP", TrueFalse(a_.OutlookShowTip));
        Line("$OUTLOOK_SHOWINFO", TrueFalse(a_.OutlookShowInfo));
        Line("$OUTLOOK_LASTVISITEDPATH", a_.OutlookLastVisitedPath);
        LineIfSet("$MAIL_PROFILE_FOLDER", a_.MailProfileFolder);
        LineIfSet("$OUTLOOK_FOLDER_ID", a_.OutlookFolderId);
        // Only the ON state has an entry; when the preview is not imposed the tag is missing.
        if (a_.ImposePreview)
            Line("$IMPOSE_PREVIEW_OPT", "ON");
        Line("$INSPECTION_ID", Number(a_.InspectionId));
    }

    void WriteFolderViewOptions()
    {
        Line("$FOLDER_NAME_OPT", OnOff(a_.ShowFolderName));
        Line("$FOLDER_TYPE_OPT", OnOff(a_.ShowInspectionType));
        Line("$INSP_DATE_OPT", OnOff(a_.ShowInspectionDate));
        Line("$FOLDER_COUNT_OPT", OnOff(a_.ShowFolderCount));
        Line("$CUST_HEADER_OPT", OnOff(a_.ShowCustomHeader));
        // The header text is saved only while the header is shown, so saving with it hidden drops
        // the text from the file.
        if (a_.ShowCustomHeader)
            LineIfSet("$CUST_HEADER", a_.CustomHeader);
        Line("$SAVE_BUTTON_OPT", OnOff(a_.ShowSaveButton));
        Line("$PRINT_BUTTON_OPT", OnOff(a_.ShowPrintButton));
        Line("$OL_SECURITY_FLAG", OnOff(a_.OutlookSecurityFlag));
        Line("$XML_DOWNLOAD_FLAG", OnOff(a_.XmlDownloadFlag));
    }

    void WriteColoursAndFonts()
    {
        // Both header colours share one entry, split by '#': 255 and 0 give "255#0".
        Line("$HDR_BK_COLOR_XML", Number(a_.XmlHeaderColourA.Colour) + "#" + Number(a_.XmlHeaderColourB.Colour));
        Line("$WORD_FONT_COLOR", FontColourValue(a_.WordFont));
        Line("$XML_FONT_COLOR", FontColourValue(a_.XmlFont));
    }

    // Held by reference, so the Anchor must outlive the writer; BuildSetupText uses a temporary
    // writer within one expression.
    const Anchor& a_;
    std::string text_;
};

} // namespace

// Appends one entry, for example "$DEBUG=ON;" and a newline. When tag or value is missing it
// returns false and leaves the text untouched; an empty value counts as present.
bool Anchor::AppendSetupLine(std::string& text, std::optional<std::string_view> tag,
                             std::optional<std::string_view> value)
{
    if (!tag || !value)
        return false;
    text.append(*tag).append(1, '=').append(*value).append(";\n");
    return true;
}

std::string Anchor::BuildSetupText()
{
    return SetupWriter(*this).Write();
}

// Builds the text afresh from the current settings on each call. The returned number is the
// scrambler's own status, passed on unchanged.
int32_t Anchor::SaveSetupFile()
{
    return ScrambleSetupText(BuildSetupText(), SetupFilePath, SetupDump);
}

std::optional<std::string> Anchor::UnscrambleSetupFile(std::string_view path)
{
    return ReadScrambledSetupFile(path, SetupDump);
}
