// Fixtures, temporary folders and the outside tools (exiftool, olefile) that judge our files.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/StructuredStorage.h"

namespace storage_test {

std::string FixturePath(const std::string& name);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string CopyOf(const std::string& fixture) const;
    std::vector<std::string> Names() const;

private:
    std::string path_;
};

// The tool's standard output; the test fails when it does not run.
std::string Run(const std::string& command);
std::string Quoted(const std::string& path);

// exiftool's FlashPix tags: tag name -> printed value (TZ is UTC).
std::map<std::string, std::string> ExiftoolTags(const std::string& path);
// olefile's view: "stream/<name>" -> md5, "summary/<pid>", "docsummary/<pid>" -> value.
std::map<std::string, std::string> OlefileReport(const std::string& path);
// The same keys as read through our layer, with values printed as olefile prints them, and
// "user/<name>" -> value printed as exiftool prints it.
std::map<std::string, std::string> OurReport(const std::string& path);

// The text exiftool and olefile print for a value, or none for types they do not print.
std::string AsOlefileText(const platform::storage::PROPVARIANT& value);
std::string AsExiftoolText(const platform::storage::PROPVARIANT& value);

struct OpenedSets {
    std::unique_ptr<platform::storage::IStorage> storage;
    std::unique_ptr<platform::storage::IPropertySetStorage> sets;
};
OpenedSets OpenSets(const std::string& path, std::uint32_t mode);

// Opens the set for writing, creating it when that fails, as the impose does.
std::unique_ptr<platform::storage::IPropertyStorage> OpenForWriting(platform::storage::IPropertySetStorage& sets,
                                                                    const platform::storage::FMTID& fmtid);

platform::storage::StatusCode WriteOne(platform::storage::IPropertyStorage& set,
                                       const platform::storage::PROPSPEC& spec,
                                       const platform::storage::PROPVARIANT& value);
platform::storage::PROPVARIANT ReadOne(platform::storage::IPropertyStorage& set,
                                       const platform::storage::PROPSPEC& spec);

} // namespace storage_test
