#include "export/frame/ExportCommandFrame.h"

#include "export/folderview/BrowserVersion.h"
#include "export/frame/ExportResultTexts.h"
#include "settings/Anchor.h"
#include "settings/ComInitialization.h"
#include "settings/VolumeLabelTag.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/automation/InitializeCom.h"
#include "shared/boxes/MessageBoxes.h"

#include <optional>

namespace {

// One export's row of the frame's table.
struct ExportCommand {
    ExportKind Kind;
    std::string_view Name; // the export's name in its texts
    std::string_view RefusalCaption;
    std::string_view Heading;
    std::string_view ResultCaption;
    bool NeedsBrowser6;
    bool ReportsHyperlink;
    std::optional<std::string>& (*FileSetting)(Anchor&);
    int32_t& (*AppendSetting)(Anchor&);
    int32_t& (*HyperlinkSetting)(Anchor&) = nullptr;
    std::string (*ResultText)(const ExportOutcome& outcome, const std::string& file, bool append);
};

const ExportCommand XmlCommand{
    .Kind = ExportKind::Xml,
    .Name = "XML",
    .RefusalCaption = "Export to XML",
    .Heading = "Export to XML:\n",
    .ResultCaption = "Export",
    .NeedsBrowser6 = true,
    .ReportsHyperlink = true,
    .FileSetting = SettingOf<&Anchor::XmlExport, &XmlExportSettings::XmlFile>,
    .AppendSetting = SettingOf<&Anchor::AccessExport, &AccessExportSettings::AccessRight>,
    .HyperlinkSetting = SettingOf<&Anchor::XmlExport, &XmlExportSettings::XmlHyperlink>,
    .ResultText = &XmlResultText,
};

const ExportCommand AccessCommand{
    .Kind = ExportKind::Access,
    .Name = "Access",
    .RefusalCaption = "Export to Access",
    .Heading = "Export to Access:\n",
    .ResultCaption = "Export to Access",
    .NeedsBrowser6 = false,
    .ReportsHyperlink = true,
    .FileSetting = SettingOf<&Anchor::AccessExport, &AccessExportSettings::AccessFile>,
    .AppendSetting = SettingOf<&Anchor::AccessExport, &AccessExportSettings::AccessRight>,
    .HyperlinkSetting = SettingOf<&Anchor::AccessExport, &AccessExportSettings::AccessHyperlink>,
    .ResultText = &AccessResultText,
};

// Word keeps its own append flag and reports no hyperlinks.
const ExportCommand WordCommand{
    .Kind = ExportKind::Word,
    .Name = "Word",
    .RefusalCaption = "Export to Word",
    .Heading = "Export to Word:\n",
    .ResultCaption = "Export to Word",
    .NeedsBrowser6 = false,
    .ReportsHyperlink = false,
    .FileSetting = SettingOf<&Anchor::WordExport, &WordExportSettings::WordFile>,
    .AppendSetting = SettingOf<&Anchor::WordExport, &WordExportSettings::WordAccessRight>,
    .HyperlinkSetting = SettingOf<&Anchor::WordExport, &WordExportSettings::WordHyperlink>,
    .ResultText = &WordResultText,
};

std::string FileOf(const ExportCommand& command)
{
    return (command.FileSetting(*TheAnchor)).value_or("");
}

bool AppendOf(const ExportCommand& command)
{
    return command.AppendSetting(*TheAnchor) == 1;
}

std::string_view HyperlinkWord(const ExportCommand& command, const ExportDocument& document)
{
    const int32_t type = command.HyperlinkSetting(*TheAnchor);
    if (document.InspectionKind != InspectionKinds::FileSystem || type == HyperlinkType::None)
        return "None";
    return type == HyperlinkType::Relative ? "Relative" : "Absolute";
}

void ReportStart(const ExportCommand& command, const ExportDocument& document)
{
    ReportMessage("");
    ReportMessage(command.Heading);
    std::string text = "Export File: " + FileOf(command) + "\n";
    text += std::string("Type: ") + (document.InspectionKind == InspectionKinds::FileSystem ? "Folder" : "Outlook")
        + " Inspection\n";
    text += std::string("Mode: ") + (AppendOf(command) ? "Append" : "Overwrite") + "\n";
    if (command.ReportsHyperlink)
        text += "Hyperlink: " + std::string(HyperlinkWord(command, document));
    ReportMessage(text);
}

struct FinishedExport {
    ExportOutcome Outcome;
    std::optional<std::string> ExceptionText;
};

// The exporter between COM initialisation and uninitialisation. An Exception ends
// the export as a failure with its own text; COM is uninitialised when it was initialised.
FinishedExport RunBetweenComCalls(const ExportDocument& document, ExportOptionsState& options,
                                  const ExportSettings& settings, Exporter& exporter)
{
    FinishedExport finished;
    bool comReady = false;
    try {
        InitializeComOrThrow(settings.VerboseCom);
        comReady = true;
        finished.Outcome = exporter.Run(ExportRun{document, options, TheUserInterface(), settings});
    } catch (const Exception& exception) {
        finished.Outcome = ExportOutcome{};
        finished.ExceptionText = exception.Message();
    }
    if (comReady)
        UninitializeComForThread();
    return finished;
}

int RunExportCommand(const ExportCommand& command, const ExportDocument& document, ExportOptionsState& options,
                     Exporter& exporter)
{
    // An imported result has no files behind it to export.
    if (document.IsImport()) {
        ShowMessageBox(command.RefusalCaption, ImportRefusalText(command.Name), nullptr);
        return 1;
    }
    // The document's window owns the boxes.
    const WindowHandle owner = document.Window;
    // The XML export needs a browser that shows its views.
    if (command.NeedsBrowser6 && !CheckBrowserForXmlExport(owner))
        return 1;
    // The options of the run, or the end of it when the user cancels.
    ExportOptionsAsker* asker = TheExportOptionsAsker();
    if (!asker || !asker->AskExportOptions(command.Kind, document, options))
        return 1;
    // The settings of the run, the dialog's choices among them.
    const ExportSettings settings = TheExportSettings();
    // The volume label stands in front of the root's name for the run and is taken off after it.
    const VolumeLabelTagForRun tag(document.Root(), settings.Inspection.VolumeLabel);
    // The run's start in the report.
    ReportStart(command, document);
    // The export itself, between the object services' start and end.
    const FinishedExport finished = RunBetweenComCalls(document, options, settings, exporter);
    // The summary, in the report and in a box.
    const std::string file = FileOf(command);
    const std::string text =
        finished.ExceptionText.value_or(command.ResultText(finished.Outcome, file, AppendOf(command)));
    ReportMessage("");
    ReportMessage("Export Summary:\n");
    ReportMessage(text);
    if (!finished.Outcome.FailureShown)
        ShowMessageBox(command.ResultCaption, text, owner);
    // The page a browser shows is written beside every XML export; it is opened only when asked.
    if (finished.Outcome.Succeeded) {
        if (settings.AccessExport.ViewAfterExport)
            OpenWithShell(file);
        else
            WriteRenderedPage(file);
    }
    return 0;
}

ExportOptionsAsker*& InstalledAsker()
{
    static ExportOptionsAsker* asker = nullptr;
    return asker;
}

} // namespace

