/*
 * Reads, writes and lists the properties of one set held in a stream of a compound file. The three
 * calls get the set from Current, which keeps the parsed stream and parses it again once the
 * file's generation has moved on. A write changes a copy of that stream, serializes the whole of
 * it and commits the file. A single value that fails to decode is passed over, while other
 * failures leave the lambda for Guarded to deal with.
 */
#include <algorithm>

#include "platform/storage/properties/CompoundPropertySetStorage.h"
#include "platform/storage/properties/CompoundPropertyStorage.h"
#include "platform/storage/properties/PropertyEnumerator.h"
#include "platform/storage/StorageFailure.h"

namespace platform::storage {

// The generation is asked of file_, not of the parameter, which has been moved from by then; file_
// is declared before generation_ and so is set first. A stream passed in is taken to belong to
// this generation.
CompoundPropertyStorage::CompoundPropertyStorage(std::shared_ptr<CompoundFile> file, FMTID fmtid, bool writable,
                                                 std::shared_ptr<const PropertySetStream> read)
    : file_(std::move(file)), fmtid_(fmtid), writable_(writable), stream_(std::move(read)),
      generation_(file_->Generation())
{}

const PropertySection& CompoundPropertyStorage::Current()
{
    if (!stream_ || generation_ != file_->Generation()) {
        // Dropped before reading, so that a read that throws leaves no stale stream behind and the
        // next call tries again. References handed out earlier end here.
        stream_.reset();
        stream_ = ReadSharedPropertySetStream(*file_, *StreamNameOf(fmtid_));
        generation_ = file_->Generation();
    }
    const PropertySection* section = stream_ ? stream_->Find(fmtid_) : nullptr;
    if (!section) {
        Fail(STG_E_REVERTED);
    }
    return *section;
}

// A value that cannot be decoded is left out like an absent one, so the others still read.
StatusCode CompoundPropertyStorage::ReadMultiple(std::span<const PROPSPEC> specs, std::span<PROPVARIANT> values)
{
    if (specs.size() != values.size()) {
        return STG_E_INVALIDPARAMETER;
    }
    return Guarded([&] {
        const PropertySection& section = Current();
        bool found = false;
        for (std::size_t i = 0; i < specs.size(); ++i) {
            values[i] = PROPVARIANT();
            // An unknown name gives no id and leaves the value at VT_EMPTY, just as an absent id
            // does.
            const auto id = specs[i].name ? section.FindName(*specs[i].name) : specs[i].propid;
            if (!id) {
                continue;
            }
            try {
                if (auto value = section.Read(*id)) {
                    values[i] = std::move(*value);
                    found = true;
                }
            } catch (const StorageFailure&) {
            }
        }
        return found ? S_OK : S_FALSE;
    });
}

StatusCode CompoundPropertyStorage::WriteOne(PropertySection& section, const PROPSPEC& spec, const PROPVARIANT& value,
                                             PROPID propidNameFirst)
{
    if (!spec.name) {
        return section.Write(spec.propid, value);
    }
    if (auto id = section.FindName(*spec.name)) {
        return section.Write(*id, value);
    }
    // The search starts at the caller's first id: with 2 and 3 taken and a start of 2, the new
    // name gets 4.
    const PROPID id = section.FreeId(propidNameFirst);
    if (id >= PID_FIRST_RESERVED) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    // The name goes in before the value. If the value is then refused, the name goes too, because
    // WriteMultiple drops its copy on failure.
    if (StatusCode named = section.AddName(id, *spec.name); Failed(named)) {
        return named;
    }
    return section.Write(id, value);
}

StatusCode CompoundPropertyStorage::WriteMultiple(std::span<const PROPSPEC> specs, std::span<const PROPVARIANT> values,
                                                  PROPID propidNameFirst)
{
    if (!writable_) {
        return STG_E_ACCESSDENIED;
    }
    if (specs.size() != values.size() || propidNameFirst < PID_FIRST_USABLE || propidNameFirst >= PID_FIRST_RESERVED) {
        return STG_E_INVALIDPARAMETER;
    }
    return Guarded([&] {
        // Called for its effect: it brings stream_ up to date and throws if the set is gone, so
        // the Find on the copy below has a section to return.
        Current();
        // Changes go to a copy, so that a value refused halfway leaves the set as it was.
        PropertySetStream changed = *stream_;
        PropertySection& section = *changed.Find(fmtid_);
        for (std::size_t i = 0; i < specs.size(); ++i) {
            if (StatusCode result = WriteOne(section, specs[i], values[i], propidNameFirst); Failed(result)) {
                return result;
            }
        }
        file_->WriteStream(*StreamNameOf(fmtid_), changed.Serialize());
        return file_->Commit();
    });
}

StatusCode CompoundPropertyStorage::Enum(std::unique_ptr<IEnumSTATPROPSTG>& enumerator)
{
    enumerator.reset();
    return Guarded([&] {
        const PropertySection& section = Current();
        std::vector<STATPROPSTG> entries;
        for (PROPID id : section.Ids()) {
            if (id == PID_DICTIONARY || id == PID_CODEPAGE || id >= PID_FIRST_RESERVED) {
                continue;
            }
            try {
                // Read gives nothing only for the dictionary or an absent id, and neither gets
                // this far, so there is a value to dereference.
                entries.push_back({section.NameOf(id), id, section.Read(id)->vt()});
            } catch (const StorageFailure&) {
            }
        }
        enumerator = std::make_unique<PropertyEnumerator>(std::move(entries));
        return S_OK;
    });
}

} // namespace platform::storage
