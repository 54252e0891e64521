/*
 * Writes the indentation and level-button rules of a page from the document held in the module
 * state. The deepest folder level found there sets both how many level rules are written and,
 * through LevelIndent, how wide a level is. The document has to be in the state before the rules
 * are written; without one they cover a single level.
 */
#include "merrowbind/views/RowLayoutRules.h"

#include "merrowbind/views/DisplaySettings.h"
#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ModuleConvention.h"

#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <string>

namespace merrowbind::views {

namespace {

constexpr int32_t FullIndent = 20;
constexpr int32_t DeepestIndent = 240;
constexpr int32_t LeastIndent = 2;

int32_t DeepestLevelOfDocument()
{
    // Gives 0 when there is no document, no root or no INSPECTION element directly under the root.
    const xml::ExportToXMLState& s = xml::State();
    const platform::xml::XmlNode root = s.XmlDocument ? s.XmlDocument->DocumentElement() : platform::xml::XmlNode();
    int32_t deepest = 0;
    for (platform::xml::XmlNode child = root ? root.FirstChild() : root; child; child = child.NextSibling())
        if (child.IsElement() && xml::ToUpperAscii(child.NodeName()) == "INSPECTION")
            deepest = std::max(deepest, DeepestFolderLevel(child));
    return deepest;
}

} // namespace

int32_t LevelIndent(int32_t deepestLevel)
{
    // Up to 240 / 20 = 12 levels keep the full 20 pixels; 13 levels get 240 / 13 = 18, and 200
    // levels get 1, raised to 2. A level of 0 returns here and so never reaches the division.
    if (deepestLevel <= DeepestIndent / FullIndent)
        return FullIndent;
    return std::max(LeastIndent, DeepestIndent / deepestLevel);
}

void WriteRowLayoutRules(PageWriter& page)
{
    const std::string head(LevelHeadClass), bar(LevelBarClass);
    page.Lines({"    td.qdxHidden {display:none;}", "    th." + head + " {width:auto;}",
                "    table." + bar + ", table." + bar + " tbody, table." + bar
                    + " tr {display:block;width:auto;max-width:300px;}",
                "    table." + bar + " td {display:inline-block;}"});
    // Files stand one level below the deepest folder. Each level's rule names the row alone, so a
    // cell meets one indentation rule rather than one per level.
    const int32_t rows = DeepestLevelOfDocument() + 1;
    const int64_t indent = LevelIndent(rows);
    // A row whose level has no rule falls back to 0px.
    page.Line("    tr[ft] > td:first-child {padding-left:var(--qdx-indent, 0px);}");
    for (int32_t level = 1; level <= rows; ++level)
        page.Line("    tr[ft][level='" + std::to_string(level) + "'] {--qdx-indent:" + std::to_string(indent * level)
                  + "px;}");
}

} // namespace merrowbind::views
