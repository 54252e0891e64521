// A worksheet part read into the model and written from it. Links are read and written against
// the folder of the workbook file (empty when it has none).
#pragma once

#include <string>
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

class SharedStringWriter {
public:
    uint32_t Add(const std::string& text, const std::string& richText);
    // The shared strings part a piece at a time; no string may be added while it is written.
    PieceWriter Writer() const;

private:
    std::vector<const std::string*> order_;
    std::vector<bool> rich_;
    std::unordered_map<std::string, uint32_t> index_;
    size_t uses_ = 0;
};

std::vector<SharedString> ReadSharedStrings(std::string_view bytes, std::string_view partName);

// Fills the sheet from its part; its relationships are given (hyperlink ones are taken into the
// links, the others kept).
void ReadWorksheet(Worksheet& sheet, std::string_view bytes, std::vector<Relationship> relationships,
                   const std::vector<SharedString>& strings, const std::string& folder);

// A sheet made ready to be written: its texts taken into the shared strings in the order its
// cells are written, and its links given their relationships.
struct PreparedSheet {
    std::vector<uint32_t> stringIndices;     // of its shared-string cells, in order
    std::vector<Relationship> relationships; // the part's, those of its links last
    size_t firstLinkRelationship = 0;
    std::string relationshipPrefix;
};
PreparedSheet PrepareWorksheet(Worksheet& sheet, SharedStringWriter& strings, const std::string& folder,
                               bool linksAbsolute);
// The sheet's part a piece at a time (a row or a link at a time within its data and links).
// The sheet and its preparation must outlive the writer and stay as they are meanwhile.
PieceWriter WorksheetWriter(Worksheet& sheet, const PreparedSheet& prepared);

// The address stored for a link target, and the target read back from one.
std::string LinkAddressForSave(const std::string& target, const std::string& folder, bool absolute);
std::string LinkTargetFromAddress(const std::string& address, const std::string& folder);

} // namespace platform::excel
