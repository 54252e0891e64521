// The relationship parts of a package: where a part's rels live, reading and writing them, and
// resolving a target against the part that names it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace platform::office::package {

namespace relationship {
inline constexpr std::string_view OfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view Worksheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr std::string_view Styles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr std::string_view SharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr std::string_view Hyperlink =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
inline constexpr std::string_view CoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr std::string_view ExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
} // namespace relationship

struct Relationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

// "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels"; the package's own
// are "_rels/.rels" (source "").
std::string RelationshipsPartOf(std::string_view partName);
// A target relative to the folder of its source part, or absolute from the package root.
std::string ResolvePartName(std::string_view sourcePart, std::string_view target);

std::vector<Relationship> ParseRelationships(std::string_view bytes, std::string_view partName);
std::string SerializeRelationships(const std::vector<Relationship>& relationships);
// The pieces of that part, for a writer that makes it a relationship at a time.
void AppendRelationshipsStart(std::string& out);
void AppendRelationship(std::string& out, std::string_view id, std::string_view type, std::string_view target,
                        bool external);
void AppendRelationshipsEnd(std::string& out);

// The first relationship of that type ending (so both the transitional and the strict names match).
const Relationship* FindRelationship(const std::vector<Relationship>& relationships, std::string_view type);
// An id that none of them has.
std::string UnusedRelationshipId(const std::vector<Relationship>& relationships, std::string_view stem);

// The ids UnusedRelationshipId gives for relationships added one after another, without
// searching the whole list for each: a sheet may carry a link on every row.
class RelationshipIdMaker {
public:
    explicit RelationshipIdMaker(const std::vector<Relationship>& relationships);
    // The caller adds a relationship of this id.
    std::string Next(std::string_view stem);

private:
    std::unordered_set<std::string> used_;
    size_t count_;
};

} // namespace platform::office::package
