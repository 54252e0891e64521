/*
 * Keeps the base values of a node's attribute object in four slots and gives the derived kinds
 * their shared routes for reading and storing. A store checks that the object has the id, finds
 * its definition in the catalogue, changes the held value or puts a new one in the slot, and
 * widens the definition to the text length. Derived kinds steer this through the virtual slot
 * methods, so the same code serves their own storage. Two values are shared between objects, the
 * walk's inspection id and the "no" of DO_IMPOSE; the writable GetSlot replaces either with a
 * private copy before handing the slot out.
 */
#include "model/kinds/FATFile.h"

#include "model/kinds/FileKind.h"
#include "model/values/PropertyType.h"
#include "model/values/TextPropertyValue.h"
#include "model/values/ValuePool.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

// The id must already have passed IsBaseId: a smaller one would wrap to a huge index. Ids 196 to
// 199 give 0 to 3.
std::size_t BaseIndex(int32_t id)
{
    return static_cast<std::size_t>(id - DO_IMPOSE);
}

// The one value of an inspection id that the objects of its walk read, of the type Int or Long;
// made when the id is first asked for and kept for the process's life (one per inspection run).
const PropertyValue& SharedInspectionId(uint32_t type, int32_t id)
{
    struct Last {
        uint32_t type = 0;
        int32_t id = 0;
        const PropertyValue* value = nullptr;
    };
    // Each thread remembers the one it asked for last: a walk asks once per entry.
    thread_local Last last;
    if (last.value != nullptr && last.type == type && last.id == id)
        return *last.value;
    static std::mutex lock;
    static std::map<std::pair<uint32_t, int32_t>, ValueSlot> made;
    // The lock covers both the look-up and the filling, so no thread gets a slot whose value is
    // still being made. The reference stays good after the lock is released, because map entries
    // keep their address and none is erased here.
    const std::lock_guard<std::mutex> hold(lock);
    ValueSlot& slot = made[{type, id}];
    if (!slot) {
        slot = PropertyValue::Create(type);
        slot->SetRawValue(&id);
    }
    last = {type, id, slot.Get()};
    return *slot;
}

} // namespace

void* FATFile::operator new(std::size_t size)
{
    return AllocateValueMemory(size);
}

// The destructor is virtual, so the size passed here is that of the actual kind, matching what
// operator new asked the pool for.
void FATFile::operator delete(void* memory, std::size_t size) noexcept
{
    FreeValueMemory(memory, size);
}

ValueSlot& EmptySlot()
{
    static thread_local ValueSlot slot;
    // Earlier references from the same thread name this same holder, so whatever was put in it is
    // gone after the next call.
    slot.Reset();
    return slot;
}

// Virtual calls made during this constructor reach FATFile's own Has and GetSlot, even when a
// derived kind is being built, so these stores go to the base slots. Without a definition in the
// catalogue the slot stays empty.
FATFile::FATFile(AttributeTemplate* catalogue, const KindSettings& settings, uint32_t, uint32_t) : catalogue_(catalogue)
{
    const uint8_t no = 0;
    const int32_t inspectionId = settings.InspectionId;
    StoreValue(DO_IMPOSE, &no);
    StoreValue(INSPECTION_ID, &inspectionId);
}

FATFile::FATFile(AttributeTemplate* catalogue, const KindSettings& settings, uint32_t, uint32_t, KeepImposeAsNo)
    : catalogue_(catalogue)
{
    const int32_t inspectionId = settings.InspectionId;
    // The shared value is filled from a 32-bit number, so it is lent only where the definition is
    // Int or Long; another type gets a value of its own through the usual store.
    if (AttributeDefinition* id = FindDefinition(INSPECTION_ID);
        id && (id->GetValueType() == PropertyType::Int || id->GetValueType() == PropertyType::Long)) {
        const PropertyValue& shared = SharedInspectionId(id->GetValueType(), inspectionId);
        // Lending bypasses SetAttribute, so the widening it would have done has to happen here.
        id->WidenMaxValueWidth(static_cast<uint32_t>(shared.GetTextLength()));
        baseSlots_[BaseIndex(INSPECTION_ID)] = ValueSlot::Lent(shared);
    } else {
        StoreValue(INSPECTION_ID, &inspectionId);
    }
    if (AttributeDefinition* impose = FindDefinition(DO_IMPOSE);
        impose && impose->GetValueType() == PropertyType::YesNo) {
        // Widened as storing the "no" would have done.
        impose->WidenMaxValueWidth(static_cast<uint32_t>(KeptNo()->GetTextLength()));
        imposeKeptAsNo_ = true;
    } else {
        const uint8_t no = 0;
        StoreValue(DO_IMPOSE, &no);
    }
}

