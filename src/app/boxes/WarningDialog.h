// Dialog 252 "Warning": a text in dark red with up to two buttons whose captions the caller may set.
#pragma once

#include <QDialog>
#include <string>
#include <string_view>

class WarningDialog : public QDialog {
    Q_OBJECT
public:
    // Empty captions keep "OK" and "Cancel"; a button whose flag is clear is not shown.
    WarningDialog(std::string_view text, std::string_view okCaption, std::string_view cancelCaption, bool showOk,
                  bool showCancel, QWidget* parent);

    // IDOK or IDCANCEL.
    int DoModal();

private:
    std::string m_text;
    std::string m_okCaption;
    std::string m_cancelCaption;
    bool m_showOk;
    bool m_showCancel;
};
