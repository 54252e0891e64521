/*
 * Opens a document's compound storage and puts a failed storage call before the user as message
 * boxes. Both reporters ask the current report settings first and stay silent unless verbose COM
 * reporting is on.
 */
#include "model/access/CompoundStorageAccess.h"

#include <cstdio>
#include <string>

#include "shared/automation/ComReportSettings.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"

namespace st = platform::storage;

namespace {

constexpr std::string_view Caption = "Interface Problem on Compound Document";

bool Verbose()
{
    return CurrentComReportSettings().VerboseCom;
}

} // namespace

void ReportPropertySetFailure(std::string_view path, st::StatusCode code)
{
    // An already-exists code is skipped even when reports are on.
    if (!Verbose() || code == st::STG_E_FILEALREADYEXISTS)
        return;
    MemoBox(Caption, "Warning: StgOpenStorage() failed.\nFile: " + std::string(path) + "\nMessage:");
    ShowStorageError(static_cast<std::uint32_t>(code));
}

void ReportPropertySetStorageFailure(st::StatusCode code)
{
    if (!Verbose())
        return;
    char text[64];
    // The cast to 32 bits keeps a code with its top bit set at eight hex digits where long has 64
    // bits; the text then takes 50 characters and fits.
    std::snprintf(text, sizeof text, "QI for IPropertySetStorage failed w/error %08lx",
                  static_cast<unsigned long>(static_cast<std::uint32_t>(code)));
    MemoBox(Caption, text);
}

std::unique_ptr<st::IStorage> OpenCompoundStorage(std::string_view path, std::uint32_t mode)
{
    std::unique_ptr<st::IStorage> storage;
    const st::StatusCode code = st::StgOpenStorage(path, mode | st::STGM_SHARE_EXCLUSIVE, storage);
    if (st::Failed(code))
        ReportPropertySetFailure(path, code);
    return storage;
}
