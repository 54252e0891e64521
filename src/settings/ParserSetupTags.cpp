// The callbacks of the setup tags and their table.
#include "settings/Anchor.h"
#include "settings/Parser.h"
#include "settings/SetupText.h"
#include "model/exportfields/ExportMaster.h"
#include "platform/fs/Entries.h"
#include "platform/fs/Path.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Parse32.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/UserInterface.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <utility>

namespace {

using platform::fs::PathSeparator;
using platform::fs::WithTrailingSeparator;
using platform::text::EqualsIgnoreAsciiCase;

// Only lowers a flag and returns, so it does not end the callback that calls it. Callbacks with
// more work to do leave with "return Reject()", before the refused value reaches its field.
void Reject()
{
    ParserArgumentValid = false;
}

// The kinds of callbacks.
void OnFlag(bool& field, std::string_view value)
{
    // Anything but the exact word ON, such as "on" or an empty value, turns the flag off, and the
    // entry still counts as taken.
    field = value == "ON";
}
// Unlike OnFlag, a value that is neither word leaves the field as it was and refuses the entry:
// "on" is rejected here, while OnFlag would store false for it.
void OnOffStrict(bool& field, std::string_view value)
{
    if (value == "ON")
        field = true;
    else if (value == "OFF")
        field = false;
    else
        Reject();
}
void TrueFlag(bool& field, std::string_view value)
{
    // The comparison is exact, so "True" stores false. TrueFlagAnyCase serves the tags whose value
    // may come in either case.
    field = value == "TRUE";
}
void TrueFlagAnyCase(bool& field, std::string_view value)
{
    // Case is ignored, but any other text still stores false without a rejection.
    field = EqualsIgnoreAsciiCase(value, "TRUE");
}
// A number beyond 32 bits is refused rather than cut to a limit the user never saved.
void Integer(int32_t& field, std::string_view value)
{
    const auto parsed = platform::text::StrToLong32(value);
    // Tested before the assignment, so the field keeps its value: "3000000000" is above 2147483647
    // and is refused.
    if (parsed.overflow)
        return Reject();
    field = parsed.value;
}
void Text(std::optional<std::string>& field, std::string_view value)
{
    // The field holds a string even when the value is empty, so "given but empty" stays distinct
    // from an absent optional.
    field = std::string(value);
}

// A word list: the number of the matching word; no match rejects or is ignored.
enum class NoMatch { Reject, Ignore };
using Word = std::pair<std::string_view, int32_t>;
// The field is written only on a match, so a caller's present setting survives an unknown word in
// both modes. The mode decides only whether that word also refuses the entry.
void WordList(int32_t& field, std::string_view value, std::span<const Word> words, NoMatch noMatch)
{
    // Words are compared exactly and in table order, and the first match ends the search.
    // "RECURSIVE" against TraversalWords stores 2, while "Recursive" matches nothing.
    for (const auto& [word, number] : words) {
        if (value == word) {
            field = number;
            return;
        }
    }
    if (noMatch == NoMatch::Reject)
        Reject();
}

// Counts from 1, unlike the other lists. ImportSettings sets both traversal modes to 1, the number
// of SIMPLE, before it dispatches a file.
constexpr Word TraversalWords[] = {{"SIMPLE", 1}, {"RECURSIVE", 2}};
// No word stands for "no filter": a date type returns to DateFilterNone through
// Anchor::ResetFilters, not through an entry.
constexpr Word DateTypeWords[] = {{"BEFORE", 0}, {"AFTER", 1}, {"BETWEEN", 2}, {"DAYS", 3}};
// Both words are accepted and both store 0; any other word is refused by ExecutionMode.
constexpr Word ExecutionWords[] = {{"ELABORATE", 0}, {"SMART", 0}};
constexpr Word AccessWords[] = {{"APPEND", 1}, {"OVERWRITE", 0}};
// The numbers serve as a truth value: DbViewOpt turns them into a flag by comparing with 0.
constexpr Word YesNoWords[] = {{"YES", 1}, {"NO", 0}};
constexpr Word LocationWords[] = {{"OMIT", 0}, {"RELATIVE", 1}, {"ABSOLUTE", 2}};

// A plain file name: the paths built from it stay inside their folder.
bool IsPlainFileName(std::string_view name)
{
    // Refusing any separator rules out both subfolders and climbing: "run.log" passes,
    // "../run.log" and "logs/run.log" do not. The two dot names hold no separator and so need
    // tests of their own.
    return !name.empty() && name != "." && name != ".." && name.find(PathSeparator) == std::string_view::npos;
}

// Whether the path lies inside the folder, with ".." folded and links of the existing part resolved.
bool IsInside(std::string_view path, std::string_view folder)
{
    // An empty folder contains nothing, so a Work or Home folder that is not set can never admit a
    // path.
    if (folder.empty())
        return false;
    std::error_code error;
    // weakly_canonical accepts a path whose last parts do not exist yet, so a workbook still to be
    // created can be tested. With the error code, a failed lookup gives false here instead of an
    // exception.
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::path(std::string(path)), error);
    if (error)
        return false;
    // The folder must be resolved in the same way as the path, or a folder reached through a link
    // would not match the resolved path inside it.
    const auto base = std::filesystem::weakly_canonical(std::filesystem::path(std::string(folder)), error);
    if (error)
        return false;
    const std::string inner = resolved.string();
    // The separator makes the prefix end at a whole folder name: "/data/work/" is no prefix of
    // "/data/work2/a.xlsx", while "/data/work" would be.
    const std::string outer = WithTrailingSeparator(base.string());
    // The longer size is required, so the folder itself does not count as lying inside itself.
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0;
}

