// What a plain page's row walk reads of a Folder or File element: its name, kind and level.
#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>

namespace merrowbind::views {

inline constexpr int32_t NoLevel = -9;

struct RowValues {
    std::string name, kind; // kind "0" is a folder, anything else a file
    int32_t level = NoLevel;
    bool Complete() const { return !name.empty() && !kind.empty() && level != NoLevel; }
};

// "Name", "FT" and "level" (any case), in attribute order until all three are set; the level is
// the largest whole number not above its value (type mismatch or overflow otherwise).
RowValues ReadRowValues(const platform::xml::XmlNode& node);

} // namespace merrowbind::views
