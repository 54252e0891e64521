// The Print dialog as the printing code reads it: the columns of its selected list, top first,
// the characters-remaining counter as it shows it, and the window that owns its boxes.
#pragma once

#include "shared/boxes/UserInterface.h"

#include <string>
#include <vector>

class PrintDialogWindow {
public:
    virtual ~PrintDialogWindow() = default;
    virtual std::vector<std::string> SelectedNames() const = 0;
    virtual std::string RemainingText() const = 0;
    virtual WindowHandle Handle() const = 0;
};
