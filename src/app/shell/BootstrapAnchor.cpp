/*
 * Creates the program's Anchor at start-up and ends it at exit or on a fatal error.
 * BootstrapAnchor picks the setup file, calls the maker, keeps the object in anchorOwner and
 * publishes a plain pointer to it in TheAnchor, so it has to run before code that uses TheAnchor.
 * Both ways of ending it reset the owner, which runs the destructor that writes the setup file.
 */
#include "app/shell/BootstrapAnchor.h"

#include "settings/Anchor.h"
#include "platform/error/LastError.h"
#include "shared/log/Exception.h"
#include "shared/boxes/UserInterface.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

// The terminate handler destroys it in place, so that the exit does not destroy it again.
std::unique_ptr<Anchor> anchorOwner;

std::string ChooseSetupFile(char** argv, int argc)
{
    constexpr std::string_view Key = "SETUP_FILE=";
    // Just the first argument is looked at, and the key may stand anywhere in it:
    // "/SETUP_FILE=a.isf" gives "a.isf". The match is case-sensitive, and a key with nothing after
    // it gives an empty name, not the default.
    if (argc != 1 && argv != nullptr && argc > 1 && argv[1] != nullptr) {
        const std::string argument(argv[1]);
        if (const auto at = argument.find(Key); at != std::string::npos)
            return argument.substr(at + Key.size());
    }
    return "Setup.isf";
}

} // namespace

std::unique_ptr<Anchor> MakeProgramAnchor(const std::string& setupFile)
{
    return std::make_unique<Anchor>(setupFile, "DefaultSetup.txt", ".", "./Home", "./Work", "Export.txt", "Import.txt",
                                    "Quiddex Folder View.htm", "DebugReport.txt", "ExceptionLog.txt", "Quiddex.html");
}

int BootstrapAnchor(char** argv, int argc, const AnchorMaker& make)
{
    platform::error::SetLastError(0);
    // Installed before the Anchor is made, because the catch below takes only Exception: another
    // type that nobody catches ends in the handler.
    std::set_terminate(&TerminateHandler);
    try {
        anchorOwner = make(ChooseSetupFile(argv, argc));
    } catch (const Exception& failure) {
        // A half-built Anchor writes no setup file, so the user's settings stay as they were.
        TheUserInterface().ShowBox("Quiddex", "Quiddex cannot start: " + std::string(failure.Message()), nullptr,
                                   BoxButtons::Ok, BoxIcon::Error);
        std::printf("Error Creating Anchor.\n");
        std::printf("Exiting ...\n");
        std::fflush(stdout);
        anchorOwner.reset();
        return 1;
    }
    // A maker may return null without throwing; the return code is then the one sign of failure.
    if (!anchorOwner)
        return 1;
    TheAnchor = anchorOwner.get();
    ReportMessage("Home Folder = \n\t" + anchorOwner->Folders.HomeFolder);
    ReportMessage("Work Folder = \n\t" + anchorOwner->Folders.WorkFolder);
    ReportMessage("Root Folder = \n\t" + anchorOwner->Folders.RootFolder);
    anchorOwner->Inspection.InspectHomeFolder = false;
    return 0;
}

void ShowSetupFileReport(WindowHandle owner)
{
    if (!TheAnchor)
        return;
    const std::string text = TheAnchor->SetupReport.Text();
    if (!text.empty())
        TheUserInterface().ShowBox("Quiddex", text, owner, BoxButtons::Ok, BoxIcon::Warning);
}

void DestroyAnchor()
{
    anchorOwner.reset();
}

void TerminateHandler()
{
    // The Anchor's destructor writes the setup file once; it is then gone for good.
    anchorOwner.reset();
    // The box comes after the reset, so the settings do not have to wait for the user to answer
    // it.
    TheUserInterface().ShowBox("Fatal Error", "Terminate Quiddex", nullptr, BoxButtons::Ok, BoxIcon::Error);
    std::fflush(stdout);
    // _Exit runs no static destructors and need not flush open streams, hence the flush just
    // before it.
    std::_Exit(-1);
}
