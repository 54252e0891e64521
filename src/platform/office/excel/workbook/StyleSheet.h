// The workbook's styles part as a document: every font, fill, border and cell format another
// program wrote stays; a formatting call derives a new cell format from a cell's current one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/office/package/XmlDom.h"

namespace platform::excel {

using office::package::XmlDocPtr;

enum BorderEdge : uint8_t { EdgeLeft = 1, EdgeRight = 2, EdgeTop = 4, EdgeBottom = 8 };

// What one formatting call changes; unset parts keep what the format had.
struct StyleChange {
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<std::string> underline; // "" for none, else "single", "double", ...
    std::optional<double> fontSize;
    std::optional<int> fillIndexed; // an indexed colour; -1 for no fill
    std::optional<std::string> numberFormat;
    std::optional<bool> quotePrefix;
    uint8_t borderEdges = 0;                // BorderEdge bits the border parts apply to
    std::optional<std::string> borderStyle; // "" for none, else "thin", "mediumDashDot", ...
    std::optional<int> borderColorIndexed;  // -1 for automatic

    std::string Key() const;
};

class StyleSheet {
public:
    // Adds the default font, fills, border and format a part may lack.
    explicit StyleSheet(XmlDocPtr document);

    uint32_t Derive(uint32_t format, const StyleChange& change);
    bool IsDateFormat(uint32_t format);
    std::string NumberFormatOf(uint32_t format) const;
    double FontSizeOf(uint32_t format) const;
    uint32_t FormatCount() const { return static_cast<uint32_t>(formats_.size()); }

    xmlDoc* Document() const { return document_.get(); }

private:
    xmlNode* Section(const char* name);
    uint32_t NumberFormatId(const std::string& code);
    uint32_t AddUnique(xmlNode* section, std::vector<xmlNode*>& items, std::unordered_map<std::string, uint32_t>& known,
                       xmlNode* item);
    uint32_t DeriveFont(uint32_t font, const StyleChange& change);
    uint32_t DeriveFill(const StyleChange& change);
    uint32_t DeriveBorder(uint32_t border, const StyleChange& change);
    uint32_t IdOf(xmlNode* format, const char* attribute, const std::vector<xmlNode*>& items) const;

    XmlDocPtr document_;
    xmlNode* root_ = nullptr;
    std::vector<xmlNode*> fonts_, fills_, borders_, formats_;
    std::unordered_map<std::string, uint32_t> knownFonts_, knownFills_, knownBorders_, knownFormats_;
    std::unordered_map<uint32_t, std::string> customFormats_;
    std::unordered_map<std::string, uint32_t> derived_;
    std::vector<int8_t> dateFormat_; // -1 not yet known
};

} // namespace platform::excel