// The slots get deep copies, so a lent value becomes the clone's own. The kept "no" has no value
// in its slot to copy; its flag must be copied along with the slots to preserve it.
FATFile::FATFile(const FATFile& source)
    : RefCounted(source), kindBits_(source.kindBits_), atRecordStart_(source.atRecordStart_),
      imposeKeptAsNo_(source.imposeKeptAsNo_), catalogue_(source.catalogue_), fingerprint_(source.fingerprint_)
{
    CopyValues(source.baseSlots_, baseSlots_);
}

FATFile::~FATFile() = default;

// Copies the FATFile part alone, so a kind with storage of its own has to override this or its
// clone would be a plain FATFile.
OwnedPtr<FATFile> FATFile::Clone() const
{
    return OwnedPtr<FATFile>(new FATFile(*this));
}

bool FATFile::Impose(const ImposeChoices&)
{
    return true;
}

void FATFile::TakeFingerprint(std::string_view path)
{
    platform::fs::FileFingerprint fingerprint;
    if (platform::fs::ReadFingerprint(path, fingerprint) == platform::fs::FileIoStatus::Ok)
        fingerprint_.Keep(fingerprint);
    else
        fingerprint_.Clear();
}

std::string_view FATFile::GetClassName() const
{
    return "FATFile";
}

int32_t FATFile::GetKind() const
{
    return FileKind::Plain;
}

bool FATFile::CanHold(int32_t id) const
{
    return IsBaseId(id);
}

// Tells that a slot exists, not that it holds a value; GetValue may still give null for such an
// id.
bool FATFile::Has(int32_t id) const
{
    return IsBaseId(id);
}

void FATFile::ReleaseExtraSlots() {}

uint32_t FATFile::GetStorageSize() const
{
    return sizeof(FATFile) + SizeOfBaseValues();
}

ValueSlot& FATFile::GetSlot(int32_t id)
{
    if (!IsBaseId(id))
        return EmptySlot();
    ValueSlot& slot = baseSlots_[BaseIndex(id)];
    // A kept "no" or a lent value becomes a value of the object's own before anyone may change it.
    if (id == DO_IMPOSE && imposeKeptAsNo_) {
        slot = PropertyValue::Copy(KeptNo().Get());
        // Cleared with the first hand-out; otherwise the next call would overwrite the caller's
        // change with "no" again.
        imposeKeptAsNo_ = false;
    } else if (slot.IsLent()) {
        slot = PropertyValue::Copy(slot.Get());
    }
    return slot;
}

const ValueSlot& FATFile::BaseSlot(int32_t id) const
{
    return baseSlots_[BaseIndex(id)];
}

const ValueSlot& FATFile::KeptNo()
{
    // Never changed: every object that keeps its DO_IMPOSE as "no" reads this one.
    static const ValueSlot no(PropertyValue::Create(PropertyType::YesNo));
    return no;
}

// The base slots exist from construction, so there is nothing to add, and SetAttribute fails for
// other ids even with allocate set.
bool FATFile::Allocate(int32_t)
{
    return false;
}

void FATFile::CopyValues(std::span<const ValueSlot> source, std::span<ValueSlot> target)
{
    for (std::size_t i = 0; i < source.size() && i < target.size(); ++i)
        target[i] = PropertyValue::Copy(source[i].Get());
}

uint32_t FATFile::SizeOfValues(std::span<const ValueSlot> slots)
{
    uint32_t size = 0;
    for (const auto& slot : slots)
        if (slot)
            size += static_cast<uint32_t>(slot->GetSize());
    return size;
}

// On a const object GetSlot is the overload that goes through FindSlot, so a kind overriding
// FindSlot can be read without its slots being made.
const PropertyValue* FATFile::GetValue(int32_t id) const
{
    return Has(id) ? GetSlot(id).Get() : nullptr;
}

std::string_view FATFile::GetTextValue(int32_t id) const
{
    // A text value holds its length; its characters end at the first null as the raw form does.
    const TextPropertyValue* text = AsTextValue(GetValue(id));
    return text ? text->Value().View() : std::string_view();
}

AttributeDefinition* FATFile::FindDefinition(int32_t id) const
{
    return catalogue_ ? catalogue_->FindDefinition(id) : nullptr;
}