// Runs after either folder has been changed and calls both setters without a name. An entry such
// as $HELP_FILE, which gives a name, therefore belongs after the folder entries in the file.
void RebuildHomePaths(Anchor& a)
{
    a.SetExportFileName(std::nullopt);
    a.SetHelpFileName(std::nullopt);
}

// $HOME_FOLDER, $WORK_FOLDER: an unknown folder is reported and kept out, without stopping. The
// value is written with a trailing separator, which the first test drops (the root's alone is
// kept); the folder kept must exist too, or a value without one ("/home2" where "/home" exists)
// would be taken and refused at the next start.
void FolderTag(Anchor& a, std::string& field, std::string_view value, std::string_view report)
{
    // "/data/work/" is tested as "/data/work", while "/" has only one character and is tested
    // whole. An empty value also stays as it is, since taking one from its size would wrap around.
    const std::string_view tested = value.size() > 1 ? value.substr(0, value.size() - 1) : value;
    const std::string resolved = a.ResolveFolderPath(value);
    // Both forms must pass: the value less its last character has to exist, and the resolved path
    // that will be stored has to be a folder.
    if (!platform::fs::EntryExists(tested) || !platform::fs::IsFolder(resolved)) {
        ReportError(report, "Parser", 498);
        return;
    }
    // The separator is part of the stored form, because ImportFile, DebugFile and ExportFile
    // append names directly to these folders.
    field = WithTrailingSeparator(resolved);
    RebuildHomePaths(a);
}

void HomeFolder(Parser& p, std::string_view v)
{
    FolderTag(p.Target(), p.Target().HomeFolder, v, "Invalid HOME folder");
}
void WorkFolder(Parser& p, std::string_view v)
{
    FolderTag(p.Target(), p.Target().WorkFolder, v, "Invalid WORK folder");
}

void RootFolder(Parser& p, std::string_view v)
{
    // A missing root folder refuses the entry through Reject, where the Home and Work folders
    // report their own message. The old root is kept.
    if (!FolderExists(v))
        return Reject();
    p.Target().RootFolder = p.Target().ResolveFolderPath(v);
}

