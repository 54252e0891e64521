// The parts of a new, empty workbook, which the reader takes like any other package.
#pragma once

#include "platform/office/package/ZipPackage.h"

namespace platform::excel {

using office::package::PackageParts;

PackageParts NewWorkbookParts(int sheetCount);

// The parts a read package may lack, made empty.
std::string EmptyStylesPart();
std::string EmptyAppPropertiesPart();
std::string EmptyCorePropertiesPart();

} // namespace platform::excel
