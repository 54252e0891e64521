// The window of one document: the folder tree and the list side by side in a splitter, and a
// status bar of its own with the origin of the result, the counts and the size of the selected node.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

class CLeftView;
class CQuiddexDoc;
class CQuiddexView;
class KeyboardSplit;
class QLabel;
class QSplitter;
class QStatusBar;

class CChildFrame : public QWidget {
    Q_OBJECT
public:
    // Takes the document over; it goes with the window.
    CChildFrame(std::unique_ptr<CQuiddexDoc> document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CQuiddexDoc& GetDocument() const { return *document_; }
    CQuiddexView* GetListView() const { return list_; }
    CLeftView* GetTreeView() const { return tree_; }
    QStatusBar* GetStatusBar() const { return statusBar_; }
    QSplitter* GetSplitter() const { return splitter_; }
    // The text of a status pane (0 origin, 1 view type, 2 files, 3 folders, 4 size).
    QString PaneText(int pane) const;
    // Refreshes the panes from the selected node (the root while nothing is selected).
    void UpdateIndicators();
    // View > Split: the split bar follows the arrow keys until Enter or Escape.
    void BeginKeyboardSplit();
    // Closes the window (File > Close, Window > Close and Close All); a modified document asks
    // once whether to impose the view, as the close box does.
    void CloseWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CQuiddexDoc> document_;
    QSplitter* splitter_;
    CLeftView* tree_;
    CQuiddexView* list_;
    QStatusBar* statusBar_;
    KeyboardSplit* split_;
    std::array<QLabel*, 5> panes_{};
};

// "Inspection View", "Filter View", "Search View", "Virtual Folder View", "Imported View"; empty
// for other origins.
QString ViewTypeName(int origin);
