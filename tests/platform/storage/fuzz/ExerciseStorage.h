// What the fuzz target does with each input, and the regression test with each kept input:
// open the bytes as a compound file, read every property of the three sets, then write a title
// and a named property. Any outcome but a status code (a crash, a hang, a leak) is a fault.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/storage/StructuredStorage.h"

namespace storage_fuzz {

using namespace platform::storage;

inline void ReadSet(IPropertySetStorage& sets, const FMTID& fmtid)
{
    std::unique_ptr<IPropertyStorage> set;
    if (Failed(sets.Open(fmtid, STGM_SHARE_EXCLUSIVE, set))) {
        return;
    }
    std::array<PROPSPEC, 24> specs;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        specs[i] = PROPSPEC::ById(static_cast<PROPID>(i));
    }
    std::array<PROPVARIANT, 24> values;
    set->ReadMultiple(specs, values);
    std::unique_ptr<IEnumSTATPROPSTG> entries;
    if (Failed(set->Enum(entries))) {
        return;
    }
    std::array<STATPROPSTG, 1> entry;
    std::uint32_t fetched = 0;
    while (entries->Next(entry, fetched) == S_OK) {
        const PROPSPEC spec =
            entry[0].lpwstrName ? PROPSPEC::ByName(*entry[0].lpwstrName) : PROPSPEC::ById(entry[0].propid);
        set->ReadMultiple(std::span(&spec, 1), std::span(values).first(1));
    }
}

inline void WriteSet(IPropertySetStorage& sets, const FMTID& fmtid, const PROPSPEC& spec, const PROPVARIANT& value)
{
    std::unique_ptr<IPropertyStorage> set;
    if (Failed(sets.Open(fmtid, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, set))
        && Failed(sets.Create(fmtid, nullptr, 0, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, set))) {
        return;
    }
    set->WriteMultiple(std::span(&spec, 1), std::span(&value, 1), PID_FIRST_USABLE);
    ReadSet(sets, fmtid);
}

inline void ExerciseStorage(std::span<const std::uint8_t> bytes)
{
    for (std::uint32_t mode : {STGM_READ | STGM_SHARE_EXCLUSIVE, STGM_READWRITE | STGM_SHARE_EXCLUSIVE}) {
        std::unique_ptr<IStorage> storage;
        if (Failed(StgOpenStorageOnBytes({bytes.begin(), bytes.end()}, mode, storage))) {
            return;
        }
        std::unique_ptr<IPropertySetStorage> sets;
        storage->QueryInterface(IID_IPropertySetStorage, sets);
        if (mode == STGM_READWRITE + STGM_SHARE_EXCLUSIVE) {
            WriteSet(*sets, FMTID_SummaryInformation, PROPSPEC::ById(2), PROPVARIANT::LPSTR(std::string(300, 't')));
            WriteSet(*sets, FMTID_UserDefinedProperties, PROPSPEC::ByName(u"Fuzzed"), PROPVARIANT::I4(7));
        }
        ReadSet(*sets, FMTID_SummaryInformation);
        ReadSet(*sets, FMTID_DocSummaryInformation);
        ReadSet(*sets, FMTID_UserDefinedProperties);
    }
}

} // namespace storage_fuzz
