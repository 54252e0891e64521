/*
 * Escapes field text for the export files in one pass; the quotes that enclose a field are not
 * added here.
 */
#include "shared/base/ExportQuoting.h"

std::string DoubleQuotesInField(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}

std::string ParameterFieldText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Each character is replaced on its own, so a CR LF pair becomes two blanks.
        if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}
