// The attribute object of one tree node: the values of one file, folder, mail or imported item.
// FATFile itself is kind 1 and holds the four internal attributes every object has (ids 196-199);
// the other kinds derive from it and add their own value storage.
#pragma once

#include <array>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/attributes/AttributeTemplate.h"
#include "model/attributes/PropertyIds.h"
#include "model/kinds/ImposeChoices.h"
#include "model/kinds/KeptFingerprint.h"
#include "model/kinds/KindSettings.h"
#include "model/values/PropertyValue.h"
#include "model/values/SharedText.h"
#include "model/values/ValueSlot.h"
#include "platform/fs/FileFingerprint.h"
#include "shared/base/OwnedPtr.h"
#include "shared/base/RefCounted.h"

class ExportMaster;
class ImposeFileAccess;

// How one file's impose ended: written whole, written with a warning, or not (or not wholly)
// written. Only Written and Warned clear the file's mark.
enum class ImposeOutcome { Written, Warned, Failed };

// The shared holder handed out for ids an object has no slot for. It is emptied each time it is
// handed out, so a careless store into it can never leak into another object; each thread has
// its own, so objects may be read from several at once.
ValueSlot& EmptySlot();

class FATFile : public RefCounted {
public:
    // The size words are the size the plain-file part stores as FILE_SIZE: the object itself
    // keeps none of it.
    FATFile(AttributeTemplate* catalogue, const KindSettings& settings, uint32_t sizeLow, uint32_t sizeHigh);
    ~FATFile() override;
    FATFile& operator=(const FATFile&) = delete;

    // One per node: their memory comes from the value pool, as the values' does.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    // The eleven operations every kind answers.
    virtual OwnedPtr<FATFile> Clone() const;
    // Writes the editable values back onto the file; the base class has none to write.
    virtual bool Impose(const ImposeChoices& choices);
    virtual std::string_view GetClassName() const;
    virtual int32_t GetKind() const;
    virtual bool CanHold(int32_t id) const;
    virtual bool Has(int32_t id) const;
    virtual void ReleaseExtraSlots();
    virtual uint32_t GetStorageSize() const;
    virtual ValueSlot& GetSlot(int32_t id);
    virtual bool Allocate(int32_t id);

    // Reading never makes storage, so an object may be read from several threads at once.
    const ValueSlot& GetSlot(int32_t id) const { return FindSlot(id); }
    // The value of an id when the object has a slot for it and the slot holds one.
    const PropertyValue* GetValue(int32_t id) const;
    // The text of a Text value; empty when there is none.
    std::string_view GetTextValue(int32_t id) const;

    // Stores a value from its raw form, widening the definition; with allocate set a missing slot
    // is created first where the class can hold the id. False when nothing was stored.
    bool SetAttribute(int32_t id, const void* raw, bool allocate);
    // Sets the value already in the slot and widens the definition; the value's text length.
    static uint32_t SetSlotValue(ValueSlot& slot, AttributeDefinition& definition, const void* raw);
    static bool HoldsWholeNumber(const ValueSlot& slot, uint32_t type);
    // The whole number (Int, Long, ULong or Int64) the id holds; 0 without one.
    int64_t GetWholeNumber(int32_t id) const;
    // Stores a count or size as wide as the id's definition, into the value already held where it
    // can: the statistics rewrite every container's numbers once for each node below it. False
    // when nothing was stored.
    bool StoreWholeNumber(int32_t id, int64_t number);
    // Adds to the number the id holds (none counts as 0) with one look-up of slot and definition.
    bool AddToWholeNumber(int32_t id, int64_t amount);
    // Stores a text as the constructors do (up to its first null character, definition widened);
    // when the value of `sameAs` holds the same text or ends with it, the new value shares those
    // characters. A Text value that holds the text already is kept, and one that holds another
    // takes the new characters in place.
    bool StoreTextLike(int32_t id, std::string_view text, int32_t sameAs);
    // The same for a text that may begin with `start`'s characters (an entry's path with its
    // folder's, a tag with its parent's): a Text value then holds those by reference and copies
    // only the rest.
    bool StoreTextAfter(int32_t id, std::string_view text, const SharedText& start);
    // Converts the text for the id's type and stores it; false when the text does not convert or
    // the object cannot hold the id (nothing is stored then).
    bool SetPropertyFromText(int32_t id, std::string_view text);

    // Writes the edited values back onto the file named by FILE_LOCATION, handling read-only and
    // the modification time around the kind's own Impose. A file that changed or vanished since
    // its fingerprint was taken is not written. Problems go to the log, never thrown.
    ImposeOutcome ImposeToFile(const ImposeChoices& choices);
    ImposeOutcome ImposeToFile(const ImposeChoices& choices, ImposeFileAccess& access);

    // The fingerprint: the state of the file when it was read, apart from the values, which edits
    // never touch; whether one was taken.
    bool HasFingerprint() const { return fingerprint_.IsKept(); }
    // Whether `now` is the fingerprint of the same file in the state it was read in; false without one.
    bool FingerprintMatches(const platform::fs::FileFingerprint& now) const { return fingerprint_.Matches(now); }
    // Which file the fingerprint was taken of; none without one.
    std::optional<FileIdentity> GetFileIdentity() const { return fingerprint_.Identity(); }
    // Takes the fingerprint of the file named by `path`; none when it cannot be read.
    void TakeFingerprint(std::string_view path);
    // None is kept for one outside the bounds the system gives (see KeptFingerprint).
    void SetFingerprint(const platform::fs::FileFingerprint& fingerprint) { fingerprint_.Keep(fingerprint); }
    // Appends "FILE: <name>" and "MESSAGE: <message>" to the exception log.
    void LogImposeError(std::string_view message) const;

