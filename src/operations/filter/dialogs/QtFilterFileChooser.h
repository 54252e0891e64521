// The filter file dialogs of the windowed program.
#pragma once

#include "operations/filter/FilterFileChooser.h"

class QtFilterFileChooser : public FilterFileChooser {
public:
    std::optional<std::string> ChooseSaveFile(std::string_view initialFolder, WindowHandle owner) override;
    std::optional<std::string> ChooseLoadFile(std::string_view initialFolder, WindowHandle owner) override;
};
