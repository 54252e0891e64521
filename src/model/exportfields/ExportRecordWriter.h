// Writes one export record (one line of the export data file) for an attribute object. The
// export cell writers provide it; the tree export only decides which nodes get a line.
#pragma once

#include <cstdio>

#include "shared/base/Base.h"

class FATFile;

class ExportRecordWriter : public Base {
public:
    virtual void WriteExportRecord(FATFile& attributes, std::FILE* file) = 0;
};
