/*
 * Hands out shared ownership of the active document and throws when there is none, so callers get
 * no null.
 */
#include "platform/office/word/Session.h"

#include "platform/office/word/WordError.h"

namespace platform::office::word {

std::shared_ptr<DocumentState> Session::Active() const
{
    if (!active)
        throw WordError("This command is not available because no document is open.");
    return active;
}

} // namespace platform::office::word
