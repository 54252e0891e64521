// Every row of every record's table, seen alike: what the parser looks a tag up in, the writer
// walks in the file's order, the resets and the facade go through.
#pragma once

#include "settings/setup/SetupRow.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct SetupEntry {
    std::string_view Tag;
    int32_t Position = 0;
    // Whether every setup file the program writes holds the entry: one that lacks it lost it.
    bool AlwaysWritten = false;
    std::string_view FacadeName;
    const void* Row = nullptr;
    void (*Read)(const void* row, Parser& parser, std::string_view value) = nullptr;
    void (*Write)(const void* row, const Anchor& anchor, std::string& text) = nullptr;
    void (*Reset)(const void* row, Anchor& anchor, ResetGroup group) = nullptr;
    std::optional<int32_t> (*Number)(const void* row, const Anchor& anchor) = nullptr;
    void (*SetNumber)(const void* row, Anchor& anchor, int32_t value) = nullptr;
};

// In the order the writer writes them; the rows read alone come last.
std::span<const SetupEntry> SetupSchema();
const SetupEntry* FindSetupEntry(std::string_view tag);

// The plain setup text of every setting, its terminating NUL included.
std::string WriteSetupText(const Anchor& anchor);
// The rows of the group (and, before a settings file, the filters' too) back to their values.
void ResetSettings(Anchor& anchor, ResetGroup group);
// A flag or number by the facade's name; none for a name no row has.
std::optional<int32_t> FacadeSetting(const Anchor& anchor, std::string_view name);
bool SetFacadeSetting(Anchor& anchor, std::string_view name, int32_t value);
