// What every procedure of the component shares: trimming, the file test, the message boxes and
// the one way a procedure reports a failure it caught.
#pragma once

#include "merrowbind/xml/RunTimeError.h"

#include "platform/box/MessageBox.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merrowbind::xml {

// The title of boxes that name none.
inline constexpr std::string_view DefaultTitle = "Merrowbind";

// Leading and trailing blanks removed (the space only; tabs stay). Nothing gives the empty text.
std::string TrimValue(std::string_view value);
// The value without its leading and trailing blanks, as a view of it.
std::string_view TrimmedView(std::string_view value);
std::string TrimNullable(const std::optional<std::string>& value);

bool FileExists(std::string_view path);

void ShowBox(std::string_view text, std::string_view title, platform::box::Icon icon);

// The convention: the description into ErrorMessage, a critical box with an empty title showing
// the description followed by "(" + procedure + ")", and the failure's number as the result.
int32_t ReportFailure(std::string_view procedure, const Failure& failure);

// Runs a procedure's body under its handler.
template <class Body>
int32_t RunProcedure(std::string_view procedure, Body&& body)
{
    try {
        return body();
    } catch (...) {
        return ReportFailure(procedure, CurrentFailure());
    }
}

// A refused input: the message into ErrorMessage, level 1, the box, result 1.
int32_t Refuse(std::string_view message, platform::box::Icon icon);

// Text helpers of the procedures.
std::string ToUpperAscii(std::string_view text);
std::string RemoveAll(std::string_view text, std::string_view what);
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);
std::vector<std::string> Split(std::string_view text, std::string_view separator);

// A line of an export text file cut into its cells, quotes kept: a separator inside a quoted cell
// is part of the cell, so a name may hold a TAB. A quote left open at the end (a mail body that
// goes on below) makes the rest of the line the last cell.
std::vector<std::string> SplitCells(std::string_view line, char separator);
// The same cells as views into the line, into a vector the caller reuses line after line.
void SplitCellViews(std::string_view line, char separator, std::vector<std::string_view>& cells);

// The export text files quote a cell and write a double quote inside it twice. The text of a piece
// of such a cell: each doubled quote becomes one; `opens` and `closes` say whether the piece starts
// and ends with the cell's own quote, which goes (a mail body spans lines, so it comes in pieces).
std::string QuotedCellText(std::string_view piece, bool opens, bool closes);

// One whole cell: the text between its quotes with doubled quotes made single; a cell that is not
// quoted loses every double quote.
std::string CellValue(std::string_view cell);

// Whether a column of the export data files holds a name or a path of the tree (the file name,
// the location, the tree path and their helper columns): its value keeps the blanks at its ends,
// for a folder "a " holds "Tree/a /x" and a file "c  " is not "c". Other cells are trimmed.
bool IsNameColumn(std::string_view key);
// The value of a name or path cell as it stood inside its quotes; the lone blank that the writers
// put for a missing text is empty, as trimming made it.
std::string_view NameCellValue(std::string_view value);
// Whether a name column's value ends with the node's own name: the file name, the short name and
// the tree path (the root's is its name), not the location.
bool EndsWithOwnName(std::string_view key);
// The value of such a column read beside its row's location: the lone blank of a file named " "
// reads empty, as a missing text does, and the location, whose last component the name is, gives
// it back.
std::string_view OwnNameValue(std::string_view value, std::string_view location);

bool ContainsIgnoreCase(std::string_view text, std::string_view what);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

} // namespace merrowbind::xml
