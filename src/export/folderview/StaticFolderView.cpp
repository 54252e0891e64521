/*
 * Writes the inspected folder tree as one HTML page and opens it. PublishStaticFolderView refuses
 * imports, asks the user, then has WritePage run a StaticFolderViewWriter over a
 * ReplacementWriter, section by section, and commit at the end. The folder lines come from a tree
 * visitor that writes to the same page, so the order of the calls is the order of the text.
 * Failures arrive as exceptions and are turned into one message.
 */
#include "export/folderview/StaticFolderView.h"

#include "export/folderview/FolderStructurePrompts.h"
#include "export/folderview/PublishFolderStructure.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeIterator.h"
#include "platform/fs/OwnTemporary.h"
#include "platform/fs/ReplacementWriter.h"
#include "platform/text/MarkupEscape.h"
#include "platform/text/PercentEncoding.h"
#include "shared/base/DateUtilities.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"

#include <cerrno>
#include <system_error>

namespace {

constexpr const char* ExportSource = "StaticFolderView";
// Leaves a cell and a font element open; what is written after it must suit that.
constexpr std::string_view RowOpening =
    "  <td align=\"left\" valign=\"top\" bgcolor=\"#66cccc\"><font size=\"3\" color=\"#FFFFFF\"> \n";
// A download of the page as the browser holds it, in place of the old browser's Save As. Inside an
// inline handler a bare URL is the document's address, hence window.URL.
constexpr std::string_view SaveScript =
    "var a=document.createElement('a');"
    "a.href=window.URL.createObjectURL(new Blob(['<!DOCTYPE "
    "html>\\n'+document.documentElement.outerHTML],{type:'text/html'}));"
    "a.download=decodeURIComponent(location.pathname.split('/').pop())||'Quiddex Folder View.htm';"
    "document.body.appendChild(a);a.click();a.remove();";

// Escapes for a quoted attribute value, so the same helper serves both for visible text and for
// the icon's src below.
std::string Html(std::string_view text)
{
    return platform::text::MarkupEscaped(text, platform::text::MarkupPlace::Quoted);
}

// One line per folder, indented by its depth; files, mails and attachments give none.
class StaticFolderViewVisitor : public TreeIteratorDFS {
public:
    // The page is passed as the iterator's user data and cast back in Visit, so both must name the
    // same type. The icon's URL is built once here, as it is the same for every folder.
    StaticFolderViewVisitor(TreeNode* root, platform::fs::ReplacementWriter& page, std::string_view applicationFolder)
        : TreeIteratorDFS(root, &page), folderIcon_(LocalFileUrl(std::string(applicationFolder) + "Folder.ico"))
    {}
    void Visit() override
    {
        TreeNode* node = GetCurrent();
        if (node->GetKind() != NodeKind::Folder)
            return;
        // A folder without attributes still gets a line, with an empty name and depth 1.
        FATFile* attributes = node->GetAttributes();
        std::string name = attributes ? std::string(attributes->GetTextValue(FILE_NAME)) : std::string();
        // The list stands in a PRE element, where a line break in a name would split its entry and
        // a tab would shift it. Each such character becomes one space, so a name of "a", line
        // feed, "b" shows as "a b".
        for (char& c : name)
            if (c == '\t' || c == '\r' || c == '\n')
                c = ' ';
        const int32_t depth = attributes ? attributes->GetTreeDepth() : 1;
        std::string line;
        // Three spaces for each level: a folder at depth 2 starts after six spaces, and depth 0
        // gives no indent.
        for (int32_t i = 0; i < depth; ++i)
            line += "   ";
        line += "<IMG alt=[FLD] src=\"" + Html(folderIcon_) + "\" width=16 height=16 > <A>" + Html(name) + "</A>\n";
        static_cast<platform::fs::ReplacementWriter*>(GetUserData())->Write(line);
    }

private:
    std::string folderIcon_;
};

// Builds the settings block for the report from the values as they stand at the call; it changes
// nothing.
std::string ReportText(const ExportDocument& document, const ExportSettings& a)
{
    const bool fileSystem = document.InspectionKind == InspectionKinds::FileSystem;
    // Only a file system inspection can have hyperlinks: there 0 gives "None", 1 "Relative" and
    // any other value "Absolute". Otherwise the answer is "None" whatever the setting.
    const char* hyperlink = !fileSystem || a.XmlExport.XmlHyperlink == 0 ? "None"
        : a.XmlExport.XmlHyperlink == 1                                  ? "Relative"
                                                                         : "Absolute";
    return "Export File: " + a.Folders.FolderViewPagePath + "\n" + "Type: " + (fileSystem ? "Folder" : "Outlook")
        + " Inspection\n" + "Mode: " + (a.AccessExport.AccessRight == 1 ? "Append" : "Overwrite") + "\n"
        + "Hyperlink: " + hyperlink;
}

// The one box of a page that could not be written: the chosen folder and the system's reason. Only
// a Work folder that is missing is the Work folder's fault.
std::string PageFailureText(const std::string& path, const std::string& workFolder, int error)
{
    // The added "x" plays the part of a file name, so that FolderOfPath treats both paths alike:
    // for a Work folder "/work/" it is given "/work/x", which is compared with the folder of a
    // page such as "/work/page.htm". Any error but ENOENT, or another folder, falls through to the
    // general text.
    const std::string folder = platform::fs::FolderOfPath(path);
    if (error == ENOENT && platform::fs::FolderOfPath(workFolder + "x") == folder)
        return "Work Folder '" + workFolder
            + "' does not exist or you do not have permission to write to it. Please create a Work Folder before "
              "proceeding further. You may also set a new Work Folder from Settings \u00e0 Folders.";
    // The error number is an errno value, which the system category turns into the system's own
    // words.
    return "The page \"" + path + "\" could not be written in the folder \"" + folder
        + "\": " + std::system_category().message(error) + ".";
}

void WritePage(const ExportDocument& target, platform::fs::ReplacementWriter& page, const ExportSettings& settings)
{
    // WriteHead opens the table that the following rows belong to, and WriteFooter ends the
    // document, so these calls can't change places. Commit comes last: an exception from any
    // section skips it, and the unfinished page doesn't take the place of an earlier one.
    StaticFolderViewWriter writer(target, page, settings);
    writer.WriteHead();
    writer.WriteInfoRows();
    writer.WriteButtonRow();
    writer.WriteFolderList();
    writer.WriteFooter();
    page.Commit();
}

} // namespace

