// The export data file read into the data table: the kept rows, the mail bodies joined, the
// root row and the root path found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace merrowbind::xml {

inline constexpr std::string_view MailBodyStart = "<!@#$%*MAILBODYSTART*%$#@!>";
inline constexpr std::string_view MailBodyEnd = "<!@#$%*MAILBODYEND*%$#@!>";

using RootRow = std::vector<std::string>;

int32_t fnSetDim();
int32_t fnPrepareFlex(RootRow& rootRow);
int32_t fnFindRootPath();

// One cell cleaned: trimmed, every double quote removed, U+2019 made an apostrophe.
std::string CleanCell(std::string_view cell);
// Row types the keep rule and the file walk treat as folders.
bool IsFolderType(std::string_view upperType);

} // namespace merrowbind::xml
