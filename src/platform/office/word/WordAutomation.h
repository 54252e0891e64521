// Word as an automation object, "Word.Application", for callers that drive it by late binding.
// It answers the members a document export calls: Visible, Application, DisplayAlerts,
// Documents (Add), ActiveDocument (PageSetup, Bookmarks, SaveAs), Selection (Font, TypeText,
// TypeParagraph, HomeKey, EndKey, GoTo, InsertFile, InsertBreak, Range, Fields, Bookmarks),
// ActiveWindow (View, ActivePane), ChangeFileOpenDirectory and Quit. A failed call raises an
// exception whose description says why.
#pragma once

#include <string_view>

#include "platform/com/ClassRegistry.h"
#include "platform/com/Guid.h"

namespace platform::office::word {

inline constexpr std::string_view WordApplicationProgId = "Word.Application";
inline constexpr platform::com::CLSID WordApplicationClassId =
    platform::com::MakeGuid("{3F6C1D2A-8B47-4E55-A0C9-71D2E4B6F803}");

// Makes "Word.Application" creatable in this process for as long as the handle lives.
[[nodiscard]] platform::com::BuiltInClassRegistration RegisterWordApplicationClass();

} // namespace platform::office::word
