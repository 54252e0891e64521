/*
 * Runs the program from splash to exit around two file-level pointers, theApp and anchorOwner.
 * InitInstance installs the user interface, has BootstrapAnchor create the Anchor, then builds the
 * main frame; ExitInstance takes these down in reverse. Fatal failures leave by another path:
 * notify and std::terminate lead to TerminateHandler, which destroys the Anchor and ends the
 * process without returning.
 */
#include "app/CQuiddexApp.h"

#include "app/AppServices.h"
#include "app/CAboutDlg.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CQuiddexDoc.h"
#include "app/QtInspectionPrompts.h"
#include "app/QtUserInterface.h"
#include "app/settings/Anchor.h"
#include "shared/Exception.h"
#include "shared/FileUtilities.h"
#include "shared/UserInterface.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

CQuiddexApp* theApp = nullptr;
// The Anchor's owner; the terminate handler destroys it in place so that exit does not again.
std::unique_ptr<Anchor> anchorOwner;
QtInspectionPrompts inspectionPrompts;

constexpr int BannerWidth = 74;
constexpr const char* Frame = "*******";

void FramedLine(const std::string& text)
{
    // The two frames take 7 characters each, leaving 60 for the text. "Version 1.3" has 11, so
    // left is 49 / 2 = 24 and right gets the odd blank, 25. Text longer than 60 would break the
    // line width.
    const int inner = BannerWidth - 14;
    const int left = (inner - static_cast<int>(text.size())) / 2;
    const int right = inner - left - static_cast<int>(text.size());
    std::printf("%s%*s%s%*s%s\n", Frame, left, "", text.c_str(), right, "", Frame);
}

void StarLine()
{
    std::printf("%s\n", std::string(BannerWidth, '*').c_str());
}

QPixmap SplashPicture()
{
    QPixmap picture(420, 200);
    picture.fill(QColor(32, 64, 112));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Quiddex"));
    return picture;
}

void ShowSplash(int milliseconds)
{
    QSplashScreen splash(SplashPicture());
    splash.show();
    // Painting has to be forced here, because the sleep below blocks the event loop that would
    // otherwise do it.
    splash.repaint();
    QApplication::processEvents();
    // As designed, nothing else runs while the splash is up.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
    splash.close();
}

} // namespace

QuiddexApplication::QuiddexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuiddexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& exception) {
        // Other severities drop just this event: it is reported as unhandled and the loop goes on.
        if (exception.Severity() == ExceptionSeverity::Fatal)
            TerminateHandler();
        return false;
    } catch (...) {
        TerminateHandler();
    }
}

CQuiddexApp* TheApp()
{
    return theApp;
}

void PrintWelcomeBanner()
{
    StarLine();
    StarLine();
    FramedLine("Welcome to Quiddex");
    FramedLine("");
    FramedLine("Version 1.3");
    FramedLine("");
    FramedLine("Inspects folders and mail stores into result views,");
    FramedLine("edits and imposes their attributes, exports them.");
    FramedLine("");
    FramedLine("All rights reserved by the Quiddex developers.");
    StarLine();
    StarLine();
    std::printf("\n");
}

void PrintStartTime()
{
    // Read once, so that the date and the time printed belong to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    std::printf("\nNow: %s, ", locale.toString(now.date(), QLocale::ShortFormat).toUtf8().constData());
    std::printf("%s\n\n", locale.toString(now.time(), QLocale::LongFormat).toUtf8().constData());
    std::fflush(stdout);
}