bool FATFile::IsChosenForImpose(int32_t id) const
{
    const AttributeDefinition* definition = FindDefinition(id);
    return definition && definition->IsChosenForImpose();
}

uint32_t FATFile::SetSlotValue(ValueSlot& slot, AttributeDefinition& definition, const void* raw)
{
    if (!slot)
        return 0;
    slot->SetRawValue(raw);
    const auto length = static_cast<uint32_t>(slot->GetTextLength());
    definition.WidenMaxValueWidth(length);
    return length;
}

bool FATFile::SetAttribute(int32_t id, const void* raw, bool allocate)
{
    if (!Has(id) && (!allocate || !CanHold(id) || !Allocate(id)))
        return false;
    auto* definition = FindDefinition(id);
    if (!definition || !raw)
        return false;
    // The type is tested through FindSlot, but the write goes through GetSlot, which first swaps a
    // lent value for a private copy. Writing into the lent one would change the inspection id of
    // every object sharing it.
    if (HoldsWholeNumber(FindSlot(id), definition->GetValueType())) {
        // Counts and sizes are rewritten many times over; a number keeps its value object.
        SetSlotValue(GetSlot(id), *definition, raw);
        return true;
    }
    auto value = PropertyValue::Create(definition->GetValueType());
    if (!value)
        return false;
    value->SetRawValue(raw);
    definition->WidenMaxValueWidth(static_cast<uint32_t>(value->GetTextLength()));
    // The slot is replaced last, so a type for which no value can be created leaves the old value
    // in place.
    GetSlot(id) = std::move(value);
    return true;
}

// The type must equal the definition's, because the raw pointer that follows is read at that
// type's width.
bool FATFile::HoldsWholeNumber(const ValueSlot& slot, uint32_t type)
{
    if (!slot || slot->GetType() != type)
        return false;
    return type == PropertyType::Int || type == PropertyType::Long || type == PropertyType::ULong
        || type == PropertyType::Int64;
}

int64_t FATFile::WholeNumberOf(const PropertyValue* value)
{
    if (!value)
        return 0;
    switch (value->GetType()) {
    case PropertyType::Int:
    case PropertyType::Long: return *static_cast<const int32_t*>(value->GetRawValue());
    // Read as unsigned, so the bits of 4294967295 come back as that number and not as -1.
    case PropertyType::ULong: return *static_cast<const uint32_t*>(value->GetRawValue());
    case PropertyType::Int64: return *static_cast<const int64_t*>(value->GetRawValue());
    default: return 0;
    }
}

int64_t FATFile::GetWholeNumber(int32_t id) const
{
    return WholeNumberOf(GetValue(id));
}

bool FATFile::StoreWholeNumberIn(ValueSlot& slot, AttributeDefinition& definition, int32_t id, int64_t number)
{
    const uint32_t type = definition.GetValueType();
    // Any type but the 64-bit one takes the low 32 bits.
    const auto narrow = static_cast<int32_t>(number);
    // An Int given 4294967301 (2^32 + 5) therefore stores 5, while an Int64 keeps the whole
    // number.
    const void* raw = type == PropertyType::Int64 ? static_cast<const void*>(&number) : &narrow;
    if (HoldsWholeNumber(slot, type)) {
        SetSlotValue(slot, definition, raw);
        return true;
    }
    return SetAttribute(id, raw, false);
}

bool FATFile::StoreWholeNumber(int32_t id, int64_t number)
{
    if (!Has(id))
        return false;
    AttributeDefinition* definition = FindDefinition(id);
    if (!definition)
        return false;
    // Asked before GetSlot, which might make the very slot the kind wants to spare. A kind that
    // answers true must have FindSlot give a slot with a value, since its text length is read
    // next.
    if (number == 0 && KeepZero(id, definition->GetValueType())) {
        // Widened as storing the 0 would have done.
        definition->WidenMaxValueWidth(static_cast<uint32_t>(FindSlot(id)->GetTextLength()));
        return true;
    }
    return StoreWholeNumberIn(GetSlot(id), *definition, id, number);
}

bool FATFile::KeepZero(int32_t, uint32_t)
{
    return false;
}

bool FATFile::AddToWholeNumber(int32_t id, int64_t amount)
{
    if (!Has(id))
        return false;
    AttributeDefinition* definition = FindDefinition(id);
    if (!definition)
        return false;
    ValueSlot& slot = GetSlot(id);
    // The sum is formed in 64 bits and narrowed only on storing. A held 7 with an amount of -2
    // becomes 5; an empty slot with an amount of 3 becomes 3.
    return StoreWholeNumberIn(slot, *definition, id, WholeNumberOf(slot.Get()) + amount);
}

