// The import context the File > Import command takes from the Anchor, over a test's own Anchor.
// Header-only: only tests that link the operations library include it.
#pragma once

#include "operations/import/ImportedResult.h"
#include "settings/Anchor.h"
#include "settings/ModelSettingsOf.h"

namespace testsupport {

inline ImportContext ImportContextOf(Anchor& anchor)
{
    return ImportContext{{anchor.PendingResult, anchor.InspectionKind},
                         anchor.Folders.HomeFolder,
                         anchor.Folders.WorkFolder,
                         anchor.OwnerWindow,
                         anchor.VerboseCom,
                         ResultSettingsOf(anchor)};
}

} // namespace testsupport
