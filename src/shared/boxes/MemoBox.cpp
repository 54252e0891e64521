/*
 * Hands everything to ShowMessageBox, which writes out the exception log first.
 */
#include "shared/boxes/MemoBox.h"

#include "shared/boxes/MessageBoxes.h"

MemoBox::MemoBox(std::string_view caption, std::string_view text, WindowHandle owner)
{
    ShowMessageBox(caption, text, owner);
}