// $EXPORT_FILE: a workbook path, taken only inside the Work or the Home folder, since testing
// whether it is in use opens it.
void ExportFile(Parser& p, std::string_view v)
{
    Anchor& a = p.Target();
    // A bare name is placed in the Work folder as it stands at this moment, so $WORK_FOLDER has to
    // come earlier in the file. With Work at "/data/work/", "a.xlsx" becomes "/data/work/a.xlsx";
    // a value with a separator is used as given.
    const std::string path =
        v.find(PathSeparator) != std::string_view::npos ? std::string(v) : a.WorkFolder + std::string(v);
    std::printf("Excel Path: %s\n\n", path.c_str());
    // This test has to stay ahead of IsFileInUse, which opens the file; a path outside both
    // folders must be turned away before that.
    if (!IsInside(path, a.WorkFolder) && !IsInside(path, a.HomeFolder))
        return Reject();
    // The workbook may be new, but its folder may not: nothing is created here, so a path without
    // an existing parent is refused.
    const auto parent = GetParentFolder(path);
    if (!parent || !FolderExists(*parent))
        return Reject();
    // A workbook that does not exist yet skips both tests. For an existing one, the read-only test
    // comes first, so a read-only file is refused without being opened.
    if (platform::fs::EntryExists(path) && (platform::fs::IsOwnerReadOnly(path) || IsFileInUse(path)))
        return Reject();
    // Keeps the path as built above; the resolved form that IsInside works with serves only for
    // the comparison.
    a.UserExportFile = path;
}

void ImportFile(Parser& p, std::string_view v)
{
    Anchor& a = p.Target();
    a.ImportFileName = v;
    // Built from the Home folder held now, so a $HOME_FOLDER entry must come earlier in the file
    // to count. With Home at "/home/u/", "in.xml" gives "/home/u/Import/in.xml".
    a.ImportPath = a.HomeFolder + "Import" + PathSeparator + a.ImportFileName;
}

// $DEBUG_FILE: a plain name below Home's Debug folder, which is created for it.
void DebugFile(Parser& p, std::string_view v)
{
    if (!IsPlainFileName(v))
        return Reject();
    Anchor& a = p.Target();
    a.DebugFileName = v;
    // Holds only the folder at first, so that it can be tested and created; the file name is added
    // at the end. It too depends on $HOME_FOLDER having been applied before.
    a.DebugPath = a.HomeFolder + "Debug";
    if (!PathExists(a.DebugPath) && !CreateFolder(a.DebugPath))
        throw Exception("Cannot create folder", ExceptionSeverity::Fatal, "Parser", 560);
    a.DebugPath += PathSeparator + a.DebugFileName;
}

// $HELP_FILE: a plain name, so that the Help command opens only files inside Home's Help folder.
void HelpFile(Parser& p, std::string_view v)
{
    if (!IsPlainFileName(v))
        return Reject();
    p.Target().SetHelpFileName(v);
}

void FilterFile(Parser& p, std::string_view v)
{
    Text(p.Target().FilterFilePath, v);
}
void PreFilterFile(Parser& p, std::string_view v)
{
    Text(p.Target().PreFilterFilePath, v);
}

void FileExt(Parser& p, std::string_view v)
{
    auto& list = p.Target().ChosenExtensions.Extensions;
    // The limit is checked before adding, so the list never grows beyond MaxCount here. The
    // exception ends this callback, and Dispatch skips and reports the entry that threw.
    if (list.size() >= ChosenExtensionList::MaxCount)
        throw Exception("Too many file Extensions", ExceptionSeverity::Fatal, "Parser", 590);
    list.emplace_back(v);
}

// $ADD_EXT: an extension the list holds already (in any case) is not added again.
void AddExt(Parser& p, std::string_view v)
{
    Anchor& a = p.Target();
    // An empty, overlong or already known extension is passed over without Reject, so such an
    // entry is not reported as unused.
    if (v.empty() || v.size() > KnownExtension::MaxLength || a.IsKnownExtension(v))
        return;
    // Marked with KnownExtensionUser, which sets an extension from the file apart as the user's
    // own.
    a.AppendKnownExtension({std::string(v), KnownExtensionUser});
}

