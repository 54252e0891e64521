/*
 * Chooses, at each call, which interface receives boxes and reports. The free report functions go
 * through TheUserInterface, which prefers the silent interface on a refusing thread, then the
 * installed pointer, then the console. SetUserInterface swaps that one shared pointer and hands
 * back the old one, so a caller can restore it later.
 */
#include "shared/boxes/UserInterface.h"

#include "shared/boxes/LibraryBoxes.h"

#include "shared/base/ReportRefusal.h"

#include <cstdio>
#include <string>

namespace {

void WriteLine(std::string_view text)
{
    // Written by length, because a string_view need not end in a null character.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so text shows at once even when standard output is a pipe or file.
    std::fflush(stdout);
}

BoxAnswer FirstButton(BoxButtons buttons)
{
    // YesNoCancel gives Yes; OkCancel gives Ok.
    return buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoCancel ? BoxAnswer::Yes : BoxAnswer::Ok;
}

// What a thread that refuses reports is given: its boxes and reports go nowhere.
class RefusingUserInterface : public ConsoleUserInterface {
public:
    BoxAnswer ShowBox(std::string_view, std::string_view, WindowHandle, BoxButtons buttons, BoxIcon) override
    {
        return FirstButton(buttons);
    }
    int ShowConfirm(std::string_view, std::string_view, WindowHandle, std::string_view, std::string_view) override
    {
        // The first button's code, matching what FirstButton answers for boxes. The window openers
        // are inherited from the console interface and give null.
        return 1;
    }
    void ReportMessage(std::string_view, const char*, int) override {}
    void ReportError(std::string_view, const char*, int) override {}
};

UserInterface*& Installed()
{
    // A pointer only: whoever installs an interface must keep it alive until another replaces it.
    static UserInterface* ui = nullptr;
    return ui;
}

} // namespace

BoxAnswer ConsoleUserInterface::ShowBox(std::string_view caption, std::string_view text, WindowHandle,
                                        BoxButtons buttons, BoxIcon)
{
    WriteLine(std::string(caption) + ": " + std::string(text));
    return FirstButton(buttons);
}

int ConsoleUserInterface::ShowConfirm(std::string_view caption, std::string_view text, WindowHandle, std::string_view,
                                      std::string_view)
{
    WriteLine(std::string(caption) + ": " + std::string(text));
    return 1;
}

std::unique_ptr<NoticeWindow> ConsoleUserInterface::OpenNotice(WindowHandle)
{
    return nullptr;
}

std::unique_ptr<ProgressBox> ConsoleUserInterface::OpenProgressBox(std::string_view)
{
    return nullptr;
}

std::unique_ptr<ProgressStrip> ConsoleUserInterface::OpenProgressStrip(WindowHandle, std::string_view)
{
    return nullptr;
}

void ConsoleUserInterface::ReportMessage(std::string_view text, const char*, int)
{
    WriteLine(text);
}

void ConsoleUserInterface::ReportError(std::string_view text, const char* sourceFile, int line)
{
    // A null sourceFile must be replaced here, since building a std::string from a null pointer is
    // undefined.
    WriteLine("**** Error through callback ... \n\tMessage = " + std::string(text)
              + "\n\tFile = " + std::string(sourceFile ? sourceFile : "(null)") + "\n\tLine = " + std::to_string(line)
              + "\n ... Report over ****");
}

UserInterface& TheUserInterface()
{
    static ConsoleUserInterface console;
    // Tested before the installed pointer, so a refusing thread never reaches the installed
    // interface through here.
    if (ReportRefusedHere()) {
        static RefusingUserInterface refusing;
        return refusing;
    }
    UserInterface* ui = Installed();
    return ui ? *ui : console;
}

UserInterface* SetUserInterface(UserInterface* ui)
{
    UserInterface* previous = Installed();
    Installed() = ui;
    RouteLibraryBoxesToUserInterface();
    return previous;
}

void ReportMessage(std::string_view text, const char* sourceFile, int line)
{
    TheUserInterface().ReportMessage(text, sourceFile, line);
}

void ReportError(std::string_view text, const char* sourceFile, int line)
{
    TheUserInterface().ReportError(text, sourceFile, line);
}
