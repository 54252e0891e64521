/*
 * Maps member indexes to the names used on Word's automation objects, and tells which indexes may
 * reuse a dispatch id once it is found. The WordMember constants and the NotCacheable list are
 * both positions in this table, so inserting or moving a name changes what they refer to.
 */
#include "export/word/WordMemberTable.h"

#include <algorithm>

const std::array<std::string_view, WordMemberCount> WordMemberTable = {
    "ActiveDocument", "Alignment", "AutoFitBehavior", "AutoFormat", "Bold", "Columns", "ConvertToTable", "Delete",
    "Documents", "Execute", "EndKey", "Find", "Font", "HeadingFormat", "InsertBefore", "InsertRowsAbove", "Item",
    "MoveLeft", "MoveRight", "Open", "ParagraphFormat", "Replacement", "Rows", "SaveAs", "Select", "Selection",
    "SelectRow", "Tables", "DefaultTableSeparator", "Text", "TypeParagraph", "TypeText", "Quit", "WholeStory",
    "Visible", "Name", "Size", "Italic", "Underline", "Save", "Color", "PageSetup", "Orientation", "PageHeight",
    "PageWidth", "TopMargin", "BottomMargin", "LeftMargin", "RightMargin", "Bookmarks", "Add", "Range", "ShowHidden",
    "HomeKey", "InsertFile", "GoTo", "InsertBreak", "DisplayAlerts", "ActiveWindow", "ActivePane", "View",
    "SeekView", "Type", "NormalTemplate", "AutoTextEntries", "Insert", "Cell", "Hyperlinks",
    "BuiltInDocumentProperties", "Value", "Application", "Fields", "WindowSelectionChange",
    "ChangeFileOpenDirectory", "ClearFormatting", "Forward", "Wrap", "Format", "MatchCase", "MatchWholeWord",
    "MatchAllWordForms", "MatchSoundsLike", "MatchWildcards",
};

bool IsCacheableWordMember(int index)
{
    // A dispatch id belongs to one interface, and names such as Item (16) or Add (50) occur on
    // several Word objects, where their ids can differ.
    static constexpr int NotCacheable[] = {4, 5, 7, 10, 11, 12, 16, 21, 22, 24, 25, 27, 29, 36, 49, 50, 60, 66, 74};
    return std::find(std::begin(NotCacheable), std::end(NotCacheable), index) == std::end(NotCacheable);
}