int BootstrapAnchor(char** argv, int argc)
{
    // Installed before the Anchor is built, so that an exception other than Exception, which the
    // catch below lets through, still ends in TerminateHandler if nobody catches it.
    std::set_terminate(&TerminateHandler);
    std::string setupFile = "Setup.isf";
    if (argc != 1 && argv != nullptr && argc > 1 && argv[1] != nullptr) {
        const std::string argument(argv[1]);
        // Only the first argument is read, and the key may stand anywhere in it. The key is 11
        // characters long, so "SETUP_FILE=my.isf" gives "my.isf"; without it the default name
        // stays.
        if (const auto at = argument.find("SETUP_FILE="); at != std::string::npos)
            setupFile = argument.substr(at + 11);
    }
    try {
        anchorOwner = std::make_unique<Anchor>(setupFile, "DefaultSetup.txt", ".", "./Home", "./Work", "Export.txt",
                                               "Import.txt", "Quiddex Folder View.htm", "DebugReport.txt",
                                               "ExceptionLog.txt", "Quiddex.hlp");
    } catch (const Exception&) {
        // A half-built Anchor writes no setup file, so the user's settings stay as they were.
        std::printf("Error Creating Anchor.\n");
        std::printf("Exiting ...\n");
        anchorOwner.reset();
        return 1;
    }
    // TheAnchor only borrows the object; anchorOwner keeps the ownership and decides when it dies.
    TheAnchor = anchorOwner.get();
    ReportMessage("Home Folder = \n\t" + anchorOwner->HomeFolder);
    ReportMessage("Work Folder = \n\t" + anchorOwner->WorkFolder);
    ReportMessage("Root Folder = \n\t" + anchorOwner->RootFolder);
    anchorOwner->InspectHomeFolder = false;
    return 0;
}

void TerminateHandler()
{
    // The Anchor's destructor writes the setup file once; it is then gone for good.
    anchorOwner.reset();
    // Shown after the Anchor is gone, so the settings do not wait for the user to close the box.
    TheUserInterface().ShowBox("Fatal Error", "Terminate Quiddex", nullptr, BoxButtons::Ok, BoxIcon::Error);
    std::fflush(stdout);
    // Skips static destructors and exit handlers, hence the explicit flush before it.
    std::_Exit(-1);
}

CQuiddexApp::CQuiddexApp()
{
    theApp = this;
}

CQuiddexApp::~CQuiddexApp()
{
    // Runs while theApp is still set, so code called during the shut-down can still reach the
    // application through TheApp().
    ExitInstance();
    if (theApp == this)
        theApp = nullptr;
}

bool CQuiddexApp::InitInstance(int splashMilliseconds)
{
    if (splashMilliseconds > 0)
        ShowSplash(splashMilliseconds);
    PrintWelcomeBanner();
    PrintStartTime();
    // The report hooks and every box go through the Qt interface from here on.
    ui_ = std::make_unique<QtUserInterface>();
    SetUserInterface(ui_.get());
    SetInspectionPrompts(&inspectionPrompts);
    // With no arguments passed, the default setup file is used. On failure the interface stays
    // installed until ExitInstance removes it.
    if (BootstrapAnchor(nullptr, 1) != 0)
        return false;
    FrameCommands commands;
    // The commands capture this, so the frame must not outlive the application object;
    // ExitInstance destroys it first.
    commands.About = [this] { OnAppAbout(); };
    commands.Help = [this] { OnHelp(); };
    frame_ = std::make_unique<CMainFrame>(std::move(commands));
    ui_->SetMainWindow(frame_.get());
    TheAnchor->OwnerWindow = ToHandle(frame_.get());
    frame_->show();
    return true;
}

void CQuiddexApp::ExitInstance()
{
    // Each step accepts an empty pointer, so a second call, such as the destructor's after an
    // explicit one, does nothing more. The interface goes last because the frame and the Anchor
    // may still report while they are destroyed.
    frame_.reset();
    // An Anchor set from elsewhere is left alone; our own is unhooked before it is destroyed.
    if (TheAnchor == anchorOwner.get())
        TheAnchor = nullptr;
    anchorOwner.reset();
    if (ui_) {
        SetInspectionPrompts(nullptr);
        // The hooks are cleared first, so that they never point at a deleted interface.
        SetUserInterface(nullptr);
        ui_.reset();
    }
}

void CQuiddexApp::OpenNewDocument()
{
    // There is no frame before InitInstance succeeds or after ExitInstance; the request is then
    // ignored.
    if (!frame_)
        return;
    frame_->OpenDocumentWindow(std::make_unique<CQuiddexDoc>());
}

void CQuiddexApp::OnAppAbout()
{
    CAboutDlg dialog(frame_.get());
    dialog.DoModal();
}

void CQuiddexApp::OnHelp()
{
    if (TheAnchor != nullptr)
        OpenWithShell(TheAnchor->HelpPath);
}
