#include "operations/import/ImportLine.h"

std::vector<std::string> SplitImportLine(std::string_view line)
{
    std::vector<std::string> values;
    size_t at = line.find('"');
    while (at != std::string_view::npos) {
        std::string value;
        // The field up to its closing quote, taken a run between quotes at a time.
        size_t from = at + 1;
        for (;;) {
            const size_t quote = line.find('"', from);
            if (quote == std::string_view::npos)
                return values; // an unclosed field is no field
            value.append(line.substr(from, quote - from));
            if (quote + 1 < line.size() && line[quote + 1] == '"') {
                value += '"';
                from = quote + 2;
                continue;
            }
            values.push_back(std::move(value));
            at = line.find('"', quote + 1);
            break;
        }
    }
    return values;
}
