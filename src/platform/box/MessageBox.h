// The modal message box of code that knows nothing of the program's windows (the export
// library). The host installs the handler that shows it; a server library loaded by the mini-COM
// is handed the host's box function (QdxUseHostMessageBox), so its boxes reach the host's handler.
#pragma once

#include <string_view>

namespace platform::box {

enum class Icon : int {
    None = 0,
    Critical = 1,
    Question = 2,
    Exclamation = 3,
    Information = 4,
};

// Shows an OK box. Without a handler the text goes to standard error.
void MessageBox(std::string_view text, std::string_view title, Icon icon);

using Handler = void (*)(std::string_view text, std::string_view title, Icon icon);

// Installs the handler of this module and returns the one it replaces (null: the default).
Handler InstallHandler(Handler handler);

// Sends this module's boxes to another module's box function (the host's), or back to the
// handler of this module with null.
using HostBoxFunction = void (*)(const char* text, const char* title, int icon);
void UseHostBoxFunction(HostBoxFunction function);

// This module's box function in the form a server library is handed.
void HostBox(const char* text, const char* title, int icon);

} // namespace platform::box
