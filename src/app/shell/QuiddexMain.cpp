// Entry point of the program.
#include "app/shell/CQuiddexApp.h"

#include <clocale>

int main(int argc, char** argv)
{
    QuiddexApplication application(argc, argv);
    // Numbers are written and read the same way whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    CQuiddexApp app;
    // A start that fails has told why in a box; the exit status says so too.
    if (!app.InitInstance())
        return 1;
    const int result = QuiddexApplication::exec();
    app.ExitInstance();
    return result;
}
