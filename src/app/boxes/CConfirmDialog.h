// Dialog 141: a text and two buttons. Only the two buttons end it; Enter chooses the first.
#pragma once

#include "platform/widgets/ButtonOnlyDialog.h"

#include <string_view>

class QLabel;
class QPushButton;

class CConfirmDialog : public ButtonOnlyDialog {
    Q_OBJECT
public:
    // Empty texts keep the dialog's own: title "Dialog", buttons "&OK" and "&Cancel".
    CConfirmDialog(std::string_view caption, std::string_view text, QWidget* owner, std::string_view firstLabel,
                   std::string_view secondLabel);

    // 1 when the first button ended the dialog, 0 when the second did.
    int Run();
};