bool FATFile::StoreText(int32_t id, std::string_view text)
{
    return StoreTextLike(id, text, id);
}

bool FATFile::StoreTextAfter(int32_t id, std::string_view text, const SharedText& start)
{
    return StoreTextFrom(id, text, id, &start);
}

bool FATFile::StoreTextLike(int32_t id, std::string_view text, int32_t sameAs)
{
    return StoreTextFrom(id, text, sameAs, nullptr);
}

bool FATFile::StoreTextFrom(int32_t id, std::string_view text, int32_t sameAs, const SharedText* start)
{
    if (!Has(id))
        return false;
    auto* definition = FindDefinition(id);
    if (!definition)
        return false;
    // The raw form of a text ends at its first null character.
    const std::string_view raw = text.substr(0, text.find('\0'));
    ValueSlot& slot = GetSlot(id); // a slot never moves once made
    if (definition->GetValueType() == PropertyType::Text && KeepTextIn(slot, raw, sameAs, start)) {
        // The width counts one more than the characters: "abc" asks for 4.
        definition->WidenMaxValueWidth(static_cast<uint32_t>(raw.size() + 1));
        return true;
    }
    auto value = PropertyValue::Create(definition->GetValueType());
    if (!value)
        return false;
    if (value->GetType() == PropertyType::Text)
        static_cast<TextPropertyValue&>(*value).SetValue(TextLike(raw, sameAs, start));
    else
        value->SetRawValue(std::string(raw).c_str());
    definition->WidenMaxValueWidth(static_cast<uint32_t>(value->GetTextLength()));
    // Reached when the slot held no Text value or the definition is of another type; the old value
    // goes once its successor is complete.
    slot = std::move(value);
    return true;
}

// Tree paths and index tags are stored afresh by every statistics pass, most often as they were.
bool FATFile::KeepTextIn(ValueSlot& slot, std::string_view text, int32_t sameAs, const SharedText* start)
{
    auto* held = slot && slot->GetType() == PropertyType::Text ? static_cast<TextPropertyValue*>(slot.Get()) : nullptr;
    if (!held)
        return false;
    // A null text is tested apart from an empty one, so storing "" into a value that has no text
    // yet still sets it.
    if (held->Value().IsNull() || !held->Value().Equals(text))
        held->SetValue(TextLike(text, sameAs, start));
    return true;
}

SharedText FATFile::TextLike(std::string_view text, int32_t sameAs, const SharedText* start) const
{
    // With a start of "C:\Data", the text "C:\Data\a.txt" is joined from it and a copied "\a.txt",
    // and "C:\Data" itself is the start unchanged. An empty start is passed over, as it has no
    // characters to share.
    if (start && start->Size() > 0 && text.size() >= start->Size() && start->Equals(text.substr(0, start->Size())))
        return text.size() == start->Size() ? *start : SharedText::Joined(*start, text.substr(start->Size()));
    const TextPropertyValue* held = AsTextValue(GetValue(sameAs));
    // If the value of sameAs is "C:\Data\a.txt", the text "a.txt" becomes its last 5 characters
    // and needs no new block.
    if (held && !held->Value().IsNull() && held->Value().EndsWith(text))
        return held->Value().Tail(text.size());
    return SharedText(text);
}

bool FATFile::SetPropertyFromText(int32_t id, std::string_view text)
{
    auto* definition = FindDefinition(id);
    if (!definition)
        return false;
    const auto converted = PropertyValue::IsConvertible(definition->GetValueType(), text);
    if (!converted)
        return false;
    // The converted value must outlive this call, which reads through its pointer. Slots may be
    // allocated here, but only after the conversion succeeded, so unusable text makes none.
    return SetAttribute(id, converted->Pointer(), true);
}

int CompareFileAttributes(const FATFile& a, const FATFile& b, int32_t id)
{
    const PropertyValue* left = a.GetValue(id);
    const PropertyValue* right = b.GetValue(id);
    // With only the right value present this gives 0 - 1 = -1, with only the left 1, and with
    // neither 0.
    if (!left || !right)
        return (left ? 1 : 0) - (right ? 1 : 0);
    if (left->IsLess(*right))
        return -1;
    return left->IsGreater(*right) ? 1 : 0;
}
