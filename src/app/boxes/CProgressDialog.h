// Dialog 204 "Inspection Progress Information": the window behind InfoBox. Two text lines and a
// Stop button; the box itself never acts on Stop, it only remembers the click for InfoBox::Update.
#pragma once

#include <QDialog>
#include <string_view>

class QLabel;
class QPushButton;

class CProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit CProgressDialog(QWidget* parent);

    // The set-text request: 1100 first line, 1114 second line, 1298 Stop caption; other ids: nothing.
    void SetControlText(int controlId, std::string_view text);
    void HideStopButton();

    // True once per click on Stop since the last call.
    bool TakeStopClick();
    // Whether a click waits for TakeStopClick, leaving it there.
    bool StopClicked() const { return m_stopClicked; }

    QString LineText(int controlId) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void DockAtParentBottom();

    QLabel* m_firstLine;
    QLabel* m_secondLine;
    QPushButton* m_stop;
    bool m_stopClicked = false;
};
