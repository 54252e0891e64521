// The text files every export through the library writes under Home/Export/ before it calls the
// library: the parameters file, the field list and the export data file. Each is complete and
// closed before the library reads it; one that can't be created or fully written fails the
// export with an Exception, so the library never reads an earlier export's file as this one's.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportSettings.h"
#include "settings/records/FolderSettings.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

inline constexpr std::string_view ExportFieldListFileName = "ExportFieldList.txt";
inline constexpr std::string_view ExportParametersFileName = "ExportParameters.txt";

// Separators of the parameters file: the Access export reads commas, the others TABs.
inline constexpr std::string_view CommaSeparator = ",";
inline constexpr std::string_view TabSeparator = "\t";

// Home + "Export/" + the name.
std::string ExportTextFilePath(const FolderSettings& folders, std::string_view name);

// Replaces the file with the text; throws Exception "Cannot create Export File <path>" when it
// can't be opened and "Cannot write Export File <path>" when a write or the close fails.
void WriteExportTextFile(const std::string& path, std::string_view text);

// "ExportParameters.txt" of the document's result with the separator; throws as above.
void WriteExportParametersFile(const ExportSettings& settings, const ExportDocument& document,
                               std::string_view separator);

// The export data file (the folders' export data path): created, handed to `writeRows` as its
// stream, then closed. The stream is closed on every way out, also when `writeRows` throws, and
// must not be kept beyond the call. Throws Exception "Cannot create Export File" when the file
// can't be opened, "Cannot write Export File <path>" when a write or the close failed.
void WriteExportDataFile(const FolderSettings& folders, const std::function<void(std::FILE*)>& writeRows);
