// The automation members the Word export addresses, by index: their names, and which of them
// are looked up again at every call.
#pragma once

#include <array>
#include <string_view>

inline constexpr int WordMemberCount = 83;

extern const std::array<std::string_view, WordMemberCount> WordMemberTable;

// The indexes the export calls.
namespace WordMember {
inline constexpr int ActiveDocument = 0, Bold = 4, Delete = 7, Documents = 8, EndKey = 10, Font = 12, Item = 16,
                     SaveAs = 23, Selection = 25, TypeParagraph = 30, TypeText = 31, Quit = 32, Visible = 34, Name = 35,
                     Size = 36, Italic = 37, Underline = 38, Color = 40, PageSetup = 41, Orientation = 42,
                     PageHeight = 43, PageWidth = 44, TopMargin = 45, BottomMargin = 46, LeftMargin = 47,
                     RightMargin = 48, Bookmarks = 49, Add = 50, Range = 51, ShowHidden = 52, HomeKey = 53,
                     InsertFile = 54, GoTo = 55, InsertBreak = 56, DisplayAlerts = 57, ActiveWindow = 58,
                     ActivePane = 59, View = 60, SeekView = 61, Type = 62, Application = 70, Fields = 71,
                     ChangeFileOpenDirectory = 73;
} // namespace WordMember

// False for the nineteen members whose dispatch id is looked up at every call.
bool IsCacheableWordMember(int index);