void AllFileChecked(Parser& p, std::string_view v)
{
    OnFlag(p.Target().AllFilesChecked, v);
}
void FolderSizeIndicator(Parser& p, std::string_view v)
{
    OnFlag(p.Target().FolderSizeIndicator, v);
}
void BlankFolderOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().IncludeBlankFolders, v);
}
void TraversalMode(Parser& p, std::string_view v)
{
    WordList(p.Target().TraversalMode, v, TraversalWords, NoMatch::Reject);
}
void ExecutionMode(Parser& p, std::string_view v)
{
    WordList(p.Target().ExecutionMode, v, ExecutionWords, NoMatch::Reject);
}
void AccessRight(Parser& p, std::string_view v)
{
    WordList(p.Target().AccessRight, v, AccessWords, NoMatch::Reject);
}
void DbViewOpt(Parser& p, std::string_view v)
{
    // WordList writes a 32-bit number, so the flag goes through a local one. It starts from the
    // present setting, so a rejected word writes the same value back.
    int32_t view = p.Target().ViewAfterExport;
    WordList(view, v, YesNoWords, NoMatch::Reject);
    p.Target().ViewAfterExport = view != 0;
}
// Keeps a tag known without using its value. With no row in the table, its entry would be reported
// as one of no known tag.
void Ignored(Parser&, std::string_view) {}
void LocationOpt(Parser& p, std::string_view v)
{
    WordList(p.Target().LocationOption, v, LocationWords, NoMatch::Ignore);
}
void ShowFileTypeOpt(Parser& p, std::string_view v)
{
    OnOffStrict(p.Target().ShowFileTypeInXml, v);
}
void ShowWordFtOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowWordFileType, v);
}

// Starts again from a default ColourChoice, so nothing else held in the old choice survives; only
// the owner window and the colour are then filled in.
void ResetColour(ColourChoice& choice, WindowHandle owner, uint32_t colour)
{
    choice = ColourChoice{};
    choice.Owner = owner;
    choice.Colour = colour;
}

void HeaderColours(Parser& p, std::string_view v)
{
    const auto parts = SplitValue(v, '#', 2);
    // Both colours are needed: a value without the separator changes neither of them and is not
    // rejected.
    if (parts.size() < 2)
        return;
    Anchor& a = p.Target();
    ResetColour(a.XmlHeaderColourA, a.OwnerWindow, static_cast<uint32_t>(LeadingNumber(parts[0])));
    ResetColour(a.XmlHeaderColourB, a.OwnerWindow, static_cast<uint32_t>(LeadingNumber(parts[1])));
}

// Face, colour and size separated by '#'; a value without both separators is ignored.
void FontTag(Anchor& a, FontChoice& field, std::string_view v)
{
    const auto parts = SplitValue(v, '#', 3);
    if (parts.size() < 3)
        return;
    // The choice is built aside and replaces the field in one step, so members that the value does
    // not name return to their defaults instead of keeping those of the previous font.
    FontChoice font;
    font.Owner = a.OwnerWindow;
    // A longer face name is cut to MaxFaceLength rather than refused.
    font.Font.FaceName = std::string(parts[0].substr(0, FontDescription::MaxFaceLength));
    font.Colour = static_cast<uint32_t>(LeadingNumber(parts[1]));
    font.PointSize = LeadingNumber(parts[2]);
    field = std::move(font);
}
void XmlFontColor(Parser& p, std::string_view v)
{
    FontTag(p.Target(), p.Target().XmlFont, v);
}
void WordFontColor(Parser& p, std::string_view v)
{
    FontTag(p.Target(), p.Target().WordFont, v);
}

void ShowParamSheet(Parser& p, std::string_view v)
{
    OnOffStrict(p.Target().ShowParameterSheet, v);
}
void ShowNestSheet(Parser& p, std::string_view v)
{
    OnOffStrict(p.Target().ShowNestedSheet, v);
}
void ShowRawSheet(Parser& p, std::string_view v)
{
    OnOffStrict(p.Target().ShowRawSheet, v);
}
void ShowTableView(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowTableView, v);
}
void ShowFilesInXml(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowFilesInXml, v);
}
void ExtractMd5(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ComputeMd5, v);
}
void ComputeCrc(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ComputeCrc, v);
}
void ImposeErrorAlert(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ImposeErrorAlert, v);
}
void ExtractPdf(Parser& p, std::string_view v)
{
    OnOffStrict(p.Target().ExtractPdf, v);
}
void SuppressPdfError(Parser& p, std::string_view v)
{
    OnFlag(p.Target().SuppressPdfErrors, v);
}
void ViewExLog(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ViewExceptionLog, v);
}
void Debug(Parser& p, std::string_view v)
{
    // Stands between the two flag helpers: ON and OFF are matched exactly, and any other word
    // leaves the flag as it is without refusing the entry.
    if (v == "ON")
        p.Target().DebugFlag = true;
    else if (v == "OFF")
        p.Target().DebugFlag = false;
}