std::string LocalFileUrl(std::string_view path)
{
    // Percent-encoding keeps characters with a meaning in URLs, such as a space or "#" in a folder
    // name, from cutting the address short.
    return "file://" + platform::text::PercentEncoded(path);
}

StaticFolderViewWriter::StaticFolderViewWriter(const ExportDocument& document, platform::fs::ReplacementWriter& page,
                                               const ExportSettings& settings)
    : document_(document), page_(page), settings_(settings)
{
    // This test must come before the parameters are read through Result below. The exception
    // leaves WritePage before anything is written and is caught in PublishStaticFolderView.
    if (!document_.Result) {
        MemoBox("Static View", "No Document is found for export.");
        throw Exception("Export Failed", ExceptionSeverity::Fatal, ExportSource, __LINE__);
    }
    // Either pointer may be null from here on: WriteFolderList checks root_, and the date and
    // count rows check parameters_.
    root_ = document_.Root();
    parameters_ = document_.Result->GetParameters();
}

void StaticFolderViewWriter::Write(std::string_view text)
{
    page_.Write(text);
}

// Opens the document and the table and writes the title row. The charset named here must match the
// bytes that the rest of the page writes.
void StaticFolderViewWriter::WriteHead()
{
    const ExportSettings& a = settings_;
    Write("<html>\n<head>\n");
    Write("<title>Quiddex: Folder Structure Export</title>\n");
    Write("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n");
    Write("<link rel=\"stylesheet\" href=\"../intranet_style.css\" type=\"text/css\">\n");
    Write("</head>\n");
    Write("<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#003300\" vlink=\"#006633\" alink=\"#003300\">\n");
    Write("<a name=\"top\"></a>\n");
    Write("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\" "
          "bgcolor=\"#E4F8D3\">\n");
    Write("<tr>\n");
    Write("  <td align=\"center\" valign=\"top\" bgcolor=\"#000000\"><font size=\"4\" color=\"#FFFFFF\"> \n");
    // The custom header is the user's text and is therefore escaped. When it is switched on but
    // not set, the title cell stays empty rather than falling back to the standard title.
    if (a.XmlExport.ShowCustomHeader)
        Write(Html(a.XmlExport.CustomHeader.value_or("")) + "</font></td>\n");
    else
        Write(" Folder Export View Generated by Quiddex. </font></td>\n");
    Write("</tr>\n");
}

