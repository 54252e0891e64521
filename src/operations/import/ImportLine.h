// A line of the XML import's data file ("Import.txt"), which the export library writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The values of one line: the quoted fields in order, a doubled double quote inside one standing
// for one quote (the quoting rule of the export text files); a TAB inside is text. An unclosed
// field is no field.
std::vector<std::string> SplitImportLine(std::string_view line);
