/*
 * Opens a compound file from a path or from bytes in memory and hands out access to its property
 * sets. Both open functions clear the result, check the mode, and only then make a byte source,
 * which OpenOn wraps in a CompoundFile owned by a CompoundStorage. The property set storage is
 * made from the same shared CompoundFile, whose transaction Commit ends.
 */
#include "platform/storage/compound/CompoundStorage.h"

#include "platform/storage/StorageFailure.h"
#include "platform/storage/properties/CompoundPropertySetStorage.h"

namespace platform::storage {
namespace {

constexpr std::uint32_t AccessBits = 0x3;
constexpr std::uint32_t ShareBits = 0x70;

// Access and share are numbers within their bits, not separate flags: access 3 is refused, and so
// is a share above STGM_SHARE_DENY_NONE (0x40), such as 0x50. A share of zero passes.
StatusCode CheckOpenMode(std::uint32_t mode)
{
    if (mode & STGM_DELETEONRELEASE) {
        return STG_E_INVALIDFUNCTION;
    }
    const std::uint32_t share = mode & ShareBits;
    if ((mode & AccessBits) == AccessBits || (mode & ~(AccessBits | ShareBits | STGM_TRANSACTED)) != 0
        || share > STGM_SHARE_DENY_NONE) {
        return STG_E_INVALIDFLAG;
    }
    return S_OK;
}

FileLock LockFor(std::uint32_t mode)
{
    switch (mode & ShareBits) {
    case STGM_SHARE_EXCLUSIVE:
    case STGM_SHARE_DENY_READ: return FileLock::Exclusive;
    // Readers that only deny writing can share the file with each other; a writer cannot, so it
    // locks the file exclusively.
    case STGM_SHARE_DENY_WRITE: return (mode & AccessBits) == STGM_READ ? FileLock::Shared : FileLock::Exclusive;
    default: return FileLock::None;
    }
}

StatusCode OpenOn(std::unique_ptr<ByteSource> source, std::uint32_t mode, std::unique_ptr<IStorage>& storage)
{
    const bool writable = (mode & AccessBits) != STGM_READ;
    auto file = std::make_shared<CompoundFile>(std::move(source), writable);
    if (mode & STGM_TRANSACTED) {
        file->BeginTransaction();
    }
    storage = std::make_unique<CompoundStorage>(std::move(file));
    return S_OK;
}

} // namespace

StatusCode CompoundStorage::QueryInterface(const IID& iid, std::unique_ptr<IPropertySetStorage>& propertySets)
{
    propertySets.reset();
    if (iid != IID_IPropertySetStorage) {
        return E_NOINTERFACE;
    }
    return Guarded([&] {
        propertySets = std::make_unique<CompoundPropertySetStorage>(file_);
        return S_OK;
    });
}

StatusCode StgOpenStorage(std::string_view path, std::uint32_t mode, std::unique_ptr<IStorage>& storage)
{
    storage.reset();
    if (StatusCode check = CheckOpenMode(mode); Failed(check)) {
        return check;
    }
    const bool writable = (mode & AccessBits) != STGM_READ;
    return Guarded([&] { return OpenOn(OpenFileSource(std::string(path), writable, LockFor(mode)), mode, storage); });
}

StatusCode StgOpenStorageOnBytes(std::vector<std::uint8_t> bytes, std::uint32_t mode,
                                 std::unique_ptr<IStorage>& storage)
{
    storage.reset();
    if (StatusCode check = CheckOpenMode(mode); Failed(check)) {
        return check;
    }
    return Guarded([&] { return OpenOn(MemorySource(std::move(bytes)), mode, storage); });
}

} // namespace platform::storage
