// What exiftool reads of a media file, and small helpers for the editor's values.
#pragma once

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/MetadataEditor.h"
#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

namespace mediatest {

inline const std::string Fixtures = std::string(QDX_FIXTURES_DIR) + "/media/";

// exiftool's "-Group:Tag=value" lines of one group ("ASF", "ID3v2_3"...), in file order.
inline std::vector<std::string> ExifLines(const std::string& path, const std::string& group)
{
    const std::string output =
        testsupport::RunTool("exiftool -args -a -u -n -G1 " + testsupport::ShellQuote(path)).output;
    std::istringstream in(output);
    std::vector<std::string> lines;
    const std::string prefix = "-" + group + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

// The value exiftool gives a tag of the group (the first, when there are several); "<none>" if absent.
inline std::string ExifValue(const std::vector<std::string>& lines, const std::string& tag)
{
    for (const std::string& line : lines)
        if (line.rfind(tag + "=", 0) == 0)
            return line.substr(tag.size() + 1);
    return "<none>";
}

// The group's lines without those of the named tags, sorted: what must not change when they do.
// Empty values count as absent: TagLib writes the empty fields of an ASF content description with
// their terminator, where other writers leave them out.
inline std::vector<std::string> ExifLinesExcept(const std::string& path, const std::string& group,
                                                const std::vector<std::string>& tags)
{
    std::vector<std::string> lines = ExifLines(path, group);
    std::erase_if(lines, [&](const std::string& line) {
        return line.back() == '='
            || std::any_of(tags.begin(), tags.end(), [&](const std::string& t) { return line.rfind(t + "=", 0) == 0; });
    });
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The value of the first attribute of the name as text, "<none>" when there is none.
inline std::string ValueText(const platform::media::MetadataEditor& editor, const std::string& name)
{
    const auto indices = editor.GetAttributeIndices(name);
    if (indices.empty())
        return "<none>";
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
                return std::to_string(v.size()) + " bytes";
            else if constexpr (std::is_same_v<T, platform::media::Guid>)
                return v.ToString();
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "1" : "0";
            else
                return std::to_string(v);
        },
        editor.GetAttributeByIndex(indices.front()).value);
}

} // namespace mediatest
