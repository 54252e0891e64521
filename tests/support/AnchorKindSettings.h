// The kinds' settings an inspection takes from the Anchor, over a test's own Anchor (the defaults
// without one). Header-only: only tests that link the settings library include it.
#pragma once

#include "settings/Anchor.h"
#include "settings/ModelSettingsOf.h"

namespace testsupport {

inline KindSettings AnchorKindSettings()
{
    return TheAnchor ? KindSettingsOf(TheAnchor->Inspection, TheAnchor->Folders, TheAnchor->VerboseCom)
                     : KindSettings{};
}

} // namespace testsupport
