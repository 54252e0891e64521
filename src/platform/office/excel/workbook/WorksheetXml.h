// A worksheet part read into the model and written from it. Links are read and written against
// the folder of the workbook file (empty when it has none).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/office/excel/workbook/StyleSheet.h"
#include "platform/office/excel/workbook/Worksheet.h"
#include "platform/office/package/PulledPart.h"

namespace platform::excel {

using office::package::PieceWriter;
using office::package::Relationship;

// A workbook's shared strings as read: each one's text among the workbook's texts, and the inner
// XML of the formatted ones by their index.
struct ReadStrings {
    std::vector<uint32_t> texts;
    std::unordered_map<uint32_t, std::string> richTexts;
};

// Where a part lies among the bytes an open reads: `before` bytes of the parts read ahead of it,
// of `total` in all. A streamed part reports the share read after each row or string.
struct ReadShare {
    std::size_t before = 0;
    std::size_t total = 0; // 0: nothing is reported
    void Report(std::size_t readInPart) const;
};

ReadStrings ReadSharedStrings(std::string_view bytes, std::string_view partName, TextPool& texts,
                              const ReadShare& share = {});

// The shared strings of a workbook being saved: each text once, in the order cells first use it.
// The texts are the pool's, which must outlive the writer.
class SharedStringWriter {
public:
    explicit SharedStringWriter(TextPool& texts) : texts_(texts) {}
    // Counts a text cell's use of its string (its formatted text when it has one).
    void Add(const Cell& cell);
    // The index of a cell's string once it was added.
    uint32_t IndexOf(const Cell& cell) const;
    // The shared strings part a piece at a time; no string may be added while it is written.
    PieceWriter Writer() const;

private:
    // A formatted string's key among the texts is \x01 and its XML, apart from the plain ones.
    std::optional<uint32_t> RichKey(const Cell& cell, bool add) const;

    TextPool& texts_;
    std::vector<uint32_t> indices_; // by the key's number among the texts
    std::vector<uint32_t> order_;   // the keys by their index
    std::vector<bool> rich_;
    size_t uses_ = 0;
};

// Fills the sheet from its part; its relationships are given (hyperlink ones are taken into the
// links, the others kept).
void ReadWorksheet(Worksheet& sheet, std::string_view bytes, std::vector<Relationship> relationships,
                   const ReadStrings& strings, const std::string& folder, const ReadShare& share = {});

// A sheet made ready to be written: its texts taken into the shared strings in the order its
// cells are written.
struct PreparedSheet {
    const SharedStringWriter* strings = nullptr;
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

// A file URI as the link writer makes it of a normal absolute path: every byte unreserved or a
// "%XX" in capitals of a byte that needs it. Saving it, or its path, gives the same text.
bool IsCanonicalFileUri(std::string_view address);
// The address stored for a link target, and the target read back from one.
std::string LinkAddressForSave(std::string_view target, const std::string& folder, bool absolute);
std::string LinkTargetFromAddress(const std::string& address, const std::string& folder);

} // namespace platform::excel