void ExportFieldTag(Parser& p, std::string_view v)
{
    // Without an export master there are no fields to mark, so the entry is passed over without a
    // rejection.
    if (!p.Target().ExportMaster)
        return;
    // Each entry marks one field and can only add the mark. That is why ImportSettings clears the
    // marks with ResetExportFlags before it dispatches. A number for which GetField gives null is
    // ignored.
    if (::ExportField* field = p.Target().ExportMaster->GetField(LeadingNumber(v)))
        field->Flags |= ExportFieldFlag::Chosen;
}

void InspectionId(Parser& p, std::string_view v)
{
    Integer(p.Target().InspectionId, v);
}
void PrnName(Parser& p, std::string_view v)
{
    Text(p.Target().PrinterName, v);
}
void DrvName(Parser& p, std::string_view v)
{
    Text(p.Target().DriverName, v);
}
void PrtName(Parser& p, std::string_view v)
{
    Text(p.Target().PortName, v);
}

// $PRN_SETTINGS: name*width*order. The file's columns replace those held before its first one.
void PrnSettings(Parser& p, std::string_view v)
{
    const auto parts = SplitValue(v, '*', 3);
    // Tested before the held columns are cleared, so an incomplete entry neither adds a column nor
    // wipes the existing ones.
    if (parts.size() < 3)
        return;
    // Clears once per Parser. With three columns held and two entries in the file, the first entry
    // clears the three and adds its own, the second only adds, and two remain. A file without a
    // usable entry keeps the three.
    if (!p.PrintFieldsReplaced) {
        p.Target().ClearPrintFields();
        p.PrintFieldsReplaced = true;
    }
    p.Target().AppendPrintField(
        {std::string(parts[0].substr(0, PrintField::MaxNameLength)), LeadingNumber(parts[1]), LeadingNumber(parts[2])});
}

void PrnFieldsCount(Parser& p, std::string_view v)
{
    // Stored as read; it is not compared with the number of $PRN_SETTINGS entries.
    Integer(p.Target().PrintFieldCount, v);
}

template <std::size_t N>
std::array<int32_t, N> Numbers(std::string_view v)
{
    // Zero-filled, so numbers missing from the value read as 0: "10,20" read as four gives 10, 20,
    // 0, 0.
    std::array<int32_t, N> numbers{};
    const auto parts = SplitValue(v, ',', N);
    // Bounded by the parts found, so the limit N passed to SplitValue is what keeps the index
    // inside the array.
    for (std::size_t i = 0; i < parts.size(); ++i)
        numbers[i] = LeadingNumber(parts[i]);
    return numbers;
}

void PageMargin(Parser& p, std::string_view v)
{
    p.Target().PageMargins = Numbers<4>(v);
}
void FontInfo(Parser& p, std::string_view v)
{
    // A value that cannot be parsed leaves the print font as it was and is not rejected.
    if (auto font = ParseFontInfoValue(v))
        p.Target().PrintFont = std::move(*font);
}
void FontPoint(Parser& p, std::string_view v)
{
    Integer(p.Target().PrintFontPoint, v);
}
void PgOrientation(Parser& p, std::string_view v)
{
    Integer(p.Target().PageOrientation, v);
}
void PaperName(Parser& p, std::string_view v)
{
    Integer(p.Target().PaperCode, v);
}
void PaperSize(Parser& p, std::string_view v)
{
    p.Target().PaperSize = Numbers<2>(v);
}

