// The rows of the export data file on their way into the data table: the lines of a row joined,
// its cells read as views of the mapped file, and each row's values bound straight into one
// prepared insert.
#pragma once

#include "platform/office/dao/Recordset.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merrowbind::database {

// The lines of the data file as the export reads them: a line ends at LF, less a CR before it (two
// on a row's first line), and a row whose double quotes are left open (a mail body's line break)
// goes on over the next lines, joined by LF.
class DataLines {
public:
    explicit DataLines(std::string_view text) : text_(text) {}
    // The next row's text, valid until the next call; nothing at the end.
    std::optional<std::string_view> Next();

private:
    std::optional<std::string_view> NextLine();

    std::string_view text_;
    std::size_t at_ = 0;
    // A row joined over lines that ended with CR LF is not a piece of the text.
    std::string joined_;
};

class DataRowWriter {
public:
    // The place of a FILE_NAME link's address for a location: a view of it or of `kept`.
    using Address = std::function<std::string_view(std::string_view location, std::string& kept)>;

    // The export's columns by name (the last three the helpers, F_L_H before the last); `links`
    // when FILE_NAME becomes a link to the row's location.
    DataRowWriter(platform::dao::Recordset& rows, const std::vector<std::string>& columns, bool links, Address address);

    // Inserts the row of one line (a blank line inserts nothing); false when the line holds more
    // cells than the columns and one more. Throws the engine's and the values' failures.
    bool Write(std::string_view line);

private:
    // One field of the insert and the column whose value it takes (the last of a repeated name).
    struct Bound {
        std::size_t field;
        std::size_t column;
    };

    bool ReadValues(std::string_view line);
    void BindRow(platform::dao::Statement& insert, std::string_view link, bool linked);

    platform::dao::Recordset& rows_;
    std::size_t columns_;
    bool links_;
    Address address_;
    std::vector<Bound> bound_;
    // For each column, whether it holds names or paths (xml::IsNameColumn), and whether one ending
    // with a node's own name (xml::EndsWithOwnName).
    std::vector<bool> nameColumns_, ownNameColumns_;
    // FILE_NAME's place in the table, and its place among the bound fields when the export has it.
    std::optional<std::size_t> nameField_, nameBound_;
    std::optional<platform::dao::Statement> insert_;
    // The insert with FILE_NAME after the export's fields, for a link when the export has none.
    std::optional<platform::dao::Statement> namedInsert_;
    // Reused row after row: the cells, the values and the texts made for them.
    std::vector<std::string_view> cells_, values_;
    std::vector<std::string> cellTexts_, storedTexts_;
    std::string addressKept_, link_;
};

} // namespace merrowbind::database
