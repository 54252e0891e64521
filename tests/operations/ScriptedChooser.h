// Answers the filter file dialogs from a script: the path, or none for Cancel. Installed while it
// lives.
#pragma once

#include "operations/filter/FilterFileChooser.h"

#include <optional>
#include <string>
#include <string_view>

class ScriptedChooser : public FilterFileChooser {
public:
    ScriptedChooser() : previous_(SetFilterFileChooser(this)) {}
    ~ScriptedChooser() override { SetFilterFileChooser(previous_); }
    ScriptedChooser(const ScriptedChooser&) = delete;
    ScriptedChooser& operator=(const ScriptedChooser&) = delete;
    std::optional<std::string> ChooseSaveFile(std::string_view, WindowHandle) override { return answer; }
    std::optional<std::string> ChooseLoadFile(std::string_view, WindowHandle) override { return answer; }
    std::optional<std::string> answer;

private:
    FilterFileChooser* previous_;
};
