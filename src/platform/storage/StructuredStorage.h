// The structured-storage calls the program makes on compound documents: open a compound file,
// reach its property sets by format id, read, write and list their properties.
//
// Objects are owned by the caller; each keeps the file it came from alive, so they may be
// released in any order. The storage works in direct mode unless opened with STGM_TRANSACTED: a
// WriteMultiple, or the Create of a set, lands in the file before the call returns, and a failed
// one leaves the file as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/storage/Guid.h"
#include "platform/storage/properties/PropSpec.h"
#include "platform/storage/properties/PropVariant.h"
#include "platform/storage/StorageModes.h"
#include "platform/storage/StorageStatus.h"

namespace platform::storage {

class IEnumSTATPROPSTG {
public:
    virtual ~IEnumSTATPROPSTG() = default;
    // Fills as many entries of `out` as remain; S_OK when it filled them all, else S_FALSE.
    virtual StatusCode Next(std::span<STATPROPSTG> out, std::uint32_t& fetched) = 0;
    virtual StatusCode Reset() = 0;
};

class IPropertyStorage {
public:
    virtual ~IPropertyStorage() = default;
    // Each value comes back with the type stored in the file; an absent property as VT_EMPTY.
    // S_OK when at least one was found, S_FALSE when none was.
    virtual StatusCode ReadMultiple(std::span<const PROPSPEC> specs, std::span<PROPVARIANT> values) = 0;
    // A property named by a name that the set's dictionary lacks gets the first free id from
    // propidNameFirst on. All or nothing: one value that cannot be stored writes none.
    virtual StatusCode WriteMultiple(std::span<const PROPSPEC> specs, std::span<const PROPVARIANT> values,
                                     PROPID propidNameFirst) = 0;
    // The properties of the set, without its dictionary, code page and other special ids.
    virtual StatusCode Enum(std::unique_ptr<IEnumSTATPROPSTG>& enumerator) = 0;
};

class IPropertySetStorage {
public:
    virtual ~IPropertySetStorage() = default;
    // STG_E_FILENOTFOUND when the document has no such set.
    virtual StatusCode Open(const FMTID& fmtid, std::uint32_t mode, std::unique_ptr<IPropertyStorage>& storage) = 0;
    // A new, empty set; with STGM_CREATE it replaces one of that id, without it an existing one
    // gives STG_E_FILEALREADYEXISTS. The class id is not kept.
    virtual StatusCode Create(const FMTID& fmtid, const CLSID* clsid, std::uint32_t flags, std::uint32_t mode,
                              std::unique_ptr<IPropertyStorage>& storage) = 0;
};

class IStorage {
public:
    virtual ~IStorage() = default;
    // Only IID_IPropertySetStorage is answered; any other id gives E_NOINTERFACE.
    virtual StatusCode QueryInterface(const IID& iid, std::unique_ptr<IPropertySetStorage>& propertySets) = 0;
    // Opened with STGM_TRANSACTED, the writes of every set land only here, in one replacement of
    // the file: all of them, or (after a failed write, or when this fails) none. S_OK in direct mode.
    virtual StatusCode Commit() = 0;
};

// Opens the compound file at the path (UTF-8). A file that is not a compound file gives
// STG_E_FILEALREADYEXISTS, a damaged one STG_E_INVALIDHEADER or STG_E_DOCFILECORRUPT; with
// STGM_SHARE_EXCLUSIVE a file another holder keeps open that way gives STG_E_SHAREVIOLATION.
StatusCode StgOpenStorage(std::string_view path, std::uint32_t mode, std::unique_ptr<IStorage>& storage);

// The same over bytes in memory, for the fuzz target and tests; writes change only the copy.
StatusCode StgOpenStorageOnBytes(std::vector<std::uint8_t> bytes, std::uint32_t mode,
                                 std::unique_ptr<IStorage>& storage);

} // namespace platform::storage
