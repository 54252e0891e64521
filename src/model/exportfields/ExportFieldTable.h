// The export's copy of the attribute table, from which the export-field master is built.
#pragma once

#include "model/attributes/AttributeTable.h"

extern const std::array<AttributeTableRow, FixedAttributeCount> ExportFieldTable;
