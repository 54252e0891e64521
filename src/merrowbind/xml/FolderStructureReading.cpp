/*
 * Streams an exported document and flattens its folder trees into a list of names and depths,
 * along with the facts for the later check. PlanReader keeps a stack with one role for each open
 * element: Start works out the role from the parent's role and the element's name, and End removes
 * it.
 */
#include "merrowbind/xml/FolderStructureReading.h"

#include "platform/text/AsciiCase.h"
#include "platform/xml/ElementStream.h"

#include <array>

namespace merrowbind::xml {

using platform::text::EqualsIgnoreAsciiCase;
using platform::xml::StreamAttribute;

namespace {

constexpr std::array<std::string_view, 6> PropertyElements = {"ATTPROPWIDTH", "ATTPROPTYPE", "CUSTPROPWIDTH",
                                                              "CUSTPROPTYPE", "CUSTPROPXML", "CUSTPROPPRINT"};

bool IsPropertyElement(std::string_view name)
{
    for (const std::string_view property : PropertyElements)
        if (EqualsIgnoreAsciiCase(name, property))
            return true;
    return false;
}

std::string ValueOf(std::span<const StreamAttribute> attributes, std::string_view name)
{
    for (const StreamAttribute& a : attributes)
        if (a.name == name)
            return std::string(a.value);
    return {};
}

// Each open element's role: the document element, an Inspection, a folder to make (its depth),
// or one whose content is passed over.
class PlanReader : public platform::xml::ElementHandler {
public:
    explicit PlanReader(FolderPlan& plan) : plan_(plan) {}

    void Start(std::string_view name, std::span<const StreamAttribute> attributes) override
    {
        const int64_t parent = open_.empty() ? NoParent : open_.back();
        int64_t role = Passed;
        if (parent == NoParent) {
            role = DocumentElement;
        } else if (parent == DocumentElement) {
            if (EqualsIgnoreAsciiCase(name, "INSPECTION")) {
                plan_.facts.inspectedFolders.push_back(ValueOf(attributes, "Folder"));
                plan_.facts.lastInspectionKind = InspectionKindOf(ValueOf(attributes, "InsType"));
                role = Inspection;
            }
        } else if (parent == Inspection) {
            // Directly below an Inspection, an element of any name but the property ones is a root
            // folder; deeper down only FOLDER counts.
            if (!IsPropertyElement(name))
                role = AddFolder(attributes, 0);
        } else if (parent >= 0 && EqualsIgnoreAsciiCase(name, "FOLDER")) {
            role = AddFolder(attributes, static_cast<uint32_t>(parent) + 1);
        }
        // Passed elements are pushed too, so that End stays in step. Their children match no
        // branch above and are passed over as well.
        open_.push_back(role);
    }
    void End() override { open_.pop_back(); }

private:
    // All negative, because a role of 0 or more is a folder's depth: a FOLDER inside a folder of
    // role 1 gets depth 2.
    static constexpr int64_t NoParent = -1, DocumentElement = -2, Inspection = -3, Passed = -4;

    int64_t AddFolder(std::span<const StreamAttribute> attributes, uint32_t depth)
    {
        PlannedFolder& folder = plan_.folders.emplace_back();
        if (!attributes.empty())
            folder.name = std::string(attributes.front().value);
        folder.depth = depth;
        return depth;
    }

    FolderPlan& plan_;
    std::vector<int64_t> open_;
};

} // namespace

FolderPlan ReadFolderPlan(const std::string& path)
{
    FolderPlan plan;
    PlanReader reader(plan);
    platform::xml::ParseError error;
    plan.facts.wellFormed = platform::xml::StreamElements(path, reader, error);
    // Folders met before the parse error are dropped, so a broken document never yields half a
    // tree.
    if (!plan.facts.wellFormed)
        plan.folders.clear();
    return plan;
}

} // namespace merrowbind::xml
