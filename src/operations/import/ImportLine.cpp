#include "operations/import/ImportLine.h"

std::vector<std::string> SplitImportLine(std::string_view line)
{
    std::vector<std::string> values;
    size_t at = line.find('"');
    while (at != std::string_view::npos) {
        std::string value;
        size_t close = at + 1;
        for (;; ++close) {
            if (close >= line.size())
                return values; // an unclosed field is no field
            if (line[close] != '"') {
                value += line[close];
            } else if (close + 1 < line.size() && line[close + 1] == '"') {
                value += '"';
                ++close;
            } else {
                break;
            }
        }
        values.push_back(std::move(value));
        at = line.find('"', close + 1);
    }
    return values;
}
