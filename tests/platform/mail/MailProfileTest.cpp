// The profile's folder tree, attaching and detaching stores, ids, the CDO session and the
// refusals of broken input.
#include "MailTestSupport.h"

#include <filesystem>
#include <fstream>

#include "platform/mail/store/EntryId.h"

using namespace mailtest;
namespace fs = std::filesystem;

namespace {

// Drives the object model through fixture profiles and through small ones built in temporary
// folders, checking the tree by folder names and item counts. FolderNames lists the direct
// children whose DefaultItemType matches, in the order the collection gives them, so a folder of
// another type shows up only when asked for by that type. Expected failures go through TryCall,
// which hands back the result code and text, while Get and Call would fail the test. A test calls
// OpenProfile before it looks up folders by path, since that lookup starts at the namespace kept
// there.
std::vector<std::string> FolderNames(IDispatch* folder, int32_t itemType)
{
    std::vector<std::string> names;
    Variant folders = Get(folder, u"Folders");
    const int32_t count = Number(Get(folders.pdispVal, u"Count"));
    for (int32_t i = 1; i <= count; ++i) {
        Variant child = Get(folders.pdispVal, u"Item", {Variant(i)});
        if (Number(Get(child.pdispVal, u"DefaultItemType")) == itemType)
            names.push_back(Text(Get(child.pdispVal, u"Name")));
    }
    return names;
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before the next call reads it.
void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A count that is not a 32-bit integer comes back as -1, so it cannot pass for an empty folder's
// 0.
int32_t ItemCount(IDispatch* folder)
{
    return Number(Get(Get(folder, u"Items").pdispVal, u"Count"));
}

using MailProfileTest = MailAutomation;

} // namespace

TEST_F(MailProfileTest, MaildirAndMboxProfilesShowTheirMailFoldersAndSkipTheRest)
{
    IDispatch* ns = OpenProfile(Fixtures + "maildir");
    ASSERT_NE(ns, nullptr);
    // Folders of the namespace are the stores, counted from 1; the profile's own store is the
    // first.
    Variant top = Get(Get(ns, u"Folders").pdispVal, u"Item", {Variant(int32_t{1})});
    EXPECT_EQ(FolderNames(top.pdispVal, 0), std::vector<std::string>{"Inbox"});
    Variant inbox = Call(ns, u"GetDefaultFolder", {Variant(int32_t{6})});
    EXPECT_EQ(Text(Get(inbox.pdispVal, u"Name")), "Inbox");
    EXPECT_EQ(ItemCount(inbox.pdispVal), 5);
    EXPECT_EQ(FolderNames(inbox.pdispVal, 0), (std::vector<std::string>{"Archive", "Drafts"}));
    // The same children asked for by the other type: plain-folder appears here and must be missing
    // from the list above.
    EXPECT_EQ(FolderNames(inbox.pdispVal, 6), std::vector<std::string>{"plain-folder"});
    EXPECT_EQ(ItemCount(Folder("Inbox/Drafts").pdispVal), 0);
    EXPECT_EQ(FolderNames(Folder("Inbox/Archive").pdispVal, 0), std::vector<std::string>{"2024"});
    // the chain of parents ends at the namespace
    Variant parent = Get(Get(inbox.pdispVal, u"Parent").pdispVal, u"Parent");
    EXPECT_EQ(Number(Get(parent.pdispVal, u"Class")), 1);

    namespace_.Reset();
    app_.Reset(); // the profile closes with its last user
    SetUp();
    // The earlier pointer was only borrowed from namespace_, which has been reset, so it has to be
    // fetched again before use.
    ns = OpenProfile(Fixtures + "local-folders");
    top = Get(Get(ns, u"Folders").pdispVal, u"Item", {Variant(int32_t{1})});
    EXPECT_EQ(FolderNames(top.pdispVal, 0), (std::vector<std::string>{"Inbox", "Trash"}));
    // Holding no items does not by itself change the type: Trash has none and is still listed
    // under 0, while Empty comes under 6.
    EXPECT_EQ(FolderNames(top.pdispVal, 6), std::vector<std::string>{"Empty"});
    EXPECT_EQ(ItemCount(Folder("Trash").pdispVal), 0);
    EXPECT_EQ(Text(Get(Call(ns, u"GetDefaultFolder", {Variant(int32_t{6})}).pdispVal, u"Name")), "Inbox");
    EXPECT_EQ(FolderNames(Folder("Inbox").pdispVal, 0), std::vector<std::string>{"Archive"});
}

TEST_F(MailProfileTest, TheDefaultProfileIsCreatedWithAnEmptyInbox)
{
    testsupport::TempFolder data;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text getenv returned. From here on the old
    // pointer serves only to tell whether the variable was set.
    const std::string previous = old ? old : "";
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    // Drops any chosen folder so that GetNamespace falls back to the default place, which the
    // check further down finds below XDG_DATA_HOME. Both must be in place before that call.
    platform::mail::SetProfileFolder({});
    Variant ns = Call(app_.Get(), u"GetNamespace", {Variant("MAPI")});
    ASSERT_EQ(ns.vt, VT_DISPATCH);
    Variant inbox = Call(ns.pdispVal, u"GetDefaultFolder", {Variant(int32_t{6})});
    EXPECT_EQ(Text(Get(inbox.pdispVal, u"Name")), "Inbox");
    EXPECT_EQ(ItemCount(inbox.pdispVal), 0);
    EXPECT_TRUE(fs::is_directory(data.Path() + "/quiddex/Mail/Inbox/cur"));
    // An unset variable is removed again rather than set to an empty string, which is a different
    // state.
    if (old)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(MailProfileTest, AFolderWithoutMailIsNoProfile)
{
    testsupport::TempFolder empty;
    fs::create_directories(empty.Path() + "/a/b");
    // A nested folder and a text file make sure that it is the lack of mail that is refused, not
    // an empty directory.
    WriteFile(empty.File("a/notes.txt"), "no mail\n");
    platform::mail::SetProfileFolder(empty.Path());
    EXPECT_FALSE(platform::mail::HoldsMail(empty.Path()));
    Variant ns;
    // The failure is the expected outcome here, so the call goes through TryCall and its text can
    // be checked.
    const auto [hr, text] = TryCall(app_.Get(), u"GetNamespace", {Variant("MAPI")}, &ns);
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_NE(text.find("holds no mail"), std::string::npos) << text;
    EXPECT_TRUE(platform::mail::HoldsMail(Fixtures + "local-folders"));
}

TEST_F(MailProfileTest, AttachedMboxAddsOneStoreUntilRemoved)
{
    IDispatch* ns = OpenProfile(Fixtures + "maildir");
    // Fetches the collection anew at each use, so the count shows the stores attached at that
    // moment.
    const auto storeCount = [&] { return Number(Get(Get(ns, u"Folders").pdispVal, u"Count")); };
    ASSERT_EQ(storeCount(), 1);
    const std::string mbox = Fixtures + "local-folders/Inbox";
    Call(ns, u"AddStore", {Variant(mbox)});
    ASSERT_EQ(storeCount(), 2);
    Call(ns, u"AddStore", {Variant(mbox)}); // already attached: no second store
    EXPECT_EQ(storeCount(), 2);
    Variant store = Get(Get(ns, u"Folders").pdispVal, u"Item", {Variant(int32_t{2})});
    EXPECT_EQ(Text(Get(store.pdispVal, u"Name")), "Inbox");
    EXPECT_EQ(ItemCount(store.pdispVal), 5);
    EXPECT_EQ(FolderNames(store.pdispVal, 0), std::vector<std::string>{"Archive"});

    // ids lead back to the same folder and mail
    const std::string folderId = Text(Get(store.pdispVal, u"EntryID"));
    EXPECT_EQ(Text(Get(Call(ns, u"GetFolderFromID", {Variant(folderId)}).pdispVal, u"Name")), "Inbox");
    // With an index, Items gives the mail itself instead of the collection.
    Variant item = Get(store.pdispVal, u"Items", {Variant(int32_t{3})});
    const std::string itemId = Text(Get(item.pdispVal, u"EntryID"));
    EXPECT_EQ(Text(Get(Call(ns, u"GetItemFromID", {Variant(itemId)}).pdispVal, u"Subject")),
              Text(Get(item.pdispVal, u"Subject")));

    // A text file, an index file beside a mailbox and a missing path must each be refused with a
    // text. The count afterwards shows that a refused file leaves no store behind.
    for (const char* refused : {"notes.txt", "Inbox.msf", "no-such-file"}) {
        const auto [hr, text] = TryCall(ns, u"AddStore", {Variant(Fixtures + "local-folders/" + refused)});
        EXPECT_EQ(hr, DISP_E_EXCEPTION) << refused;
        EXPECT_FALSE(text.empty());
    }
    EXPECT_EQ(storeCount(), 2);
    // The store is named by its top folder object, not by the path it was attached with.
    Call(ns, u"RemoveStore", {Variant(store.pdispVal)});
    EXPECT_EQ(storeCount(), 1);
    // the profile's own store cannot be removed
    Variant own = Get(Get(ns, u"Folders").pdispVal, u"Item", {Variant(int32_t{1})});
    EXPECT_EQ(TryCall(ns, u"RemoveStore", {Variant(own.pdispVal)}).first, DISP_E_EXCEPTION);
    EXPECT_EQ(storeCount(), 1);
}

TEST_F(MailProfileTest, CdoSessionFindsTheMailAndItsSender)
{
    IDispatch* ns = OpenProfile(Fixtures + "maildir");
    Variant session = Call(app_.Get(), u"CreateObject", {Variant("MAPI.Session")});
    ASSERT_EQ(session.vt, VT_DISPATCH);
    Variant inbox = Call(ns, u"GetDefaultFolder", {Variant(int32_t{6})});
    Variant item = Get(inbox.pdispVal, u"Items", {Variant(int32_t{1})});
    const Variant id = Get(item.pdispVal, u"EntryID");
    const Variant storeId = Get(inbox.pdispVal, u"StoreID");
    // Uses the same two ids that succeed after Logon, so the missing logon is the only difference
    // between the calls.
    EXPECT_EQ(TryCall(session.pdispVal, u"GetMessage", {id, storeId}).first, DISP_E_EXCEPTION) << "not logged on";
    Call(session.pdispVal, u"Logon", {Variant(""), Variant(""), Variant(false), Variant(false)});
    Variant message = Call(session.pdispVal, u"GetMessage", {id, storeId});
    ASSERT_EQ(message.vt, VT_DISPATCH);
    EXPECT_EQ(Text(Get(Get(message.pdispVal, u"Sender").pdispVal, u"Address")),
              Text(Get(item.pdispVal, u"SenderEmailAddress")));
    // The session is logged on and the store id has just worked, so this refusal comes from the
    // message id alone.
    EXPECT_EQ(TryCall(session.pdispVal, u"GetMessage", {Variant("00"), storeId}).first, DISP_E_EXCEPTION);
    Call(session.pdispVal, u"Logoff");
    EXPECT_EQ(Text(Call(app_.Get(), u"Version")), "1.0");
}

TEST_F(MailProfileTest, PickFolderGivesThePickersChoiceOrNothing)
{
    IDispatch* ns = OpenProfile(Fixtures + "maildir");
    Variant none = Call(ns, u"PickFolder");
    // No choice is an object-typed result holding a null pointer, so a caller has to test the
    // pointer as well as the type.
    EXPECT_EQ(none.vt, VT_DISPATCH);
    EXPECT_EQ(none.pdispVal, nullptr);
    // The replacement picks by store path and folder path, the two values a PickedFolder is built
    // from here. The previous picker is kept and put back at the end, so that later tests do not
    // get this one.
    auto previous = platform::mail::ReplaceFolderPicker([](const auto& stores) {
        return std::optional<platform::mail::PickedFolder>({stores.front()->Path(), "Inbox/Archive"});
    });
    Variant picked = Call(ns, u"PickFolder");
    ASSERT_EQ(picked.vt, VT_DISPATCH);
    EXPECT_EQ(Text(Get(picked.pdispVal, u"Name")), "Archive");
    platform::mail::ReplaceFolderPicker(std::move(previous));
}

TEST_F(MailProfileTest, DamagedMailboxesGiveReadableMailsAndClearErrors)
{
    testsupport::TempFolder profile;
    fs::create_directories(profile.Path() + "/Box/cur");
    fs::create_directories(profile.Path() + "/Box/new");
    WriteFile(profile.File("Box/new/1.empty"), "");
    WriteFile(profile.File("Box/new/2.good"), "Subject: fine\n\nbody\n");
    std::ifstream in(Fixtures + "local-folders/Inbox", std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half the bytes of a good mbox, so the cut may fall anywhere inside a mail.
    WriteFile(profile.File("Cut"), whole.substr(0, whole.size() / 2));
    IDispatch* ns = OpenProfile(profile.Path());
    ASSERT_NE(ns, nullptr);

    Variant box = Folder("Box");
    // The empty file still counts as an item; only reading it fails. The good mail after it keeps
    // index 2 and stays readable.
    ASSERT_EQ(ItemCount(box.pdispVal), 2);
    Variant item;
    // TryCall calls a method unless told otherwise, so the property get has to be asked for.
    const auto [hr, text] = TryCall(box.pdispVal, u"Items", {Variant(int32_t{1})}, &item, DISPATCH_PROPERTYGET);
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_NE(text.find("empty"), std::string::npos) << text;
    EXPECT_EQ(Text(Get(Get(box.pdispVal, u"Items", {Variant(int32_t{2})}).pdispVal, u"Subject")), "fine");

    Variant cut = Folder("Cut");
    const int32_t count = ItemCount(cut.pdispVal);
    // The mails before the cut must still be found.
    EXPECT_GE(count, 2);
    for (int32_t i = 1; i <= count; ++i) {
        Variant mail;
        const auto [itemHr, itemText] = TryCall(cut.pdispVal, u"Items", {Variant(i)}, &mail, DISPATCH_PROPERTYGET);
        // Either outcome is fine for a cut mail, but a failure has to come with a text.
        EXPECT_TRUE(itemHr == S_OK || !itemText.empty());
    }
}
