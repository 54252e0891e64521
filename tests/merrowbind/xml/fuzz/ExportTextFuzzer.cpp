// Any bytes as a line of an export text file, and as the cells a writer quotes into one: the
// library's cell reader never loses a byte of a line it splits, and reads back every cell the
// quoting rule wrote, whatever the cells hold (TABs, quotes, bytes that are no UTF-8).
#include "merrowbind/xml/ModuleConvention.h"
#include "shared/base/ExportQuoting.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace merrowbind::xml;

namespace {

// The split cells, joined by the separator again, are the line.
void CheckSplitKeepsTheLine(std::string_view line, char separator)
{
    std::string joined;
    for (const std::string& cell : SplitCells(line, separator)) {
        joined += cell;
        joined += separator;
    }
    joined.pop_back();
    if (joined != line)
        std::abort();
}

// Cells cut from the bytes at each line end (no cell holds one), quoted and read back.
void CheckQuotedCellsReadBack(std::string_view bytes, char separator)
{
    std::vector<std::string> cells = Split(bytes, "\n");
    std::string line;
    for (std::string& cell : cells) {
        std::erase(cell, '\r');
        line += (line.empty() ? "\"" : std::string(1, separator) + "\"") + DoubleQuotesInField(cell) + "\"";
    }
    const std::vector<std::string> read = SplitCells(line, separator);
    if (read.size() != cells.size())
        std::abort();
    for (size_t i = 0; i < cells.size(); ++i)
        if (CellValue(read[i]) != cells[i])
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char separator : {'\t', ','}) {
        CheckSplitKeepsTheLine(bytes, separator);
        CheckQuotedCellsReadBack(bytes, separator);
    }
    return 0;
}
