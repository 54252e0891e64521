// The file dialogs of the filter file. The core only knows this interface; the windowed program
// installs its dialogs, tests a script. Without one every choice is cancelled.
#pragma once

#include "shared/boxes/UserInterface.h"

#include <optional>
#include <string>
#include <string_view>

class FilterFileChooser {
public:
    virtual ~FilterFileChooser() = default;
    // "Select File To Save Filter": a name ("Filter" at first) of type "*.txt"; none on Cancel.
    virtual std::optional<std::string> ChooseSaveFile(std::string_view initialFolder, WindowHandle owner) = 0;
    // "Select File To Load Filter": an existing file; none on Cancel.
    virtual std::optional<std::string> ChooseLoadFile(std::string_view initialFolder, WindowHandle owner) = 0;
};

FilterFileChooser* TheFilterFileChooser();
// Installs `chooser` (not owned; null: none) and returns the one installed before.
FilterFileChooser* SetFilterFileChooser(FilterFileChooser* chooser);