// A mode outside 0..2 is reported and the field keeps its value; the entries after it still count.
void NameFilterOption(int32_t& field, std::string_view v, std::string_view report)
{
    const int32_t mode = LeadingNumber(v);
    // The check comes before the assignment, so modes outside the range, such as -1 or 3, never
    // reach the field. The entry is not refused through Reject; the message here is its only
    // report.
    if (mode < NameFilterNone || mode > NameFilterExclude) {
        ReportError(report, "Parser", 700);
        return;
    }
    field = mode;
}
void FlFilterOpt(Parser& p, std::string_view v)
{
    NameFilterOption(p.Target().FileNameFilterMode, v, "Invalid File Name Filter Option");
}
void FldFilterOpt(Parser& p, std::string_view v)
{
    NameFilterOption(p.Target().FolderNameFilterMode, v, "Invalid Folder Name Filter Option");
}
void FlFilterStr(Parser& p, std::string_view v)
{
    // Each entry adds one filter, so several entries build up a list. ImportSettings empties both
    // name lists through ResetFilters first, or the old filters would remain among the new ones.
    p.Target().FileNameFilters.Append(v);
}
void FldFilterStr(Parser& p, std::string_view v)
{
    p.Target().FolderNameFilters.Append(v);
}
void SzMinFilterOpt(Parser& p, std::string_view v)
{
    // The switch and its limit in kilobytes are separate entries that do not depend on each other,
    // so their order in the file does not matter.
    TrueFlag(p.Target().MinSizeFilterOn, v);
}
void SzMinFilterKb(Parser& p, std::string_view v)
{
    Integer(p.Target().MinSizeKb, v);
}
void SzMaxFilterOpt(Parser& p, std::string_view v)
{
    TrueFlag(p.Target().MaxSizeFilterOn, v);
}
void SzMaxFilterKb(Parser& p, std::string_view v)
{
    Integer(p.Target().MaxSizeKb, v);
}
void DtFilCreaFlag(Parser& p, std::string_view v)
{
    TrueFlag(p.Target().CreationDateFilterOn, v);
}
void DtFilCreaType(Parser& p, std::string_view v)
{
    // An unknown word is ignored, so the type keeps its earlier value while the filter's own flag
    // may still be switched on by its entry.
    WordList(p.Target().CreationDateFilterType, v, DateTypeWords, NoMatch::Ignore);
}
void DtFilCreaFrDt(Parser& p, std::string_view v)
{
    // The date is kept as text and is not checked here.
    Text(p.Target().CreationDateFrom, v);
}
void DtFilCreaToDt(Parser& p, std::string_view v)
{
    Text(p.Target().CreationDateTo, v);
}
void DtFilModiFlag(Parser& p, std::string_view v)
{
    TrueFlag(p.Target().ModifyDateFilterOn, v);
}
void DtFilModiType(Parser& p, std::string_view v)
{
    WordList(p.Target().ModifyDateFilterType, v, DateTypeWords, NoMatch::Ignore);
}
void DtFilModiFrDt(Parser& p, std::string_view v)
{
    Text(p.Target().ModifyDateFrom, v);
}
void DtFilModiToDt(Parser& p, std::string_view v)
{
    Text(p.Target().ModifyDateTo, v);
}
void MailDownloadOpt(Parser& p, std::string_view v)
{
    TrueFlag(p.Target().MailDownload, v);
}
void OutlookShowTip(Parser& p, std::string_view v)
{
    // Both words are taken in any case. Anything else is reported at once and leaves the setting
    // alone, whereas OutlookShowInfo would read it as false.
    if (EqualsIgnoreAsciiCase(v, "TRUE"))
        p.Target().OutlookShowTip = true;
    else if (EqualsIgnoreAsciiCase(v, "FALSE"))
        p.Target().OutlookShowTip = false;
    else
        ReportError("Wrong OutlookShowTip option", "Parser", 760);
}
void OutlookShowInfo(Parser& p, std::string_view v)
{
    TrueFlagAnyCase(p.Target().OutlookShowInfo, v);
}
void OutlookTraversalMode(Parser& p, std::string_view v)
{
    // Uses the same words as $TRAVERSAL_MODE, but an unknown one is ignored here instead of
    // refusing the entry.
    WordList(p.Target().OutlookTraversalMode, v, TraversalWords, NoMatch::Ignore);
}
void OutlookFolderId(Parser& p, std::string_view v)
{
    Text(p.Target().OutlookFolderId, v);
}
void AttachmentScanMode(Parser& p, std::string_view v)
{
    TrueFlagAnyCase(p.Target().AttachmentScan, v);
}
void OutlookLastVisitedPath(Parser& p, std::string_view v)
{
    p.Target().OutlookLastVisitedPath = v;
}
void MailProfileFolder(Parser& p, std::string_view v)
{
    Text(p.Target().MailProfileFolder, v);
}
void ImposePreviewOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ImposePreview, v);
}
void OlDisplayLength(Parser& p, std::string_view v)
{
    Integer(p.Target().MailDisplayLength, v);
}
void OlMaxPathWarn(Parser& p, std::string_view v)
{
    TrueFlag(p.Target().MaxPathWarning, v);
}
void OlMultipleMailWarn(Parser& p, std::string_view v)
{
    TrueFlag(p.Target().MultipleMailWarning, v);
}
void FolderNameOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowFolderName, v);
}
void FolderTypeOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowInspectionType, v);
}
void InspDateOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowInspectionDate, v);
}
void FolderCountOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowFolderCount, v);
}
void CustHeaderOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowCustomHeader, v);
}
void CustHeader(Parser& p, std::string_view v)
{
    // The text is stored whether or not $CUST_HEADER_OPT switches the header on, so the two
    // entries may come in either order.
    Text(p.Target().CustomHeader, v);
}
void SaveButtonOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowSaveButton, v);
}
void PrintButtonOpt(Parser& p, std::string_view v)
{
    OnFlag(p.Target().ShowPrintButton, v);
}
void OlSecurityFlag(Parser& p, std::string_view v)
{
    OnFlag(p.Target().OutlookSecurityFlag, v);
}
void XmlDownloadFlag(Parser& p, std::string_view v)
{
    OnFlag(p.Target().XmlDownloadFlag, v);
}

} // namespace

