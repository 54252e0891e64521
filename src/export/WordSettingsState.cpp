/*
 * Holds the one Word settings record, built on the first call; callers get a reference, so a
 * change stays for later calls.
 */
#include "export/WordSettingsState.h"

WordSettingsState& TheWordSettingsState()
{
    static WordSettingsState state;
    return state;
}