    // Export cells (ExportCells.cpp). A cleaner makes a Text value fit its cell; it answers true
    // when the cell's text is to stand between the inner prefix and suffix.
    using CellCleaner = bool (*)(int32_t id, std::string& text);
    // One cell: the separator unless the record starts here, then the quoted text of the value or
    // the missing-value text of the id's type (Text: `missingText`, others: `missingOther`).
    void WriteFieldText(int32_t id, std::FILE* file, CellCleaner cleaner, std::string_view separator,
                        std::string_view missingText, std::string_view missingOther, std::string_view openQuote,
                        std::string_view closeQuote, std::string_view innerPrefix, std::string_view innerSuffix);
    void WriteQuotedField(int32_t id, std::FILE* file);
    void WriteQuotedFieldOneLine(int32_t id, std::FILE* file);
    void WriteMailBodyField(int32_t id, std::FILE* file);
    void WriteLabeledField(int32_t id, std::FILE* file);
    // One line of the export data file: INSPECTION_ID, INDEX_TAG, then every field the export-field
    // master has chosen (in id order, without 196, 197, 199), then the line end; without a master
    // only the two leading fields.
    void WriteExportRecord(std::FILE* file, ExportMaster* chosenFields);
    // The value's text length + 1; 0 without a value.
    uint32_t GetValueTextLength(int32_t id) const;
    // 1 + the number of points in INDEX_TAG (its first 99 characters); 1 without a tag.
    int32_t GetTreeDepth() const;

    AttributeTemplate* GetTemplate() const { return catalogue_.Get(); }
    AttributeDefinition* FindDefinition(int32_t id) const;
    // Whether the user chose the id to be written back onto the file.
    bool IsChosenForImpose(int32_t id) const;
    bool IsAtRecordStart() const { return atRecordStart_; }
    void SetAtRecordStart(bool atStart) { atRecordStart_ = atStart; }

protected:
    // The reading side of GetSlot; kinds that make their slots when first reached give an empty
    // slot for one not made yet, instead of making it.
    virtual const ValueSlot& FindSlot(int32_t id) const { return const_cast<FATFile*>(this)->GetSlot(id); }
    // Lets a kind keep a stored 0 of a whole-number type without a value of its own (every file
    // has counts of 0); it then reads as that 0 until it is changed. False when the kind stores it.
    virtual bool KeepZero(int32_t id, uint32_t type);
    // The base part of a clone: deep copies of its values, the same template and record byte.
    FATFile(const FATFile& source);
    // As the public constructor, for kinds whose reading side gives KeptNo() for DO_IMPOSE while
    // it holds no value (see ImposeKeptAsNo) and reads the base slots without GetSlot (BaseSlot):
    // every walked entry starts unselected, and its INSPECTION_ID slot is lent the one value of
    // the walk's id; a value each would cost it 32 bytes.
    struct KeepImposeAsNo {};
    FATFile(AttributeTemplate* catalogue, const KindSettings& settings, uint32_t sizeLow, uint32_t sizeHigh,
            KeepImposeAsNo);
    // Whether DO_IMPOSE reads as the shared "no" until GetSlot first hands its slot out.
    bool ImposeKeptAsNo() const { return imposeKeptAsNo_; }
    static const ValueSlot& KeptNo();
    // The slot of a base id as it is, lent or not; GetSlot makes it the object's own.
    const ValueSlot& BaseSlot(int32_t id) const;

    static bool IsBaseId(int32_t id) { return id >= DO_IMPOSE && id <= INSPECTION_ID; }
    static void CopyValues(std::span<const ValueSlot> source, std::span<ValueSlot> target);
    static uint32_t SizeOfValues(std::span<const ValueSlot> slots);
    uint32_t SizeOfBaseValues() const { return SizeOfValues(baseSlots_); }
    // The constructors' store: no allocation, definition widened.
    bool StoreValue(int32_t id, const void* raw) { return SetAttribute(id, raw, false); }
    // The same for a text; a Text value takes the one copy made of it.
    bool StoreText(int32_t id, std::string_view text);

    // A byte of the kind's own, copied with the object: with the two flags below it fills the
    // room the reference count leaves.
    std::uint8_t kindBits_ = 0;

private:
    bool StoreTextFrom(int32_t id, std::string_view text, int32_t sameAs, const SharedText* start);
    // `start` itself when it is the text, a text joined onto it when the text begins with it; else
    // the characters of the value of `sameAs` when they are or end with the text; else a new block.
    SharedText TextLike(std::string_view text, int32_t sameAs, const SharedText* start) const;
    // Gives a Text value in the slot the text (see StoreTextLike); false without one.
    bool KeepTextIn(ValueSlot& slot, std::string_view text, int32_t sameAs, const SharedText* start);
    static int64_t WholeNumberOf(const PropertyValue* value);
    bool StoreWholeNumberIn(ValueSlot& slot, AttributeDefinition& definition, int32_t id, int64_t number);

    // The flags first: they fill the room the reference count leaves.
    bool atRecordStart_ = true;
    bool imposeKeptAsNo_ = false;
    CountedRef<AttributeTemplate> catalogue_;
    std::array<ValueSlot, 4> baseSlots_;
    KeptFingerprint fingerprint_;
};

// -1, 0 or 1; an absent value sorts first.
int CompareFileAttributes(const FATFile& a, const FATFile& b, int32_t id);
