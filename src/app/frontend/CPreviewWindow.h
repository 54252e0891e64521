// The older front end's one window, "Preview" titled "Inspection Preview": the document menu with
// only the commands its dispatcher answers enabled, the "Preview" menu with its other commands,
// and the preview list. Its creation probes "TaskMutex" and makes the list; its destruction
// takes the list, the held results and the Anchor's handles of it away.
#pragma once

#include <QMainWindow>

class QAction;

class CPreviewWindow : public QMainWindow {
public:
    CPreviewWindow();
    ~CPreviewWindow() override;
    CPreviewWindow(const CPreviewWindow&) = delete;
    CPreviewWindow& operator=(const CPreviewWindow&) = delete;

    // The menu item of a command id, or null.
    QAction* Command(int id) const;
    // A menu item by its visible text path, such as "File/Inspect/Folder...".
    QAction* FindAction(const QString& path) const;

private:
    void BuildMenus();
};
