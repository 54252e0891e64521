// The filters applied while a folder is walked: names, sizes and dates, and the state the filter
// dialogs keep between their uses.
#pragma once

#include "settings/NameFilterList.h"

#include <cstdint>
#include <optional>
#include <string>

// A NameFilterMode.
enum NameFilterMode : int32_t { NameFilterNone = 0, NameFilterInclude = 1, NameFilterExclude = 2 };

// A DateFilterType.
enum DateFilterType : int32_t {
    DateFilterBefore = 0,
    DateFilterAfter = 1,
    DateFilterBetween = 2,
    DateFilterDays = 3,
    DateFilterNone = 4,
};

struct PreFilterSettings {
    PreFilterSettings();

    int32_t FileNameFilterMode;
    int32_t FolderNameFilterMode;
    NameFilterList FileNameFilters;
    NameFilterList FolderNameFilters;
    bool MinSizeFilterOn;
    int32_t MinSizeKb;
    bool MaxSizeFilterOn;
    int32_t MaxSizeKb;
    bool CreationDateFilterOn;
    int32_t CreationDateFilterType;
    std::optional<std::string> CreationDateFrom;
    std::optional<std::string> CreationDateTo;
    bool ModifyDateFilterOn;
    int32_t ModifyDateFilterType;
    std::optional<std::string> ModifyDateFrom;
    std::optional<std::string> ModifyDateTo;
    bool PreInspectionMode = false;
    // Header values of the last filter file loaded.
    int32_t FilterMirrorCombinationOr = 1;
    int32_t FilterMirrorLevel0Any = 1;
    int32_t FilterMirrorLevel1Any = 1;
    bool FilterMirrorSecondLevel = false;
    // The texts that the date, time and size pickers read and write back.
    std::optional<std::string> PickerDate;
    std::optional<std::string> PickerTime;
    std::optional<std::string> PickerSize;
};