// Writes one table row for each piece of information switched on in the settings, in a fixed
// order; with none of them on and no folder name filter, it writes nothing.
void StaticFolderViewWriter::WriteInfoRows()
{
    const ExportSettings& a = settings_;
    const bool fileSystem = document_.InspectionKind == InspectionKinds::FileSystem;
    // RowOpening leaves the cell and its font element open, so the content passed in has to end
    // with the closing tags for both.
    const auto row = [this](const std::string& content) {
        Write("<tr>\n");
        Write(RowOpening);
        Write(content);
        Write("</tr>\n");
    };
    // The folder comes from the setting that matches the inspection: the root folder for a file
    // system, the Outlook path otherwise, or an empty text when that path isn't set.
    if (a.XmlExport.ShowFolderName)
        row("    <b>Inspected Folder : </b>"
            + Html(fileSystem ? a.Folders.RootFolder : a.Mail.OutlookFolderPath.value_or("")) + " </font></td>\n");
    if (a.XmlExport.ShowInspectionType)
        row(std::string("    <b>Inspection Type : </b>") + (fileSystem ? "File System" : "Outlook Folder")
            + " </font></td>\n");
    // Without inspection parameters the row is left out even when it is switched on; the folder
    // count below follows the same rule.
    if (a.XmlExport.ShowInspectionDate && parameters_) {
        // FormatDateWithMonthName rewrites its argument in place, so it works on this local copy
        // and not on the parameters' own date.
        std::string date = parameters_->GetDate();
        FormatDateWithMonthName(date);
        row("    <b>Inspection Date - Time : </b>" + Html(date) + " - " + Html(parameters_->GetTime())
            + " </font></td>\n");
    }
    if (a.XmlExport.ShowFolderCount && parameters_)
        row("    Folder Count : </d>"
            + std::to_string(fileSystem ? parameters_->GetFolderCount() : parameters_->GetMailFolderCount())
            + " </font></td>\n");
    // Any other filter mode means that no folder name filter applies, and the page then doesn't
    // mention one.
    if (a.PreFilter.FolderNameFilterMode == NameFilterInclude
        || a.PreFilter.FolderNameFilterMode == NameFilterExclude) {
        std::string content = a.PreFilter.FolderNameFilterMode == NameFilterInclude
            ? "    <b>Include Folder Name Filters : </b>"
            : "    <b>Exclude Folder Name Filters :</b> ";
        // Each filter is shown between asterisks, with a comma before all but the first: "temp"
        // and "old" give "*temp*, *old*". An empty list leaves the heading alone.
        const std::vector<std::string>& filters = a.PreFilter.FolderNameFilters.Strings();
        for (size_t i = 0; i < filters.size(); ++i)
            content += (i ? ", *" : "*") + Html(filters[i]) + "*";
        row(content + "</font></td>\n");
    }
}

// The row is written even when both buttons are off, and is then an empty coloured band.
void StaticFolderViewWriter::WriteButtonRow()
{
    Write("<tr>\n");
    Write(RowOpening);
    if (settings_.XmlExport.ShowPrintButton)
        Write("    <input id=button1 type=button value=Print name=Print onClick=\"javascript:print()\"> \n");
    // SaveScript is set unescaped into an onClick value in double quotes, so the script may
    // contain single quotes only; one double quote in it would end the attribute early.
    if (settings_.XmlExport.ShowSaveButton)
        Write("    <input id=button1 type=button value=Save name=Save onClick=\"" + std::string(SaveScript) + "\"> \n");
    Write("</tr>\n");
}

