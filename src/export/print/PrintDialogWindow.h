// The Print dialog as the printing code reads it: the columns of its selected list, top first,
// the characters-remaining counter as it shows it, the window that owns its boxes, and the user's
// choice of the file a printer that writes files is to write.
#pragma once

#include "shared/boxes/UserInterface.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PrintDialogWindow {
public:
    virtual ~PrintDialogWindow() = default;
    virtual std::vector<std::string> SelectedNames() const = 0;
    virtual std::string RemainingText() const = 0;
    virtual WindowHandle Handle() const = 0;
    // The file to print into, starting from the suggested one; nothing when the user cancels.
    virtual std::optional<std::string> ChooseOutputFile(std::string_view suggested) const = 0;
};
