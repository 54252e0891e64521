// The quoting rule of every text file the exports hand to the export library: the data file of
// the cell writers and the parameters file. A field stands between two double quotes; a double
// quote inside it is written twice, as in CSV, so the field can't end early and a separator
// (TAB or comma) inside it is just a character: a name keeps its TABs. No field holds a line end,
// except the mail body of the mail-body writer, which its start and end markers delimit.
#pragma once

#include <string>
#include <string_view>

// The text with every double quote doubled.
std::string DoubleQuotesInField(std::string_view text);

// The text of one parameters field: CR and LF become blanks and double quotes are doubled.
std::string ParameterFieldText(std::string_view text);
