/*
 * Puts the caller's help line behind a fixed notice, with a blank line between.
 */
#include "shared/automation/XmlLibrary.h"

std::string XmlLibraryNotRegisteredText(std::string_view helpLine)
{
    return "Cannot complete the operation as libmerrowbind.so is not registered in the system.\n\n"
           "Please install Quiddex properly.\n\n"
        + std::string(helpLine);
}
