// The extensions the extension filter dialog offers: a built-in list, then the extension keys of
// the desktop's file-type registry.
#pragma once

#include "settings/SettingsRecords.h"

#include <array>
#include <string_view>
#include <vector>

extern const std::array<std::string_view, 105> BuiltInExtensions;

// Appends the built-in extensions (kind 1), then every registry key that begins with '.', taken
// from the last to the first, that the list does not hold yet in any case (kind 2). Keys longer
// than an extension record holds are skipped.
void FillKnownExtensions(std::vector<KnownExtension>& list, const std::vector<std::string>& registryKeys);

// Whether the list holds the extension, compared without regard to case.
bool HoldsExtension(const std::vector<KnownExtension>& list, std::string_view extension);
