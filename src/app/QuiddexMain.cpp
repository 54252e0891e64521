// Entry point of the program: an empty frame with its File menu until the shell's frames exist.
#include "app/QtInspectionPrompts.h"
#include "app/QtUserInterface.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Numbers are written and read the same way whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    // Every box of the program is a Qt window from here on.
    QtUserInterface ui;
    SetUserInterface(&ui);
    QtInspectionPrompts prompts;
    SetInspectionPrompts(&prompts);

    QMainWindow frame;
    ui.SetMainWindow(&frame);
    frame.setWindowTitle("Quiddex");
    QMenu* file = frame.menuBar()->addMenu("&File");
    file->addAction("E&xit", &app, &QApplication::quit);
    frame.resize(800, 600);
    frame.show();
    const int result = app.exec();
    SetInspectionPrompts(nullptr);
    SetUserInterface(nullptr);
    return result;
}
