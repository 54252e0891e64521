/*
 * Checks how the attribute objects for files and folders store, share, compare, clone and release
 * their values, and which kinds the two factory functions build. The fixture supplies one
 * attribute template and one settings object, and the tests create objects on them directly or
 * through a factory. Values then go in through the store calls, which also widen the text width
 * kept in the template's definitions, so a test that checks a width resets it first. Several
 * checks compare addresses instead of contents, because what matters there is whether two objects,
 * or two successive stores, use the same value object.
 */
#include <gtest/gtest.h>

#include "model/kinds/FATVirtualFolder.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/kinds/FileKind.h"
#include "model/values/PropertyType.h"
#include "model/ModelTestSupport.h"
#include "platform/fs/FindRecord.h"
#include "platform/time/FileTime.h"

namespace {

// GoogleTest builds a new fixture for every test, so definitions widened or reset by one test do
// not carry over into the next.
class FATFileTest : public ::testing::Test {
protected:
    // The id is neither 0 nor one of the 8 and 9 used further down, so a read of 7 can only come
    // from these settings.
    const KindSettings settings_{.InspectionId = 7};

    CountedRef<AttributeTemplate> catalogue_ = NewTemplate();
};

TEST_F(FATFileTest, NewObjectHoldsTheInternalAttributesOnly)
{
    FATFile file(catalogue_.Get(), settings_, 0, 0);
    EXPECT_EQ(file.GetKind(), FileKind::Plain);
    EXPECT_EQ(file.GetClassName(), "FATFile");
    // This has to be an ASSERT, since the next line reads through the value.
    ASSERT_NE(file.GetValue(DO_IMPOSE), nullptr);
    EXPECT_EQ(RawOf<uint8_t>(file, DO_IMPOSE), 0);
    EXPECT_EQ(RawOf<int32_t>(file, INSPECTION_ID), 7);
    // A slot can exist and still be empty: Has reports the slot, GetValue reports what is in it.
    EXPECT_TRUE(file.Has(INDEX_TAG));
    EXPECT_EQ(file.GetValue(INDEX_TAG), nullptr);
    EXPECT_EQ(file.GetValue(TREE_PATH), nullptr);
    // For an id without a slot, GetSlot still returns a reference, to one shared empty slot. The
    // addresses are compared because an empty slot of the object's own would look the same.
    EXPECT_EQ(&file.GetSlot(FILE_NAME), &EmptySlot());
    EXPECT_FALSE(file.GetSlot(FILE_NAME));
    EXPECT_FALSE(file.CanHold(FILE_NAME));
    EXPECT_TRUE(file.CanHold(INSPECTION_ID));
    EXPECT_TRUE(file.IsAtRecordStart());
}

TEST_F(FATFileTest, TheSharedEmptySlotNeverKeepsAStrayValue)
{
    FATFile file(catalogue_.Get(), settings_, 0, 0);
    // A plain object has a slot for neither id, so both calls end at the shared slot. If the value
    // assigned here stayed in it, every absent id of every object would seem to be filled.
    file.GetSlot(FILE_NAME) = PropertyValue::Create(PropertyType::Text);
    EXPECT_FALSE(file.GetSlot(FILE_SIZE));
}

TEST_F(FATFileTest, ObjectsKeepTheirTemplateAlive)
{
    // Declared outside the inner block so that the object outlives the test's own reference to the
    // template.
    OwnedPtr<FATFile> file;
    {
        auto catalogue = NewTemplate();
        file = MakeOwned<FATFile>(catalogue.Get(), settings_, 0u, 0u);
        // One reference is the local variable and one belongs to the object. When the block ends,
        // the object's reference alone keeps the template alive.
        EXPECT_EQ(catalogue->ReferenceCount(), 2u);
    }
    ASSERT_NE(file->GetTemplate(), nullptr);
    EXPECT_EQ(file->GetTemplate()->GetCount(), 227);
    EXPECT_TRUE(StoreText(*file, INDEX_TAG, "0.1")); // still reaches its definitions
}

TEST_F(FATFileTest, StoresWidenTheDefinitionAndNeverNarrowIt)
{
    FATFile file(catalogue_.Get(), settings_, 0, 0);
    auto* definition = catalogue_->FindDefinition(INDEX_TAG);
    definition->ResetMaxValueWidth(5);
    EXPECT_TRUE(StoreText(file, INDEX_TAG, "twelve chars"));
    // The width is one more than the text length: 12 characters give 13. The shorter text stored
    // next leaves it at 13, so the width is a running maximum and says nothing about the current
    // value.
    EXPECT_EQ(definition->GetMaxValueWidth(), 13u);
    EXPECT_TRUE(StoreText(file, INDEX_TAG, "short"));
    EXPECT_EQ(definition->GetMaxValueWidth(), 13u);
    EXPECT_EQ(file.GetTextValue(INDEX_TAG), "short");

    // The static form works on a slot and a definition without going through the object, and
    // returns the width it needed: 18 characters give 19. It fills an existing value but does not
    // create one, so an empty slot yields 0.
    EXPECT_EQ(FATFile::SetSlotValue(file.GetSlot(INDEX_TAG), *definition, "a much longer text"), 19u);
    EXPECT_EQ(definition->GetMaxValueWidth(), 19u);
    EXPECT_EQ(FATFile::SetSlotValue(file.GetSlot(TREE_PATH), *definition, "x"), 0u); // empty slot
}

// The statistics store every tree path, index tag, count and size again at each pass.
TEST_F(FATFileTest, TextsAndNumbersStoredAgainKeepTheirValueObjects)
{
    // This kind has slots for the tree path, size and counts, which a plain object lacks, as the
    // end of the test shows.
    OwnedPtr<FATFile> file = CreateEmptyFileAttributes(FileKind::SimpleFile, catalogue_.Get(), settings_);
    auto* definition = catalogue_->FindDefinition(INDEX_TAG);
    ASSERT_TRUE(file->StoreTextLike(INDEX_TAG, "0.12.3", INDEX_TAG));
    const PropertyValue* tag = file->GetValue(INDEX_TAG);
    // A tail of the value's own characters, and the same text once more.
    ASSERT_TRUE(file->StoreTextLike(INDEX_TAG, file->GetTextValue(INDEX_TAG).substr(2), INDEX_TAG));
    // Dropping the first two characters of "0.12.3" leaves "12.3". The source text comes from the
    // value being overwritten, so the store must not lose it before it has been copied.
    EXPECT_EQ(file->GetTextValue(INDEX_TAG), "12.3");
    // With the width forced down to 1, storing the identical text must still raise it to 4 + 1 =
    // 5. A shortcut for unchanged text may skip the copy, but not the widening.
    definition->ResetMaxValueWidth(1);
    ASSERT_TRUE(file->StoreTextLike(INDEX_TAG, "12.3", INDEX_TAG));
    EXPECT_EQ(definition->GetMaxValueWidth(), 5u);
    // The pointer taken after the first store is still the current one after two more, so the
    // value was rewritten in place.
    EXPECT_EQ(file->GetValue(INDEX_TAG), tag);
    // A null text and an empty text are different states. Storing "" has to give the value a real
    // raw buffer; treating the two as equal and returning early would leave it null.
    file->GetSlot(TREE_PATH) = PropertyValue::Create(PropertyType::Text); // a null text
    ASSERT_TRUE(file->StoreTextLike(TREE_PATH, "", TREE_PATH));
    ASSERT_NE(file->GetValue(TREE_PATH)->GetRawValue(), nullptr);

    EXPECT_EQ(file->GetWholeNumber(FILE_SIZE), 0);
    // 5,000,000,000 is above the unsigned 32-bit maximum of 4,294,967,295, so a sum passing
    // through 32 bits anywhere would come out wrong.
    ASSERT_TRUE(file->AddToWholeNumber(FILE_SIZE, 5'000'000'000));
    ASSERT_TRUE(file->AddToWholeNumber(FILE_SIZE, 1));
    EXPECT_EQ(RawOf<int64_t>(*file, FILE_SIZE), 5'000'000'001);
    ASSERT_TRUE(file->StoreWholeNumber(FILE_COUNT, 2));
    // The count is 32 bits wide, unlike the size. Adding 2 to the stored 2 must give 4 in this
    // same value object, without changing its type.
    const PropertyValue* count = file->GetValue(FILE_COUNT);
    ASSERT_TRUE(file->AddToWholeNumber(FILE_COUNT, 2));
    EXPECT_EQ(RawOf<int32_t>(*file, FILE_COUNT), 4);
    EXPECT_EQ(file->GetValue(FILE_COUNT), count);
    EXPECT_EQ(count->GetType(), PropertyType::Int);
    // Adding and storing both fail on a kind without the slots, instead of creating them.
    FATFile plain(catalogue_.Get(), settings_, 0, 0);
    EXPECT_FALSE(plain.AddToWholeNumber(FILE_COUNT, 1));
    EXPECT_FALSE(plain.StoreWholeNumber(FILE_SIZE, 1));
}

TEST_F(FATFileTest, StoresWithoutASlotOrRawValueStoreNothing)
{
    FATFile file(catalogue_.Get(), settings_, 0, 0);
    EXPECT_FALSE(StoreText(file, FILE_NAME, "a"));
    EXPECT_FALSE(file.SetAttribute(FILE_NAME, "a", true));
    // Here the slot exists but the raw value is null. The refused store must not leave an empty
    // value object behind, which the last check confirms.
    EXPECT_FALSE(file.SetAttribute(INDEX_TAG, nullptr, false));
    EXPECT_EQ(file.GetValue(INDEX_TAG), nullptr);
}

TEST_F(FATFileTest, SetPropertyFromTextFailsWhenNothingIsStored)
{
    FATFile file(catalogue_.Get(), settings_, 0, 0);
    EXPECT_TRUE(file.SetPropertyFromText(INDEX_TAG, "0.2"));
    EXPECT_EQ(file.GetTextValue(INDEX_TAG), "0.2");
    EXPECT_FALSE(file.SetPropertyFromText(FILE_NAME, "name")); // the class cannot hold it
    // This id has a slot and a definition, yet this text is refused. A failed store must leave the
    // earlier number, 7, as it was.
    EXPECT_FALSE(file.SetPropertyFromText(INSPECTION_ID, "2147483647"));
    EXPECT_EQ(RawOf<int32_t>(file, INSPECTION_ID), 7);
    EXPECT_FALSE(file.SetPropertyFromText(5000, "x")); // no definition
}

TEST_F(FATFileTest, CompareSortsAbsentValuesFirst)
{
    FATFile a(catalogue_.Get(), settings_, 0, 0), b(catalogue_.Get(), settings_, 0, 0);
    // Two absent values compare equal; an absent one sorts before a present one, whichever side it
    // is on.
    EXPECT_EQ(CompareFileAttributes(a, b, INDEX_TAG), 0);
    StoreText(b, INDEX_TAG, "m");
    EXPECT_EQ(CompareFileAttributes(a, b, INDEX_TAG), -1);
    EXPECT_EQ(CompareFileAttributes(b, a, INDEX_TAG), 1);
    StoreText(a, INDEX_TAG, "A");
    EXPECT_EQ(CompareFileAttributes(a, b, INDEX_TAG), -1);
    // "M" against "m" gives 0, so the order ignores case. The earlier "A" could not show that,
    // since it sorts before "m" either way.
    StoreText(a, INDEX_TAG, "M");
    EXPECT_EQ(CompareFileAttributes(a, b, INDEX_TAG), 0);
    EXPECT_EQ(CompareFileAttributes(a, b, FILE_SIZE), 0); // neither can hold it
}

// Every walked file stores counts of 0, an impose selection of "no" and its walk's inspection id:
// they read as values of the definition's type, and whichever object's value changes later
// changes alone.
TEST_F(FATFileTest, ValuesEveryWalkedFileSharesChangeOnlyInTheirOwnObject)
{
    OwnedPtr<FATFile> first = CreateEmptyFileAttributes(FileKind::SimpleFile, catalogue_.Get(), settings_);
    OwnedPtr<FATFile> second = CreateEmptyFileAttributes(FileKind::SimpleFile, catalogue_.Get(), settings_);
    auto* definition = catalogue_->FindDefinition(FILE_COUNT);
    // Starting from 0 shows that storing a zero widens the definition too: the text "0" needs 1 +
    // 1 = 2, even where no new value object has to be made.
    definition->ResetMaxValueWidth(0);
    for (FATFile* file : {first.Get(), second.Get()})
        for (int32_t id : {FILE_COUNT, FOLDER_COUNT})
            ASSERT_TRUE(file->StoreWholeNumber(id, 0));
    EXPECT_EQ(definition->GetMaxValueWidth(), 2u);
    ASSERT_NE(first->GetValue(FILE_COUNT), nullptr);
    EXPECT_EQ(first->GetValue(FILE_COUNT)->GetType(), PropertyType::Int);
    EXPECT_EQ(first->GetValue(FILE_COUNT)->GetText(), "0");
    EXPECT_EQ(first->GetWholeNumber(FOLDER_COUNT), 0);

    // Each change takes a different route: adding on one object, text on the other, then adding on
    // a clone. Each must give the changed object a value of its own before writing, or the zero
    // would change for the others as well.
    ASSERT_TRUE(first->AddToWholeNumber(FILE_COUNT, 3));
    ASSERT_TRUE(second->SetPropertyFromText(FOLDER_COUNT, "5"));
    // Cloned after the folder count became 5 but while the file count was still 0, so the copy
    // should end with 1 and 5 and its source stay at 0 and 5.
    auto copy = second->Clone();
    ASSERT_TRUE(copy->AddToWholeNumber(FILE_COUNT, 1));
    EXPECT_EQ(first->GetWholeNumber(FILE_COUNT), 3);
    EXPECT_EQ(first->GetWholeNumber(FOLDER_COUNT), 0);
    EXPECT_EQ(second->GetWholeNumber(FILE_COUNT), 0);
    EXPECT_EQ(second->GetWholeNumber(FOLDER_COUNT), 5);
    EXPECT_EQ(copy->GetWholeNumber(FILE_COUNT), 1);
    EXPECT_EQ(copy->GetWholeNumber(FOLDER_COUNT), 5);
    // Every walked entry starts unselected for impose in the same way.
    const uint8_t yes = 1;
    EXPECT_EQ(RawOf<uint8_t>(*first, DO_IMPOSE), 0);
    EXPECT_EQ(first->GetValue(DO_IMPOSE)->GetType(), PropertyType::YesNo);
    ASSERT_TRUE(first->SetAttribute(DO_IMPOSE, &yes, false));
    EXPECT_EQ(RawOf<uint8_t>(*first, DO_IMPOSE), 1);
    EXPECT_EQ(RawOf<uint8_t>(*second, DO_IMPOSE), 0);
    // A clone has to carry the changed selection as well as the unchanged one, so both objects are
    // cloned.
    EXPECT_EQ(RawOf<uint8_t>(*first->Clone(), DO_IMPOSE), 1);
    EXPECT_EQ(RawOf<uint8_t>(*second->Clone(), DO_IMPOSE), 0);

    // And with the inspection id of its walk.
    const int32_t changed = 9;
    ASSERT_TRUE(first->SetAttribute(INSPECTION_ID, &changed, false));
    // Objects with id 7 already exist at this point. If the value were shared without regard to
    // the id, the object made with these settings would read 7 instead of 8.
    const KindSettings nextWalk{.InspectionId = 8};
    OwnedPtr<FATFile> third = CreateEmptyFileAttributes(FileKind::SimpleFile, catalogue_.Get(), nextWalk);
    EXPECT_EQ(RawOf<int32_t>(*first, INSPECTION_ID), 9);
    EXPECT_EQ(RawOf<int32_t>(*second, INSPECTION_ID), 7);
    EXPECT_EQ(RawOf<int32_t>(*second->Clone(), INSPECTION_ID), 7);
    EXPECT_EQ(RawOf<int32_t>(*third, INSPECTION_ID), 8);

    // Second's folder count is already its own value, holding 5. Storing 0 must rewrite that value
    // and not swap in a shared zero, so the address stays, and the clone taken earlier keeps its
    // 5.
    const PropertyValue* held = second->GetValue(FOLDER_COUNT);
    ASSERT_TRUE(second->StoreWholeNumber(FOLDER_COUNT, 0)); // a count held already keeps its value object
    EXPECT_EQ(second->GetValue(FOLDER_COUNT), held);
    EXPECT_EQ(second->GetWholeNumber(FOLDER_COUNT), 0);
    EXPECT_EQ(copy->GetWholeNumber(FOLDER_COUNT), 5);
}

TEST_F(FATFileTest, CloneCopiesValuesDeeplyAndStartsUnreferenced)
{
    FATFile file(catalogue_.Get(), settings_, 0, 0);
    StoreText(file, INDEX_TAG, "0.3");
    // New objects start with this flag set, so it is cleared first; otherwise the copy could pass
    // by default and not by copying.
    file.SetAtRecordStart(false);
    auto copy = file.Clone();
    // The clone is handed over through an owning pointer and nobody has counted a reference to it
    // yet. The source's count is not copied.
    EXPECT_EQ(copy->ReferenceCount(), 0u);
    EXPECT_EQ(copy->GetTemplate(), catalogue_.Get());
    EXPECT_FALSE(copy->IsAtRecordStart());
    EXPECT_EQ(copy->GetTextValue(INDEX_TAG), "0.3");
    // Equal text at different addresses means a deep copy, which is why the later change to the
    // source does not reach the clone.
    EXPECT_NE(copy->GetValue(INDEX_TAG), file.GetValue(INDEX_TAG));
    EXPECT_EQ(copy->GetValue(TREE_PATH), nullptr);
    StoreText(file, INDEX_TAG, "changed");
    EXPECT_EQ(copy->GetTextValue(INDEX_TAG), "0.3");
}

// One row of a factory table: the kind asked for, whether an object should come back, and the
// exact text expected on standard output. Output does not own its characters, so the string it
// points into must outlive the table.
struct FactoryCase {
    int32_t Kind;
    bool Built;
    const char* Output;
};

TEST_F(FATFileTest, FactoryBuildsTheKindsItKnowsAndReportsTheOthers)
{
    const std::string unknown = "Unknown File Attributes Class.\nFailed to create File Attributes Object.\n";
    const FactoryCase cases[] = {{1, true, ""},
                                 {2, false, unknown.c_str()},
                                 {3, true, ""},
                                 {11, false, unknown.c_str()},
                                 {0, false, unknown.c_str()}};
    for (const auto& c : cases) {
        FileAttributesParams params;
        params.Template = catalogue_.Get();
        params.Settings = &settings_;
        params.Kind = c.Kind;
        params.VirtualFolderName = "Search Results";
        // GoogleTest allows one capture of standard output at a time, so each round has to fetch
        // its text before the next begins. Capturing per kind also ties a message to the kind that
        // caused it.
        testing::internal::CaptureStdout();
        auto object = CreateFileAttributes(params);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.Output) << c.Kind;
        EXPECT_EQ(static_cast<bool>(object), c.Built) << c.Kind;
        if (object) {
            EXPECT_EQ(object->GetKind(), c.Kind);
        }
    }
}

// Kind 0 returns no object and prints nothing here, whereas the full factory reports it as
// unknown. Kind 10 is refused, although the full factory builds it.
TEST_F(FATFileTest, EmptyFactoryKnowsKindZeroAsNothing)
{
    const std::string unknown = "Unknown File Attributes Class.\nFailed to create File Attributes Object.\n";
    const FactoryCase cases[] = {{0, false, ""},
                                 {1, true, ""},
                                 {2, false, unknown.c_str()},
                                 {3, true, ""},
                                 {10, false, unknown.c_str()},
                                 {12, false, unknown.c_str()}};
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        auto object = CreateEmptyFileAttributes(c.Kind, catalogue_.Get(), settings_);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.Output) << c.Kind;
        EXPECT_EQ(static_cast<bool>(object), c.Built) << c.Kind;
    }
    // The empty folder comes with its bucket slots but without a name or type, unlike a folder
    // constructed with a name, whose type reads "VFLD".
    auto folder = CreateEmptyFileAttributes(FileKind::VirtualFolder, catalogue_.Get(), settings_);
    EXPECT_TRUE(folder->Has(DATE_BUCKET_LOW));
    EXPECT_EQ(folder->GetValue(FILE_TYPE), nullptr);
    EXPECT_EQ(folder->GetValue(FILE_NAME), nullptr);
}

TEST_F(FATFileTest, TheSizeWordsOfAListedFileAreTheSizeItStores)
{
    platform::fs::FindRecord record;
    record.name = "big.dat";
    // 2^32 + 5 has a high word of 1 and a low word of 5. Losing the high word would store 5, and
    // swapping the words would store 5 * 2^32 + 1, so either mistake shows.
    record.size = (1ull << 32) + 5;
    FileAttributesParams params;
    params.Template = catalogue_.Get();
    params.Settings = &settings_;
    params.Kind = FileKind::SimpleFile;
    params.FindData = &record;
    params.Path = "/nowhere/big.dat";
    EXPECT_EQ(CreateFileAttributes(params)->GetWholeNumber(FILE_SIZE), static_cast<int64_t>((1ull << 32) + 5));
}

// Walked files of one day and type read one date and one type value, and a DOS name that is the
// name reads as the name; a change of any reaches only the object changed.
TEST_F(FATFileTest, DatesTypesAndDosNamesWalkedFilesShareChangeOnlyInTheirOwnObject)
{
    const platform::time::FileTime noon{133'500'000'000'000'000ull};
    // Builds an object as a walk would, from a find record and a path. The record and the path
    // string are locals that live until the factory returns, and the result is used after both are
    // gone.
    const auto walked = [&](const std::string& name) {
        platform::fs::FindRecord record;
        record.name = name;
        record.creationTime = noon;
        record.lastWriteTime = noon;
        // The access time is later than the other two, yet all three must equal the same date
        // value below: the time within the day takes no part in that comparison.
        record.lastAccessTime = platform::time::FileTime{noon.ticks + 600'000'000ull};
        FileAttributesParams params;
        params.Template = catalogue_.Get();
        params.Settings = &settings_;
        params.Kind = FileKind::SimpleFile;
        params.FindData = &record;
        const std::string path = "/walked/" + name;
        params.Path = path;
        return CreateFileAttributes(params);
    };
    const OwnedPtr<FATFile> first = walked("first.txt");
    const OwnedPtr<FATFile> second = walked("second.txt");
    // A reference value made independently of the walked objects, so the checks do not compare
    // shared values with themselves.
    OwnedPtr<PropertyValue> ownDate = PropertyValue::Create(PropertyType::Date);
    ownDate->SetRawValue(&noon);
    for (const FATFile* file : {first.Get(), second.Get()}) {
        for (int32_t id : {FILE_CREATE_DATE, FILE_MODIFY_DATE, FILE_ACCESS_DATE}) {
            ASSERT_NE(file->GetValue(id), nullptr);
            EXPECT_TRUE(file->GetValue(id)->IsEqual(*ownDate));
            EXPECT_EQ(file->GetValue(id)->GetText(), ownDate->GetText());
        }
        EXPECT_EQ(file->GetTextValue(FILE_TYPE), "txt");
        EXPECT_EQ(file->GetTextValue(FILE_DOS_NAME), file->GetTextValue(FILE_NAME));
    }
    EXPECT_EQ(first->GetTextValue(FILE_DOS_NAME), "first.txt");
    // Equal addresses prove that the two objects read one value object and not two equal ones. The
    // changes that follow must therefore detach before they write.
    EXPECT_EQ(first->GetValue(FILE_MODIFY_DATE), second->GetValue(FILE_MODIFY_DATE));
    EXPECT_EQ(first->GetValue(FILE_TYPE), second->GetValue(FILE_TYPE));

    ASSERT_TRUE(first->SetPropertyFromText(FILE_MODIFY_DATE, "2001/02/03"));
    ASSERT_TRUE(first->SetPropertyFromText(FILE_TYPE, "doc"));
    ASSERT_TRUE(first->SetPropertyFromText(FILE_NAME, "renamed.doc"));
    // The name was changed on the first object and the DOS name on this one, so the pair is
    // separated from both sides. In each case the untouched half must keep its old text.
    ASSERT_TRUE(second->SetPropertyFromText(FILE_DOS_NAME, "SECOND~1.TXT"));
    EXPECT_EQ(first->GetValue(FILE_MODIFY_DATE)->GetText(), "2001/02/03");
    EXPECT_EQ(first->GetTextValue(FILE_TYPE), "doc");
    EXPECT_EQ(first->GetTextValue(FILE_NAME), "renamed.doc");
    EXPECT_EQ(first->GetTextValue(FILE_DOS_NAME), "first.txt");
    EXPECT_EQ(second->GetValue(FILE_MODIFY_DATE)->GetText(), ownDate->GetText());
    EXPECT_EQ(second->GetTextValue(FILE_TYPE), "txt");
    EXPECT_EQ(second->GetTextValue(FILE_NAME), "second.txt");
    EXPECT_EQ(second->GetTextValue(FILE_DOS_NAME), "SECOND~1.TXT");
    // Built after all those changes: if one had written into a shared value, this object would
    // pick up "doc" or the 2001 date.
    const OwnedPtr<FATFile> third = walked("third.txt");
    EXPECT_EQ(third->GetValue(FILE_MODIFY_DATE)->GetText(), ownDate->GetText());
    EXPECT_EQ(third->GetTextValue(FILE_TYPE), "txt");
    // The clone's DOS name must survive a change of the clone's own name, and the source must
    // notice neither.
    const OwnedPtr<FATFile> copy = third->Clone();
    ASSERT_TRUE(copy->SetPropertyFromText(FILE_NAME, "copy.txt"));
    EXPECT_EQ(copy->GetTextValue(FILE_DOS_NAME), "third.txt");
    EXPECT_EQ(third->GetTextValue(FILE_NAME), "third.txt");
    EXPECT_EQ(third->GetTextValue(FILE_DOS_NAME), "third.txt");
}

// Folder kinds.

TEST_F(FATFileTest, VirtualFolderWithoutBoundsHasNoBucketStorage)
{
    const int64_t low = 1, high = 2;
    // Three ways to end up without bucket storage: kind 1 although both bounds are given, then a
    // 64-bit kind lacking its low bound, then one lacking its high bound. A single missing bound
    // is enough.
    for (auto [kind, lo, hi] : {std::tuple<uint32_t, const void*, const void*>{1, &low, &high},
                                {PropertyType::Int64, nullptr, &high},
                                {PropertyType::Int64, &low, nullptr}}) {
        FATVirtualFolder folder(catalogue_.Get(), settings_, "Bucket", kind, lo, hi);
        EXPECT_EQ(folder.GetTextValue(FILE_NAME), "Bucket");
        EXPECT_EQ(folder.GetTextValue(FILE_TYPE), "VFLD");
        EXPECT_FALSE(folder.Has(LONG64_BUCKET_LOW));
        EXPECT_EQ(&folder.GetSlot(LONG64_BUCKET_LOW), &EmptySlot());
        // CanHold answers for the class and Has for this object, so they differ once the storage
        // is absent. Cloning must not bring the storage back.
        EXPECT_TRUE(folder.CanHold(DATE_BUCKET_LOW));
        auto copy = folder.Clone();
        EXPECT_FALSE(copy->Has(DATE_BUCKET_LOW));
    }
}

TEST_F(FATFileTest, VirtualFolderKeepsTheBoundsOfItsBucketKind)
{
    const int32_t intLow = 1, intHigh = 9;
    // Int bounds do get bucket storage, but the 64-bit slot stays empty: the bounds are not
    // widened into the slots of another kind.
    FATVirtualFolder ints(catalogue_.Get(), settings_, "Ints", PropertyType::Int, &intLow, &intHigh);
    EXPECT_TRUE(ints.Has(LONG64_BUCKET_LOW));
    EXPECT_EQ(ints.GetValue(LONG64_BUCKET_LOW), nullptr);

    const platform::time::FileTime from{1000}, to{2000};
    FATVirtualFolder dates(catalogue_.Get(), settings_, "Dates", PropertyType::Date, &from, &to);
    EXPECT_NE(dates.GetValue(DATE_BUCKET_LOW), nullptr);
    EXPECT_NE(dates.GetValue(DATE_BUCKET_HIGH), nullptr);
    // The loop relies on the bucket ids being consecutive. Only the two date slots may be filled,
    // and every later bucket id must be empty.
    for (int32_t id = TIME_BUCKET_LOW; id <= STRING_BUCKET_HIGH; ++id)
        EXPECT_EQ(dates.GetValue(id), nullptr) << id;

    auto copy = dates.Clone();
    EXPECT_EQ(copy->GetKind(), FileKind::VirtualFolder);
    EXPECT_EQ(copy->GetClassName(), "FATVirtualFolder");
    EXPECT_NE(copy->GetValue(DATE_BUCKET_LOW), nullptr);
    EXPECT_NE(copy->GetValue(DATE_BUCKET_LOW), dates.GetValue(DATE_BUCKET_LOW));
    EXPECT_EQ(copy->GetValue(TIME_BUCKET_LOW), nullptr);
    EXPECT_EQ(copy->GetTextValue(FILE_NAME), "Dates");
}

TEST_F(FATFileTest, ReleasingBucketStorageDropsItsSizeOnce)
{
    const std::string low = "a", high = "m";
    FATVirtualFolder folder(catalogue_.Get(), settings_, "A-M", PropertyType::Text, low.c_str(), high.c_str());
    const uint32_t before = folder.GetStorageSize();
    // The sizes have to be read before the release, because the bound values cannot be reached
    // afterwards.
    const auto bounds = static_cast<uint32_t>(folder.GetValue(STRING_BUCKET_LOW)->GetSize()
                                              + folder.GetValue(STRING_BUCKET_HIGH)->GetSize());
    folder.ReleaseExtraSlots();
    EXPECT_EQ(folder.GetStorageSize(), before - bounds);
    // A second release must subtract nothing. The total is unsigned, so taking the bounds off
    // twice would make it wrong or even wrap around.
    folder.ReleaseExtraSlots();
    EXPECT_EQ(folder.GetStorageSize(), before - bounds);
    EXPECT_FALSE(folder.Has(STRING_BUCKET_LOW));
    uint32_t held = 0;
    for (int32_t id : {FILE_NAME, FILE_TYPE, DO_IMPOSE, INSPECTION_ID})
        held += static_cast<uint32_t>(folder.GetValue(id)->GetSize());
    // What remains is a fixed 100 plus the four values still held, so the total is checked from
    // scratch and not only as a difference.
    EXPECT_EQ(folder.GetStorageSize(), 100 + held);
}

TEST_F(FATFileTest, FolderKindsHoldOnlyTheirIds)
{
    FATVirtualFolder folder(catalogue_.Get(), settings_);
    for (int32_t id = 0; id < 200; ++id) {
        // Valid ids form three ranges: up to FILE_COUNT, the bucket ids, and DO_IMPOSE upwards.
        // Has agrees with CanHold throughout because this constructor, given no name or bounds,
        // does provide the bucket slots.
        const bool held = id <= FILE_COUNT || (id >= DATE_BUCKET_LOW && id <= STRING_BUCKET_HIGH) || id >= DO_IMPOSE;
        EXPECT_EQ(folder.CanHold(id), held) << id;
        EXPECT_EQ(folder.Has(id), held) << id;
    }
    // This id falls in a gap between those ranges, and Allocate refuses it instead of adding a
    // slot.
    EXPECT_FALSE(folder.Allocate(FILE_DOS_NAME));
    EXPECT_TRUE(folder.Impose({.DateTimeChosen = true})); // nothing to write back
}

} // namespace
