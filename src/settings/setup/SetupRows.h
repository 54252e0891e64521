// The tables of the records' settings, one a record, each in a file of its own.
#pragma once

#include "settings/setup/SetupRow.h"

#include <span>

// Declarations are enough here, since a span holds only a pointer and a length; the code that
// walks a table needs the full record.
struct FolderSettings;
struct InspectionSettings;
struct PreFilterSettings;
struct ExcelExportSettings;
struct AccessExportSettings;
struct XmlExportSettings;
struct WordExportSettings;
struct ImposeSettings;
struct MailSettings;
struct PrintSettings;

// A new table needs a declaration here, its definition, and an Add line in BuildSchema; without
// that line neither the lookup by tag nor the writer sees its rows.
extern const std::span<const SetupRow<FolderSettings>> FolderSetupRows;
extern const std::span<const SetupRow<InspectionSettings>> InspectionSetupRows;
extern const std::span<const SetupRow<PreFilterSettings>> PreFilterSetupRows;
extern const std::span<const SetupRow<ExcelExportSettings>> ExcelExportSetupRows;
extern const std::span<const SetupRow<AccessExportSettings>> AccessExportSetupRows;
extern const std::span<const SetupRow<XmlExportSettings>> XmlExportSetupRows;
extern const std::span<const SetupRow<WordExportSettings>> WordExportSetupRows;
extern const std::span<const SetupRow<ImposeSettings>> ImposeSetupRows;
extern const std::span<const SetupRow<MailSettings>> MailSetupRows;
extern const std::span<const SetupRow<PrintSettings>> PrintSetupRows;
