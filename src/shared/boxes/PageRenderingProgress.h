// The page of a styled document rendered on a worker thread while the calling (GUI) thread keeps
// its windows alive: after a moment a progress box without Stop says how far the render is and the
// frame's status bar says what runs, both gone when the page is done.
#pragma once

#include "platform/xml/PageRenderer.h"

#include <string_view>

platform::xml::RenderOutcome RenderPageShowingProgress(std::string_view xmlPath);
