// The three general boxes of the program, shown through the installed user interface.
#pragma once

#include "shared/boxes/UserInterface.h"

#include <cstdint>
#include <string_view>

// A modal box with one OK button and no icon; returns 0 once it is closed.
int ShowMessageBox(std::string_view caption, std::string_view text, WindowHandle owner = nullptr);

// The two-button confirm dialog: 1 when the first button ends it, 0 for the second. Only the two
// buttons end it (Enter chooses the first). Throws Exception "Dialog Box Fails" when it cannot be shown.
int ShowConfirmDialog(std::string_view caption, std::string_view text, WindowHandle owner,
                      std::string_view firstLabel = "&OK", std::string_view secondLabel = "&Cancel");

// A box with the English text of a storage or shell status code, captioned "Interface Problem: 0x.."
// ; nothing at all for "file already exists".
void ShowStorageError(std::uint32_t status);

// The text ShowStorageError shows for a code ("" for "file already exists").
std::string_view StorageErrorText(std::uint32_t status);
