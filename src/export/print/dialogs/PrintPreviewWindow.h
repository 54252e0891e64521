// The print preview: a top-level window with a toolbar (Print, Next Page, Prev Page, Help, Close),
// its own scroll bars and paging keys, showing one page of the print job's table on a picture of
// the paper. The job owns it: deleting the job's window holder closes it. It is a window of the
// Print dialog's own, so that it stands above the modal dialog and takes input beside it.
#pragma once

#include "export/print/InspectionPrint.h"
#include "export/print/PreviewGeometry.h"
#include "export/print/PrintDialogWindow.h"

#include <QWidget>

class QAction;
class QScrollBar;
class QToolBar;

class PrintPreviewWindow : public QWidget {
    Q_OBJECT
public:
    PrintPreviewWindow(InspectionPrint& job, QWidget* owner);

    // One toolbar command (144 Print, 145 Help, 146 Next Page, 147 Prev Page, 148 Close).
    void OnPreviewCommand(int command);
    void OnPreviewScroll(preview::ScrollCode code, int bar);
    // The page as painted, without the toolbar: the picture copied below it.
    QImage PaintPreview();

    QAction* Command(int command) const;
    QScrollBar* Bar(int bar) const { return bar == 0 ? m_horizontal : m_vertical; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreatePreviewToolbar();
    void Repaint();
    void SetUpBars(const preview::Layout& layout);
    void UpdateTitle();
    preview::Rect ClientRect() const;

    InspectionPrint& m_job;
    QToolBar* m_toolbar = nullptr;
    QScrollBar* m_horizontal = nullptr;
    QScrollBar* m_vertical = nullptr;
};

// Print Pre&view of the Print dialog (the owner): replaces the job's preview window with a new one,
// unless the dialog's selected list is empty, the job has no rows or the page has no room for a row.
void ShowPrintPreview(InspectionPrint& job, const PrintDialogWindow& dialog, QWidget* owner);
