// The strip of ProgressWindow: a captioned bar laid over the bottom edge of its parent window. It
// is application-modal: while the command that steps it runs, no other command can start.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string_view>

class QProgressBar;

class CProgressStrip : public QWidget {
    Q_OBJECT
public:
    explicit CProgressStrip(QWidget* parent, std::string_view caption);

    void SetRange(int low, int high);
    void SetStep(int step);
    // Moves the bar one step on; at the top of the range it starts again from the bottom.
    void StepIt();
    void SetCaption(std::string_view text);
    // The units of work done so far, shown beside the percentage: it moves also while the bar
    // waits on one long step.
    void SetCount(std::uint64_t done);

    QProgressBar* Bar() const { return m_bar; }

private:
    void DockAtParentBottom(QWidget* parent);

    QProgressBar* m_bar;
    int m_step = 10;
};