// Ties each tag to its callback. The order of rows does not set the order of work, since entries
// are applied in file order. SetupTagCount must follow when a row is added or removed: an extra
// row does not compile, while a missing one leaves an empty row without a callback at the end.
const std::array<SetupTag, SetupTagCount> SetupTagTable = {{
    {"$HOME_FOLDER", HomeFolder},
    {"$WORK_FOLDER", WorkFolder},
    {"$ROOT_FOLDER", RootFolder},
    {"$EXPORT_FILE", ExportFile},
    {"$IMPORT_FILE", ImportFile},
    {"$DEBUG_FILE", DebugFile},
    {"$HELP_FILE", HelpFile},
    {"$FILTER_FILE", FilterFile},
    {"$PREFILTER_FILE", PreFilterFile},
    {"$FILE_EXT", FileExt},
    {"$ADD_EXT", AddExt},
    {"$ALL_FILE_CHECKED", AllFileChecked},
    {"$FOLDER_SIZE_INDICATOR", FolderSizeIndicator},
    {"$BLANK_FOLDER_OPT", BlankFolderOpt},
    {"$TRAVERSAL_MODE", TraversalMode},
    {"$EXECUTION_MODE", ExecutionMode},
    {"$ACCESS_RIGHT", AccessRight},
    {"$DB_VIEW_OPT", DbViewOpt},
    {"$DB_LINK_OPT", Ignored},
    {"$LOCATION_OPT", LocationOpt},
    {"$SHOW_FILETYPE_OPT", ShowFileTypeOpt},
    {"$SHOW_WORDFT_OPT", ShowWordFtOpt},
    {"$HDR_BK_COLOR_XML", HeaderColours},
    {"$XML_FONT_COLOR", XmlFontColor},
    {"$WORD_FONT_COLOR", WordFontColor},
    {"$SHOW_PARAM_SHEET", ShowParamSheet},
    {"$SHOW_NEST_SHEET", ShowNestSheet},
    {"$SHOW_RAW_SHEET", ShowRawSheet},
    {"$SHOW_TABLE_VIEW", ShowTableView},
    {"$SHOW_FILES_INXML", ShowFilesInXml},
    {"$EXTRACT_MD5", ExtractMd5},
    {"$COMPUTE_CRC", ComputeCrc},
    {"$IMPOSE_ERROR_ALERT", ImposeErrorAlert},
    {"$EXTRACT_PDF", ExtractPdf},
    {"$SUPPRESS_PDF_ERROR", SuppressPdfError},
    {"$VIEW_EXLOG", ViewExLog},
    {"$DEBUG", Debug},
    {"$EXPORT_FIELD", ExportFieldTag},
    {"$INSPECTION_ID", InspectionId},
    {"$PRN_NAME", PrnName},
    {"$DRV_NAME", DrvName},
    {"$PRT_NAME", PrtName},
    {"$PRN_SETTINGS", PrnSettings},
    {"$PRN_FIELDS_COUNT", PrnFieldsCount},
    {"$PAGE_MARGIN", PageMargin},
    {"$FONT_INFO", FontInfo},
    {"$FONT_POINT", FontPoint},
    {"$PG_ORIENTATION", PgOrientation},
    {"$PAPER_NAME", PaperName},
    {"$PAPER_SIZE", PaperSize},
    {"$FL_FILTER_OPT", FlFilterOpt},
    {"$FLD_FILTER_OPT", FldFilterOpt},
    {"$FL_FILTER_STR", FlFilterStr},
    {"$FLD_FILTER_STR", FldFilterStr},
    {"$SZ_MIN_FILTER_OPT", SzMinFilterOpt},
    {"$SZ_MIN_FILTER_KB", SzMinFilterKb},
    {"$SZ_MAX_FILTER_OPT", SzMaxFilterOpt},
    {"$SZ_MAX_FILTER_KB", SzMaxFilterKb},
    {"$DT_FIL_CREA_FLAG", DtFilCreaFlag},
    {"$DT_FIL_CREA_TYPE", DtFilCreaType},
    {"$DT_FIL_CREA_FR_DT", DtFilCreaFrDt},
    {"$DT_FIL_CREA_TO_DT", DtFilCreaToDt},
    {"$DT_FIL_MODI_FLAG", DtFilModiFlag},
    {"$DT_FIL_MODI_TYPE", DtFilModiType},
    {"$DT_FIL_MODI_FR_DT", DtFilModiFrDt},
    {"$DT_FIL_MODI_TO_DT", DtFilModiToDt},
    {"$MAIL_DOWNLOAD_OPT", MailDownloadOpt},
    {"$OUTLOOK_SHOWTIP", OutlookShowTip},
    {"$OUTLOOK_SHOWINFO", OutlookShowInfo},
    {"$OUTLOOK_TRAVERSAL_MODE", OutlookTraversalMode},
    {"$OUTLOOK_FOLDER_ID", OutlookFolderId},
    {"$OUTLOOK_ATTACHMENT_SCAN_MODE", AttachmentScanMode},
    {"$OUTLOOK_LASTVISITEDPATH", OutlookLastVisitedPath},
    {"$MAIL_PROFILE_FOLDER", MailProfileFolder},
    {"$IMPOSE_PREVIEW_OPT", ImposePreviewOpt},
    {"$OL_DISPLAY_LENGTH", OlDisplayLength},
    {"$OL_MAIL_DOWNLOAD_TYPE", Ignored},
    {"$OL_MAX_PATH_WARN", OlMaxPathWarn},
    {"$OL_MULTIPLE_MAIL_WARN", OlMultipleMailWarn},
    {"$FOLDER_NAME_OPT", FolderNameOpt},
    {"$FOLDER_TYPE_OPT", FolderTypeOpt},
    {"$INSP_DATE_OPT", InspDateOpt},
    {"$FOLDER_COUNT_OPT", FolderCountOpt},
    {"$CUST_HEADER_OPT", CustHeaderOpt},
    {"$CUST_HEADER", CustHeader},
    {"$SAVE_BUTTON_OPT", SaveButtonOpt},
    {"$PRINT_BUTTON_OPT", PrintButtonOpt},
    {"$OL_SECURITY_FLAG", OlSecurityFlag},
    {"$XML_DOWNLOAD_FLAG", XmlDownloadFlag},
}};
