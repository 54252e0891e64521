/*
 * Turns the opener's reports into message boxes. The object installs itself as listener and puts
 * the one it found back when it goes, so nested objects must end in reverse order. A pending open
 * starts a timer that collects finished opens until the collector returns false.
 */
#include "app/shell/OpenFailureBoxes.h"

#include "app/documents/AppServices.h"
#include "shared/boxes/MessageBoxes.h"

namespace {

// Often enough that the box follows the failure at once, rarely enough to cost nothing.
constexpr int PollMilliseconds = 200;

} // namespace

std::string OpenFailureText(std::string_view path)
{
    return "No program could open the file\r\n\t" + std::string(path);
}

OpenFailureBoxes::OpenFailureBoxes() : previous_(platform::shell::SetOpenListener(this))
{
    poll_.setInterval(PollMilliseconds);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
        if (!platform::shell::CollectFinishedOpens())
            poll_.stop();
    });
}

OpenFailureBoxes::~OpenFailureBoxes()
{
    platform::shell::SetOpenListener(previous_);
}

void OpenFailureBoxes::OpenFailed(std::string_view path)
{
    ShowMessageBox("Quiddex", OpenFailureText(path), GetMessageBoxOwner());
}

void OpenFailureBoxes::OpenPending()
{
    // Calling start() on a running QTimer would begin its interval anew, and opens in quick
    // succession could keep putting the collecting off.
    if (!poll_.isActive())
        poll_.start();
}