ExportOptionsAsker* TheExportOptionsAsker()
{
    return InstalledAsker();
}

ExportOptionsAsker* SetExportOptionsAsker(ExportOptionsAsker* asker)
{
    ExportOptionsAsker* previous = InstalledAsker();
    InstalledAsker() = asker;
    return previous;
}

std::string ImportRefusalText(std::string_view exportName)
{
    return "Export to " + std::string(exportName)
        + " is Currently not supported with Import. Please inspect before export.";
}

bool CheckBrowserForXmlExport(WindowHandle owner)
{
    return CheckBrowserVersion6("Export To XML", "Export to XML", owner);
}

bool CheckBrowserVersion6(std::string_view caption, std::string_view command, WindowHandle owner)
{
    if (GetIEVersion() < 6) {
        ShowMessageBox(caption, BrowserVersionRefusal(command), owner);
        TheAnchor->XmlExport.BrowserIsVersion6 = false;
        return false;
    }
    TheAnchor->XmlExport.BrowserIsVersion6 = true;
    return true;
}

ExportSettings TheExportSettings()
{
    const Anchor& a = *TheAnchor;
    return ExportSettings{a.Folders,   a.Inspection, a.PreFilter, a.Mail,        a.ExcelExport, a.AccessExport,
                          a.XmlExport, a.WordExport, a.Print,     a.OwnerWindow, a.VerboseCom};
}

int RunXmlExport(const ExportDocument& document, ExportOptionsState& options, Exporter& exporter)
{
    return RunExportCommand(XmlCommand, document, options, exporter);
}

int RunAccessExport(const ExportDocument& document, ExportOptionsState& options, Exporter& exporter)
{
    return RunExportCommand(AccessCommand, document, options, exporter);
}

int RunWordExport(const ExportDocument& document, ExportOptionsState& options, Exporter& exporter)
{
    return RunExportCommand(WordCommand, document, options, exporter);
}
