// Opening a compound document's storage and the reports of failed storage calls, which appear
// only when the VerboseCom flag is set.
#pragma once

#include <memory>
#include <string_view>

#include "platform/storage/StructuredStorage.h"

// The storage opened for exclusive use in the mode; none when it does not open.
std::unique_ptr<platform::storage::IStorage> OpenCompoundStorage(std::string_view path, std::uint32_t mode);
void ReportPropertySetFailure(std::string_view path, platform::storage::StatusCode code);
void ReportPropertySetStorageFailure(platform::storage::StatusCode code);
