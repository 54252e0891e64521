// What the automation objects of one Word application share: its documents, the active one, the
// folder relative file names are taken in, and the application's switches.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/office/word/Document.h"

namespace platform::office::word {

struct DocumentState {
    Document document;
    StoryKind seek = StoryKind::Main; // the story the active pane shows, and the selection works in
    int viewType = 1;
    bool showHiddenBookmarks = false;
};

struct Session {
    std::vector<std::shared_ptr<DocumentState>> documents;
    std::shared_ptr<DocumentState> active;
    std::string openDirectory;
    bool visible = true;
    int displayAlerts = -1;
    bool quit = false;

    // The active document, or a WordError when there is none.
    std::shared_ptr<DocumentState> Active() const;
};

} // namespace platform::office::word
