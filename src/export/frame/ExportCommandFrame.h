// The export command frame: what File > Export > Access, Word and XML share around their
// exporter. It refuses results of an import, asks for the options (file, mode, hyperlinks, view,
// volume label), tags the root name with the volume label, reports to the report hook, runs the
// exporter between COM initialisation and uninitialisation, shows the result box and, after a
// success with View After Export on, opens the exported file through the shell.
//
// To plug an export in:
//  1. Derive from Exporter and write Run: it does the whole export for the document with the
//     settings and the options record the frame hands it (the dialog's choices among them), and
//     says how it ended in an ExportOutcome. It may throw Exception: the frame then shows the
//     exception's text under the export's caption, counts the export as failed and still takes
//     the volume tag off and uninitialises COM. Run is called once, after the dialog.
//  2. The menu handler calls RunXmlExport, RunAccessExport or RunWordExport with the active
//     document, the export's record of the application object and the exporter.
//  3. The options dialog comes from the installed ExportOptionsAsker (the windowed program
//     installs its dialogs; tests a script).
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportOptionsState.h"
#include "export/frame/ExportSettings.h"
#include "shared/boxes/UserInterface.h"

#include <cstdint>
#include <string>
#include <string_view>

// The exports that have an options dialog.
enum class ExportKind { Excel, Access, Word, Xml };

// Status of an outcome whose library was never called (it could not be bound, or the export has
// no library).
inline constexpr int32_t ExportStatusNotReached = -1;

struct ExportOutcome {
    bool Succeeded = false;
    // The library's own status: 0 done; XML 1 refused (another inspection type when appending);
    // Access 1 failed with a message, 2 another inspection type; ExportStatusNotReached when the
    // library was not called.
    int32_t Status = ExportStatusNotReached;
    // The library's error text (Access, after status 1; Word, the cause its failed step gave); the
    // box shows its first 1023 characters.
    std::string LibraryMessage;
    // The library has shown the failure in its own box, which names the cause: the summary goes
    // to the report only, so that no box follows the true one.
    bool FailureShown = false;
};

// What the frame hands an exporter's Run.
struct ExportRun {
    const ExportDocument& Document;
    // The record the dialog just wrote (the same choices are in the settings).
    ExportOptionsState& Options;
    // The boxes and the report hook.
    UserInterface& Boxes;
    // The settings the export reads, the dialog's choices among them.
    const ExportSettings& Settings;
};

class Exporter {
public:
    virtual ~Exporter() = default;
    virtual ExportOutcome Run(const ExportRun& run) = 0;
};

// Shows the export's options dialog for the document, starting from the record. True when the
// user chose Export: the record and the Anchor then hold the choices.
class ExportOptionsAsker {
public:
    virtual ~ExportOptionsAsker() = default;
    virtual bool AskExportOptions(ExportKind kind, const ExportDocument& document, ExportOptionsState& options) = 0;
};

// The installed asker, or null (then no export gets past its dialog).
ExportOptionsAsker* TheExportOptionsAsker();
// Installs `asker` (not owned; null: none) and returns the one installed before.
ExportOptionsAsker* SetExportOptionsAsker(ExportOptionsAsker* asker);

// The commands: 1 when the document was refused or the dialog cancelled, else 0 (whatever the
// outcome of the export).
int RunXmlExport(const ExportDocument& document, ExportOptionsState& options, Exporter& exporter);
int RunAccessExport(const ExportDocument& document, ExportOptionsState& options, Exporter& exporter);
int RunWordExport(const ExportDocument& document, ExportOptionsState& options, Exporter& exporter);

// The refusal of an import result for an export ("Export to <name> is Currently not supported
// with Import. Please inspect before export."), also used by the dynamic folder view.
std::string ImportRefusalText(std::string_view exportName);

// The browser check of the XML exports: true with a browser of version 6 or later; otherwise the
// box that asks for one, owned by `owner`. Sets the Anchor's browser flag either way.
bool CheckBrowserForXmlExport(WindowHandle owner);
// The same check for another command: the box has that caption and names the command.
bool CheckBrowserVersion6(std::string_view caption, std::string_view command, WindowHandle owner);

// The Anchor's settings records as an export reads them, for the commands that start one.
ExportSettings TheExportSettings();
