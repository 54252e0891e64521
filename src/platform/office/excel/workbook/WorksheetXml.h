// A worksheet part read into the model and written from it. Links are read and written against
// the folder of the workbook file (empty when it has none).
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "platform/office/excel/workbook/StyleSheet.h"
#include "platform/office/excel/workbook/Worksheet.h"
#include "platform/office/package/PulledPart.h"

namespace platform::excel {

struct SharedString {
    std::string text;
    std::string richText; // inner XML of a formatted string, else empty
};

// The texts are not copied: the cells they come from must outlive the writer, unchanged.
class SharedStringWriter {
public:
    uint32_t Add(const std::string& text, const std::string& richText);
    // The shared strings part a piece at a time; no string may be added while it is written.
    PieceWriter Writer() const;

private:
    std::vector<std::string_view> order_;
    std::vector<bool> rich_;
    std::deque<std::string> richKeys_; // a formatted string's key: \x01 and its XML
    std::unordered_map<std::string_view, uint32_t> index_;
    size_t uses_ = 0;
};

std::vector<SharedString> ReadSharedStrings(std::string_view bytes, std::string_view partName);

// Fills the sheet from its part; its relationships are given (hyperlink ones are taken into the
// links, the others kept).
void ReadWorksheet(Worksheet& sheet, std::string_view bytes, std::vector<Relationship> relationships,
                   const std::vector<SharedString>& strings, const std::string& folder);

// A sheet made ready to be written: its texts taken into the shared strings in the order its
// cells are written.
struct PreparedSheet {
    std::vector<uint32_t> stringIndices; // of its shared-string cells, in order
    std::string relationshipPrefix;
    std::string folder; // the links are written against
    bool linksAbsolute = false;
    bool hasRelationships = false;
};
PreparedSheet PrepareWorksheet(Worksheet& sheet, SharedStringWriter& strings, const std::string& folder,
                               bool linksAbsolute);
// The sheet's part and its relationships part a piece at a time (a row or a link at a time).
// The sheet and its preparation must outlive the writers and stay as they are meanwhile; each
// link's relationship id is made again by both, in the same order.
PieceWriter WorksheetWriter(Worksheet& sheet, const PreparedSheet& prepared);
PieceWriter WorksheetRelationshipsWriter(const Worksheet& sheet, const PreparedSheet& prepared);

// The address stored for a link target, and the target read back from one.
std::string LinkAddressForSave(const std::string& target, const std::string& folder, bool absolute);
std::string LinkTargetFromAddress(const std::string& address, const std::string& folder);

} // namespace platform::excel
