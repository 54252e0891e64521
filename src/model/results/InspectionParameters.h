// The facts of one inspection that the reports and exports print: when it ran, over which folder,
// in which mode, what it found, its id and the timing read back from the timing summary file.
// WriteExportParameters writes them as "ExportParameters.txt" for the export library.
#pragma once

#include "shared/base/Base.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ChosenExtensionList;
struct ExportParametersSettings;

struct TimingEntry {
    std::string stepName;         // the summary's name without the ":" behind it
    std::int32_t itemCount = 0;   // set by SetEntryItemCount
    std::int32_t averageTime = 0; // whole milliseconds of the "Avg =" value
    std::int64_t size = 0;        // set by SetEntrySize
};

class InspectionParameters : public Base {
public:
    // Reads the timing summary file; throws Exception "Timing Statistics Failed" when it can't be opened.
    InspectionParameters(const std::string& timingSummaryPath, std::int32_t inspectionId, std::int32_t folderCount,
                         std::int32_t fileCount, std::int32_t folderTotal, std::int32_t fileTotal,
                         std::string_view location, std::int32_t traversalMode, std::uint8_t allFilesFlag);
    ~InspectionParameters() override;

    std::int32_t GetInspectionId() const { return inspectionId_; }
    const std::string& GetDate() const { return date_; }
    const std::string& GetTime() const { return time_; }
    std::int32_t GetTraversalMode() const { return traversalMode_; }
    std::int32_t GetFolderCount() const { return folderCount_; }
    std::int32_t GetFileCount() const { return fileCount_; }
    std::int32_t GetFolderTotal() const { return folderTotal_; }
    std::int32_t GetFileTotal() const { return fileTotal_; }
    std::uint8_t GetAllFilesFlag() const { return allFilesFlag_; }
    const std::string& GetLocation() const { return location_; }
    std::int32_t GetMailFolderCount() const { return mailFolderCount_; }
    std::int32_t GetEntryCount() const { return static_cast<std::int32_t>(entries_.size()); }

    // Resets the entry cursor; the first timing entry, or null.
    const TimingEntry* GetFirstTimingEntry();

    // The chosen extensions of the extension filter, from the last chosen to the first (null after
    // the first one); they walk the given list and its read cursor, not a copy.
    static const std::string* GetFirstExtension(ChosenExtensionList& chosen);
    static const std::string* GetNextExtension(ChosenExtensionList& chosen);

    // Every entry whose name equals `stepName` without regard to case.
    void SetEntryItemCount(std::string_view stepName, std::int32_t count);
    void SetEntrySize(std::string_view stepName, std::int64_t size);

    void SetMailFolderCount(std::int32_t value) { mailFolderCount_ = value; }
    void SetInspectionKind(std::int32_t value) { inspectionKind_ = value; }
    void SetAttachmentScanMode(std::uint8_t value) { attachmentScanFlag_ = value; }
    void SetMailDownloadFlag(std::uint8_t value) { mailDownloadFlag_ = value; }
    void SetAttachmentCount(std::int32_t value) { attachmentCount_ = value; }
    void SetMailCount(std::int32_t value) { mailCount_ = value; }

    std::int32_t GetInspectionKind() const { return inspectionKind_; }
    std::uint8_t GetAttachmentScanFlag() const { return attachmentScanFlag_; }
    std::uint8_t GetMailDownloadFlag() const { return mailDownloadFlag_; }
    std::int32_t GetAttachmentCount() const { return attachmentCount_; }
    std::int32_t GetMailCount() const { return mailCount_; }

    // Writes "<HomeFolder>Export/ExportParameters.txt" anew: one line of quoted fields joined by
    // `separator` ("," for the Access export, TAB for the XML export and the folder view), for an
    // Outlook document when `documentKind` is 2. Mode, folder and the extension filter are the
    // settings' as handed. False when the file can't be written.
    bool WriteExportParameters(std::string_view separator, std::int32_t documentKind,
                               const ExportParametersSettings& settings) const;

private:
    void ReadTimingSummary(const std::string& path);

    std::string date_;
    std::string time_;
    std::int32_t folderCount_;
    std::int32_t fileCount_;
    std::int32_t folderTotal_;
    std::int32_t fileTotal_;
    std::int32_t inspectionId_;
    std::string location_;
    std::int32_t traversalMode_;
    std::uint8_t allFilesFlag_;
    std::size_t entryCursor_ = 0;
    std::vector<TimingEntry> entries_; // at most MaxTimingEntries
    std::int32_t mailFolderCount_ = 0;
    std::int32_t inspectionKind_ = 0;
    std::uint8_t mailDownloadFlag_ = 0;
    std::uint8_t attachmentScanFlag_ = 0;
    std::int32_t attachmentCount_ = 0;
    std::int32_t mailCount_ = 0;
};

inline constexpr std::size_t MaxTimingEntries = 10;

// The local date and time texts of the parameters: "MM/DD/YYYY" and "hh:mm:ss AM" / "hh:mm:ss PM",
// where 13..23 o'clock read 1..11 PM and 0..12 o'clock stay as they are with AM.
std::string ParametersDateText(std::uint16_t year, std::uint16_t month, std::uint16_t day);
std::string ParametersTimeText(std::uint16_t hour, std::uint16_t minute, std::uint16_t second);

// What one line of "ExportParameters.txt" holds, already chosen for the document's kind.
struct ExportParametersFields {
    std::int32_t inspectionId = 0;
    std::string date; // MM/DD/YYYY as stored; written as DD-MON-YYYY
    std::string time;
    std::string folder;
    std::int32_t traversalMode = 2; // 1 "Simple", anything else "Recursive"
    std::int32_t folders = 0;
    std::int32_t files = 0;
    std::string allFilesText; // "1" or "0"
    std::vector<std::string> extensionsLastFirst;
};

// The line with its line end. Every field goes through ParameterFieldText.
std::string FormatExportParametersLine(const ExportParametersFields& fields, std::string_view separator);
