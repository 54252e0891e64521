// The program's main window: the document windows in an MDI area, the menu of the empty frame
// while no document window is active and the document menu while one is, the accelerators and
// the status bar with the key-state panes.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class CChildFrame;
class CQuiddexDoc;
class QAction;
class QMdiArea;
class QMenu;

// What the commands of the menus call; the application object fills it in.
struct FrameCommands {
    std::function<void()> InspectFolder;  // empty: the command is not offered
    std::function<void()> InspectOutlook; // the same
    std::function<void()> About;
    std::function<void()> Help;
    std::function<void()> ExportXml; // File > Export > XML of the document menu
    std::function<void()> Attributes;
    std::function<void()> Search;                 // Data > Search...
    std::function<void()> Filter;                 // Data > Filter...
    std::function<void()> Group;                  // Data > Group...
    std::function<void()> ReFolder;               // Tools > Re-Folder...
    std::function<void()> ExportWord;             // File > Export > Word (command 9004)
    std::function<void()> PublishFolderStructure; // Publish > Folder Structure... (32806), document menu
    std::function<void()> CreateFolderStructure;  // Tools > Create Folder Structure... (14079), both menus
    std::function<void()> ExportAccess;           // File > Export > Access (command 9002)
    std::function<void()> Import;                 // File > Import... (command 32807) of both menus
    std::function<void()> Impose;                 // Tools > Impose... (command 14078)
    std::function<void()> ExportExcel;            // File > Export > Excel (command 9003)
    std::function<void()> InspectionPreview;      // Tools > Inspection Preview... of both menus
    // Tools > Options > Folder..., Export Settings..., Import Settings..., Folder Structure...,
    // Volume Label... (commands 40101, 40102, 40103, 40105, 40108), both menus.
    std::function<void()> FolderOptions;
    std::function<void()> ExportSettings;
    std::function<void()> ImportSettings;
    std::function<void()> FolderStructureOptions;
    std::function<void()> VolumeLabel;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(FrameCommands commands, QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return mdi_; }
    CChildFrame* ActiveChild() const;
    // A new document window for the document (the document template's work).
    CChildFrame* OpenDocumentWindow(std::unique_ptr<CQuiddexDoc> document);
    void CloseView();
    void CloseAll();
    // Finds a menu action by its visible text path, such as "File/Close"; for tests and commands.
    QAction* FindAction(const QString& path) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildActions();
    void BuildMenus();
    void ShowMenuFor(CChildFrame* child);
    void UpdateCaption(const CChildFrame* child);
    void UpdateListStyleMarks();
    void FillWindowList();

    FrameCommands commands_;
    QMdiArea* mdi_;
    struct Menus;
    std::unique_ptr<Menus> menus_;
};
