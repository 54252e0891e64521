// The program's folders and the files the commands read and write: where the setup file, the
// exception log, the export and import text files, help and the folder pages live, and the files
// the user chose last.
#pragma once

#include <optional>
#include <string>

struct FolderSettings {
    FolderSettings();

    std::string ApplicationFolder;
    std::string RootFolder;
    std::string HomeFolder;
    std::string WorkFolder;
    std::string SetupFilePath;
    std::string ExceptionLogName;
    std::string ExceptionLogPath;
    std::string ExportFileName;
    std::string ExportDataPath;
    std::string ImportFileName;
    std::string ImportPath;
    std::string DebugFileName;
    std::string DebugPath;
    std::string HelpFileName;
    std::string HelpPath;
    std::string FolderViewPagePath;
    std::optional<std::string> UserExportFile;
    std::optional<std::string> FilterFilePath;
    std::optional<std::string> PreFilterFilePath;
    std::optional<std::string> ItemFieldFilePath;
    std::optional<std::string> StructureFolderName;
    std::optional<std::string> ReFolderTarget;
    std::optional<std::string> ReFolderRootName;

    // A file of the Work folder: where the commands' fixed default files ("Qdx.xlsx", "Qdx.db",
    // "Qdx.xml") live.
    std::string WorkFilePath(std::string_view name) const { return WorkFolder + std::string(name); }
};
