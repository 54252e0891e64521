// The application object: start-up in its fixed order (splash, object services, banner and start
// time, report hooks, the Anchor, the main frame), the commands of the menus, and shut-down.
#pragma once

#include "app/shell/BootstrapAnchor.h"
#include "export/frame/ExportDocument.h"
#include "export/frame/ExportOptionsState.h"
#include "operations/filter/InspectionFilters.h"
#include "platform/com/ClassRegistry.h"

#include <QApplication>
#include <memory>
#include <optional>

class CMainFrame;
class QdxAPI;
class OpenFailureBoxes;
class QtUserInterface;

// Catches what the event loop would otherwise let through: a FATAL Exception and any other
// exception end the program through the terminate handler; other Exceptions are already logged.
class QuiddexApplication : public QApplication {
public:
    QuiddexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

class CQuiddexApp {
public:
    // The Anchor is made by the maker (the program's own lays it out in the application folder).
    explicit CQuiddexApp(AnchorMaker makeAnchor = MakeProgramAnchor);
    ~CQuiddexApp();
    CQuiddexApp(const CQuiddexApp&) = delete;
    CQuiddexApp& operator=(const CQuiddexApp&) = delete;

    // True when the program is to run; the splash, when shown, stays up until the main frame is.
    bool InitInstance(bool showSplash = true);
    // Ends the run: the main frame with its documents, then the Anchor (which writes the setup
    // file), then the object services.
    void ExitInstance();
    CMainFrame* MainFrame() const { return frame_.get(); }

    // Opens a document window on the pending result.
    void OpenNewDocument();
    void OnInspectFolder();
    void OnSearch();
    void OnFilter();
    void OnGroup();
    void OnReFolder();
    void OnInspectOutlook();
    void OnAppAbout();
    void OnHelp();
    void OnExportXml();
    void OnPublishFolderStructure();
    void OnExportAccess();
    // View > Attributes...: the sheet "Attribute Selection" over the active document's catalogue;
    // the list's columns are rebuilt whatever the sheet returns.
    void OnAttributes();
    // File > Export > Word on the active document.
    void OnExportWord();
    // Tools > Impose... on the active document (or none, which the run tells).
    void OnImpose();
    void OnExportExcel();
    // Tools > Inspection Preview...: the older front end through the programming interface, its
    // window's messages pumped until the window is gone.
    void OnInspectionPreview();
    QdxAPI* Facade() const { return facade_.get(); }

    // The last choices of each export's options dialog, for the run of the program.
    ExportOptionsStates ExportOptions;

private:
    // The active document window's result as the exports take it; none without a document window.
    std::optional<ExportDocument> ActiveExportDocument() const;
    bool InitializeObjectServices();

    AnchorMaker makeAnchor_;
    std::unique_ptr<QtUserInterface> ui_;
    std::unique_ptr<OpenFailureBoxes> openFailures_;
    // Word for the Word export, built into the program for its whole run.
    platform::com::BuiltInClassRegistration wordRegistration_;
    platform::com::BuiltInClassRegistration excelRegistration_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<QdxAPI> facade_;
    // The filters kept between commands: made after the Anchor, gone before it.
    std::unique_ptr<InspectionFilters> filters_;
    bool comInitialized_ = false;
};

// The one application object while it exists.
CQuiddexApp* TheApp();