void StaticFolderViewWriter::WriteFolderList()
{
    Write("  <tr>\n");
    // Left-aligned: in a centred cell each line of the list is centred on its own length, and the
    // indents no longer show the depth.
    Write("    <td align=\"left\" valign=\"top\">\n");
    Write("      <table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\">\n");
    // PRE makes the browser keep the line breaks and leading spaces that the visitor writes;
    // without it the indents would collapse and the folders would run together.
    Write("<PRE>");
    Write("<HR>\n");
    // A document without a root gives a page with the rule and no folder lines. The visitor writes
    // straight to page_, which is also where Write sends its text, so its lines land here in
    // sequence.
    if (root_) {
        StaticFolderViewVisitor folders(root_, page_, settings_.Folders.ApplicationFolder);
        folders.Run();
    }
}

// Ends the body and the document, so it has to be the last text written to the page.
void StaticFolderViewWriter::WriteFooter()
{
    Write("</tr>\n");
    Write("<tr>\n");
    Write("  <td align=\"center\" valign=\"top\" bgcolor=\"#000000\"><font size=\"3\" color=\"#FFFFFF\"> \n");
    Write("    </font></td>\n");
    Write("</tr>\n");
    Write("</table>\n");
    Write("</body>\n");
    Write("</html>\n");
}

int PublishStaticFolderView(const ExportDocument* document, const ExportSettings& settings)
{
    // An imported result, or one made from an import, has no folders to show.
    const ExportDocument target = document ? *document : ExportDocument{};
    // The copy above lets this test and the later uses of target do without a null check.
    if (target.IsImport()) {
        MemoBox("Folder View", "Folder View Currently not supported with Import. Please inspect before folder view.");
        return 1;
    }
    // The run's start in the report.
    ReportMessage("");
    ReportMessage("Export Static Folder View:\n");
    // The start is reported before the dialog opens, so a cancelled run leaves these lines in the
    // report too.
    ReportMessage(ReportText(target, settings));
    // The user confirms the run.
    FolderStructurePrompts* prompts = TheFolderStructurePrompts();
    // A cancel ends here, before the writer exists, so an earlier page stays untouched. The page
    // path is read only after this call because the dialog sets it; settings is a reference and
    // shows the new value.
    if (!prompts || !prompts->AskStaticFolderView())
        return 1;
    // The page replaces an earlier one only when it is whole, then it is opened.
    const std::string path = settings.Folders.FolderViewPagePath;
    // The writer lives only inside this block, so it is gone before the page is handed to the
    // shell.
    try {
        platform::fs::ReplacementWriter page(path);
        WritePage(target, page, settings);
    } catch (const std::system_error& error) {
        // The code carries the errno value of the failed file operation, which PageFailureText
        // uses to tell a missing Work folder from other causes.
        const std::string text = PageFailureText(path, settings.Folders.WorkFolder, error.code().value());
        // Without an owner window the reason goes to the report, so that no box has to be
        // answered.
        if (settings.OwnerWindow)
            ShowMessageBox("Folder View", text, target.Window);
        else
            ReportMessage(text);
        // A failed write still returns 0, as the run did take place; 1 is kept for a refusal or a
        // cancel.
        return 0;
    } catch (const Exception& exception) {
        ShowMessageBox("Folder View", exception.Message(), target.Window);
        return 0;
    }
    // Reached only when Commit has returned without an exception, so the summary and the opening
    // below always concern a complete page.
    ReportMessage("");
    ReportMessage("Export Summary:\n");
    ReportMessage("Export of Folder View to HTML file \r\n\r\n\"" + path
                  + "\"\r\n\r\nhas been successfully completed.");
    OpenWithShell(path);
    return 0;
}
