// Dialog 134 "Print": the available and the chosen columns, their order and widths, the font and
// the page, the counters of the line, and Print Preview and Print Now. It works on the Anchor's
// current print job; an Exception that leaves one of its handlers closes it.
#pragma once

#include "export/print/InspectionPrint.h"
#include "export/print/PrintDialogWindow.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CInspectionPrintDialog : public QDialog, public PrintDialogWindow {
    Q_OBJECT
public:
    CInspectionPrintDialog(InspectionPrint& job, QWidget* parent);
    ~CInspectionPrintDialog() override;

    // Shows the dialog modally; it closes at once when no printer is known.
    int DoModal();
    // Whether an Exception ended the dialog.
    bool EndedByException() const { return m_failed; }

    std::vector<std::string> SelectedNames() const override;
    std::string RemainingText() const override;
    WindowHandle Handle() const override { return const_cast<CInspectionPrintDialog*>(this); }
    // Asks in a save dialog over the window in front (the preview when it is open).
    std::optional<std::string> ChooseOutputFile(std::string_view suggested) const override;

    bool InitDialog();
    void OnAdd();
    void OnRemove();
    void OnUp();
    void OnDown();
    void OnSelectionChanged();
    void OnWidthEdited();
    void OnFontSettings();
    void OnPageSettings();
    void OnPreview();
    void OnPrintNow();
    void ShowCounters();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    // Runs a handler; an Exception that leaves it closes the dialog.
    void Guarded(const std::function<void()>& handler);
    // A handler whose failures are swallowed.
    void Swallowed(const std::function<void()>& handler);
    void MoveOne(int step);
    void ShowPrinterName();
    void EndDialog();

    InspectionPrint& m_job;
    bool m_failed = false;
    QListWidget* m_available = nullptr;
    QListWidget* m_selected = nullptr;
    QLineEdit* m_width = nullptr;
    QLabel* m_maxWidth = nullptr;
    QLabel* m_printer = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QLabel* m_values[5] = {};
    QLabel* m_labels[5] = {};
};

// The print command: a print job from the Anchor's print settings over the rows of its preview
// view, the Anchor's current job while dialog 134 runs; the job (and any preview) is gone and the
// pointer cleared on every way out.
void RunPrintDialog(QWidget* owner);
