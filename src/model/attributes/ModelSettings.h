// What the attribute model reads of the application's settings. While the Anchor exists it is
// their source; until then (and in tests without one) the defaults below hold.
#pragma once

#include <cstdint>
#include "model/attributes/InspectionKinds.h"
#include <optional>
#include <string>
#include <string_view>

class ExportMaster;
class ExportRecordWriter;
struct ChosenExtensionList;

// The settings that exist only while their owner does: absent without one, so that the model
// behaves as it does without settings (no digests, no volume label, no export parameters).
struct OwnerSettings {
    std::string HomeFolder;
    std::string WorkFolder;
    // The folder of the latest file-system inspection and how it was walked.
    std::string CurrentFolder;
    int32_t TraversalMode = 2;
    bool AllFilesChecked = true;
    // The folder of the latest Outlook inspection and how it was walked.
    std::optional<std::string> OutlookFolderPath;
    int32_t OutlookTraversalMode = 2;
    bool ComputeMd5 = false;
    bool ComputeCrc = false;
    bool SuppressPdfErrors = true;
    bool AttachmentScan = false;
    bool MailDownload = false;
    // Owned by the settings' owner; the export parameters move its read cursor.
    ChosenExtensionList* ChosenExtensions = nullptr;
    ExportMaster* Master = nullptr;
    // The volume label of the inspected drive, or none.
    void (*SetVolumeLabel)(std::optional<std::string_view> label) = nullptr;
    // Initialises COM on this thread the way the owner does (its notices, its Exception on failure).
    void (*InitializeCom)() = nullptr;
};

struct ModelSettings {
    // Stored as INSPECTION_ID by every new attribute object.
    int32_t CurrentInspectionId = 0;
    // 1 file system, 2 Outlook, 3 Excel import, 4 XML import.
    int32_t InspectionKind = InspectionKinds::FileSystem;
    // "Don't Change Modify Date Time For Files" of the impose settings.
    bool KeepModifyTime = true;
    // The export data file that a subtree export writes.
    std::string ExportDataFilePath;
    // Writes one export record per node; none means the export cells' own records.
    ExportRecordWriter* RecordWriter = nullptr;
    // Present while the owner's source is installed.
    std::optional<OwnerSettings> Owner;
};

// Brings the settings up to date from their owner each time they are read.
using ModelSettingsSource = void (*)(ModelSettings&);

// The settings as the source last gave them (or as set directly while no source is installed).
ModelSettings& TheModelSettings();
// Installs the source (null: none, which also drops the owner's settings) and gives back the one
// it replaces.
ModelSettingsSource SetModelSettingsSource(ModelSettingsSource source);

// While it lives, TheModelSettings() on the thread that made it gives this copy and never asks
// the source: a thread that builds attribute objects beside a walk reads the settings the walk
// began with, and neither writes the shared ones nor reads their owner while the walk does.
class HeldModelSettings {
public:
    explicit HeldModelSettings(ModelSettings settings);
    ~HeldModelSettings();
    HeldModelSettings(const HeldModelSettings&) = delete;
    HeldModelSettings& operator=(const HeldModelSettings&) = delete;

private:
    ModelSettings settings_;
    ModelSettings* previous_;
};
