#include "operations/import/ImportedLocations.h"

#include "model/attributes/PropertyIds.h"

#include <algorithm>
#include <vector>

namespace {

// A TAB is a byte file names may hold, and the export files keep it; the other control
// characters have no place in a path the program will write to.
bool HasControlCharacter(std::string_view text)
{
    for (const char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            return true;
    return false;
}

bool HasDotComponent(std::string_view path)
{
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "." || part == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// Depth first without recursion: an imported tree can be as deep as its file makes it.
std::optional<std::string> FindBelow(const TreeNode& root)
{
    std::vector<const TreeNode*> pending{root.GetFirstChild()};
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        pending.push_back(node->GetNext());
        pending.push_back(node->GetFirstChild());
        const std::string_view location =
            node->GetAttributes() ? node->GetAttributes()->GetTextValue(FILE_LOCATION) : std::string_view();
        if (auto reason = RefusedLocation(location))
            return *reason + ": " + std::string(location);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> RefusedLocation(std::string_view location)
{
    if (location.empty() || location.front() != '/')
        return "FILE_LOCATION is no absolute path";
    if (HasControlCharacter(location))
        return "FILE_LOCATION holds a control character";
    if (HasDotComponent(location))
        return "FILE_LOCATION holds a \".\" or \"..\" component";
    return std::nullopt;
}

std::optional<std::string> FindRefusedLocation(const TreeNode& root)
{
    return FindBelow(root);
}
