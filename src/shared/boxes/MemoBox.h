// A titled message box with one OK button, shown by the constructor: it returns once the user
// has closed the box.
#pragma once

#include "shared/base/Base.h"
#include "shared/boxes/UserInterface.h"

#include <string_view>

class MemoBox : public Base {
public:
    MemoBox(std::string_view caption, std::string_view text, WindowHandle owner = nullptr);
};
