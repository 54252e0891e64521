// Tells the user of every file that no program could open: a box that names it, also when the
// opener learns of the failure only after the open was started.
#pragma once

#include "platform/shell/Opener.h"

#include <QTimer>
#include <string>
#include <string_view>

// The text of the box for the path (shown decoded; bytes that are not UTF-8 as U+FFFD).
std::string OpenFailureText(std::string_view path);

// Installed as the opener's listener for its lifetime.
class OpenFailureBoxes final : public platform::shell::OpenListener {
public:
    OpenFailureBoxes();
    ~OpenFailureBoxes() override;
    OpenFailureBoxes(const OpenFailureBoxes&) = delete;
    OpenFailureBoxes& operator=(const OpenFailureBoxes&) = delete;

    void OpenFailed(std::string_view path) override;
    void OpenPending() override;

private:
    QTimer poll_;
    platform::shell::OpenListener* previous_;
};
