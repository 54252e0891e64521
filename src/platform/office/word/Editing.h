// The editing commands of a selection, on the model: typing, moving, formatting, inserting files.
#pragma once

#include <string>
#include <string_view>

#include "platform/office/word/Session.h"

namespace platform::office::word {

inline constexpr int wdLine = 5;
inline constexpr int wdStory = 6;
inline constexpr int wdPageBreak = 7;
inline constexpr int wdGoToBookmark = -1;

// Replaces an extended selection, or inserts at the insertion point, and leaves the insertion
// point after what was put in.
void TypeText(DocumentState& state, std::string_view utf8);
void TypeParagraph(DocumentState& state);
void InsertPageBreak(DocumentState& state);

// Moves to the start or end of the story (the only unit the layer knows); with extend the other
// end of the selection stays. Gives how far the active end moved.
int HomeKey(DocumentState& state, int unit, bool extend);
int EndKey(DocumentState& state, int unit, bool extend);

// Selects the bookmark's range in the main text.
void GoToBookmark(DocumentState& state, std::string_view name);

// A collapsed selection keeps the change for what is typed next; an extended one applies it to
// every item in it.
void ApplyFont(DocumentState& state, StoryKind story, const RunFormat& change);

// A .docx file's body, or a UTF-8 text file, at the selection. A relative name is taken in the
// session's open folder.
void InsertFile(const Session& session, DocumentState& state, const std::string& fileName);

} // namespace platform::office::word
