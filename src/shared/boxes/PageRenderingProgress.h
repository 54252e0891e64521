// The page of a styled document rendered in small steps on the calling (GUI) thread, which keeps
// its windows alive between them: after a moment a progress box without Stop says how far the
// render is and the frame's status bar says what runs, both gone when the page is done. The box is
// application-modal, so no other command starts while the page is made.
#pragma once

#include "platform/xml/PageRenderer.h"

#include <string_view>

platform::xml::RenderOutcome RenderPageShowingProgress(std::string_view xmlPath);
