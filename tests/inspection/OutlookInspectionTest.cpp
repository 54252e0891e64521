// The Outlook inspection over the fixture mail profiles: the result tree, the downloads in each
// format, hostile names, and Stop.
#include "InspectionAnchor.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "inspection/OutlookInspection.h"
#include "inspection/OutlookPrompts.h"
#include "model/attributes/AttributeTable.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/exportfields/ExportMaster.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"
#include "platform/mail/store/MailProfile.h"

namespace fs = std::filesystem;

namespace {

// Ends in a slash, because the tests append names directly.
const std::string MailFixtures = std::string(QDX_FIXTURES_DIR) + "/mail/";

// Runs the inspection over a fixture mail profile. A test changes the mail settings or the profile
// folder first, calls Inspect, and then looks at the tree, the files below Work and the texts the
// scripted interface recorded.
class OutlookInspectionTest : public InspectionAnchorTest {
protected:
    void SetUp() override
    {
        InspectionAnchorTest::SetUp();
        // A test that needs mails of its own sets another profile folder before it calls Inspect.
        platform::mail::SetProfileFolder(MailFixtures + "maildir");
        anchor->Mail.OutlookShowTip = false;
        anchor->Mail.OutlookShowInfo = false;
        // Mode 2 is the recursive one, which the tests need to reach subfolders such as Archive.
        anchor->Mail.OutlookTraversalMode = 2;
    }
    void TearDown() override
    {
        // The result is dropped before the base class tears down, and the profile folder is
        // cleared because it is set outside this object and would outlast the test.
        anchor->PendingResult.Reset(nullptr);
        platform::mail::SetProfileFolder({});
        InspectionAnchorTest::TearDown();
    }

    // Gives the root of the pending result's tree, or null when the inspection returns no
    // catalogue or leaves no result. The tree belongs to PendingResult, so the pointer is good
    // only until that result is reset or replaced.
    TreeNode* Inspect()
    {
        AttributeTemplate* catalogue = InspectOutlook(OutlookInspectionInputsOf(*TheAnchor), nullptr);
        if (!catalogue || !anchor->PendingResult.Get())
            return nullptr;
        return anchor->PendingResult.Get()->GetRoot();
    }

    // The path ends in a slash; callers append relative names to it directly.
    std::string Work() const { return anchor->Folders.WorkFolder; }
};

std::string Text(const TreeNode& node, int32_t id)
{
    return std::string(node.GetAttributes()->GetTextValue(id));
}

// Collects the direct children in sibling order, without going deeper. The pointers still belong
// to the tree.
std::vector<const TreeNode*> Children(const TreeNode& node)
{
    std::vector<const TreeNode*> out;
    for (const TreeNode* child = node.GetFirstChild(); child; child = child->GetNext())
        out.push_back(child);
    return out;
}

// Gives the first direct child with this file name, or null. The type is not looked at, so a
// folder, a mail and an attachment of the same name all match.
const TreeNode* Child(const TreeNode& node, const std::string& name)
{
    for (const TreeNode* child : Children(node))
        if (Text(*child, FILE_NAME) == name)
            return child;
    return nullptr;
}

// The mail node of a subject below a folder node.
const TreeNode* MailNode(const TreeNode& folder, const std::string& subject)
{
    // MFL marks a mail node. Testing the type as well keeps out the leaf for the mail itself,
    // whose type is its extension, such as eml.
    for (const TreeNode* child : Children(folder))
        if (Text(*child, FILE_TYPE) == "MFL" && Text(*child, MAIL_SUBJECT) == subject)
            return child;
    return nullptr;
}

// Directory order is unspecified, so the names go into a set that can be compared as a whole. A
// missing folder makes the iterator throw, which fails the test.
std::set<std::string> FileNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What xmllint prints for the count of script elements in an HTML page.
std::string ScriptElements(const std::string& page)
{
    // The page is parsed as HTML, so an escaped tag counts as text and only real script elements
    // are counted. Parser warnings go to stderr and are dropped.
    const std::string command = "xmllint --html --xpath 'count(//script)' '" + page + "' 2>/dev/null";
    // The deleter closes the pipe on return. If popen fails the pointer is null, the loop does not
    // run and the result is empty, which cannot pass for a count of "0".
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char chunk[256];
    while (pipe && std::fgets(chunk, sizeof chunk, pipe.get()))
        out += chunk;
    // The line break after the number is removed so that the result compares equal to plain text
    // such as "0".
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Binary mode keeps line ends as they are, since callers compare bytes. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(OutlookInspectionTest, TheInboxBecomesATreeOfFoldersMailsAndAttachments)
{
    // Attachments are to become nodes of the tree, so scanning for them is switched on before the
    // inspection.
    anchor->Mail.AttachmentScan = true;
    // a custom field chosen by an earlier inspection is chosen no more
    ExportField* custom = anchor->ExportMaster->GetField(FILE_SIZE);
    custom->Category = AttributeCategory::Custom;
    custom->Flags |= ExportFieldFlag::Chosen;
    const TreeNode* root = Inspect();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(custom->IsChosen());
    EXPECT_EQ(ui.TextsOf("notice").front(), "Loading Outlook .... Please Wait");
    EXPECT_EQ(Text(*root, FILE_NAME), "Inbox");
    EXPECT_EQ(Text(*root, FILE_TYPE), "FLD");
    const TreeNode* plain = MailNode(*root, "Quarterly figures");
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(Children(*plain).size(), 2u) << "the mail's own leaf and its attachment";
    const TreeNode* own = Child(*plain, "Quarterly figures.eml");
    const TreeNode* csv = Child(*plain, "figures.csv");
    ASSERT_TRUE(own && csv);
    EXPECT_EQ(Text(*own, FILE_TYPE), "eml");
    EXPECT_EQ(Text(*own, MAIL_SENDER_NAME), "alice@example.org");
    // The location joins the profile folder and the top mail folder with a dot, then adds the
    // subject, a # and the mail's date and time.
    EXPECT_TRUE(Text(*csv, FILE_LOCATION).starts_with("maildir.Inbox/Quarterly figures#2026.03.03 "));
    ASSERT_NE(MailNode(*root, "No Subject"), nullptr);
    // A mail without a subject gets this name, and here nothing follows the #, where the mail
    // above has its date.
    EXPECT_TRUE(Text(*MailNode(*root, "No Subject"), FILE_LOCATION).ends_with("No Subject#"));
    EXPECT_EQ(Children(*MailNode(*root, "Hostile attachment names")).size(), 9u);

    // the subfolders, and the mails embedded three deep as mail nodes of their own
    const TreeNode* archive = nullptr;
    // The type is compared too, so that a mail or an attachment named Archive cannot be taken for
    // the folder.
    for (const TreeNode* child : Children(*root))
        if (Text(*child, FILE_TYPE) == "FLD" && Text(*child, FILE_NAME) == "Archive")
            archive = child;
    ASSERT_NE(archive, nullptr);
    const TreeNode* level = MailNode(*archive, "Level 0");
    // Each embedded mail is a child of the mail that carries it: Level 0 holds Level 1, and so on
    // to Level 3. The walk stops at the first missing level, and the assertion after it reports
    // that.
    for (int depth = 1; depth <= 3 && level; ++depth)
        level = MailNode(*level, "Level " + std::to_string(depth));
    ASSERT_NE(level, nullptr);
    EXPECT_NE(Child(*level, "deepest.txt"), nullptr);
    // The summary is the last box the inspection shows, hence back().
    const std::string summary = ui.TextsOf("box").back();
    EXPECT_NE(summary.find("Number of Mail Attachment(s) inspected - [ 3 ]"), std::string::npos) << summary;
    EXPECT_TRUE(fs::is_empty(Work())) << "no temporary copy is left behind";
}

TEST_F(OutlookInspectionTest, DownloadedMailsAreTheirOwnBytesAndHostileNamesStayBelowWork)
{
    anchor->Mail.MailDownload = true;
    // Type 1 saves a mail as an .eml file; type 2, used further down, makes an HTML page.
    anchor->Mail.MailDownloadType = 1;
    // planted where the hostile mail's attachments would land
    const std::string mailFolder = Work() + "maildir.Inbox/Hostile attachment names#2026.03.04 10-00-00/";
    fs::create_directories(mailFolder);
    std::ofstream(mailFolder + "x") << "planted";
    std::ofstream(temp.File("outside")) << "outside";
    // A download that wrote through this link would change a file outside Work, so the name passwd
    // has to count as taken.
    fs::create_symlink(temp.File("outside"), mailFolder + "passwd");
    ASSERT_NE(Inspect(), nullptr);

    EXPECT_EQ(ReadAll(mailFolder + "x"), "planted");
    EXPECT_EQ(ReadAll(temp.File("outside")), "outside");
    const std::set<std::string> names = FileNames(mailFolder);
    // A taken name gets a number before its extension: the second same.txt becomes same (2).txt,
    // and the planted x and passwd push the attachments to x (2) and passwd (2). The underscore in
    // _CON.txt avoids CON, a device name reserved on Windows.
    for (const char* expected : {"x (2)", "passwd (2)", "_CON.txt", "_", "bell_name.txt", "same.txt", "same (2).txt",
                                 "Hostile attachment names.eml"})
        EXPECT_TRUE(names.contains(expected)) << expected;
    // The usual limit for a file name is 255 bytes, and size() counts bytes, so characters outside
    // ASCII use up more than one.
    for (const std::string& name : names)
        EXPECT_LE(name.size(), 255u) << name;
    // Both sides are made canonical, so a link in the path of the temporary folder cannot spoil
    // the prefix comparison.
    const std::string work = fs::canonical(Work()).string();
    for (const auto& entry : fs::recursive_directory_iterator(Work())) {
        // The planted link is still there and would resolve to the file outside, so links are left
        // out of this check.
        if (entry.is_symlink())
            continue;
        EXPECT_TRUE(fs::canonical(entry.path()).string().starts_with(work)) << entry.path();
    }
    // the .eml is the mail's own bytes
    const std::string source = MailFixtures + "maildir/new/";
    const std::string eml = Work() + "maildir.Inbox/Quarterly figures#2026.03.03 13-05-09/Quarterly figures.eml";
    ASSERT_TRUE(fs::exists(eml));
    // The files in the mail folder are not looked up by subject; it is enough that one of them has
    // the same bytes as the download.
    bool same = false;
    for (const auto& entry : fs::directory_iterator(source))
        same = same || ReadAll(entry.path().string()) == ReadAll(eml);
    EXPECT_TRUE(same);
    EXPECT_EQ(ReadAll(Work() + "maildir.Inbox/Quarterly figures#2026.03.03 13-05-09/figures.csv"),
              "region,total\nnorth,12\nsouth,30\n");
    // The dot joins only the profile and its top folder; a subfolder such as Archive follows as a
    // directory of its own.
    EXPECT_TRUE(fs::exists(Work() + "maildir.Inbox/Archive/Level 0#2026.03.05 10-00-00/Level 0.eml"));
}

TEST_F(OutlookInspectionTest, HtmlDownloadFallsBackToAPageMadeFromTheText)
{
    testsupport::TempFolder profile;
    // A mail folder here is a directory with new and cur inside. The profile directory is called
    // Mail, which is why the downloads land below Mail.Inbox.
    fs::create_directories(profile.Path() + "/Mail/Inbox/new");
    fs::create_directories(profile.Path() + "/Mail/Inbox/cur");
    // The blank line ends the headers, and with no content type the body is plain text, so there
    // is no HTML part to save.
    std::ofstream(profile.Path() + "/Mail/Inbox/new/1.script")
        << "Subject: tags\nDate: Mon, 02 Mar 2026 08:00:00 +0000\n\nclick <script>alert(\"x\")</script> & go\n";
    platform::mail::SetProfileFolder(profile.Path() + "/Mail");
    anchor->Mail.MailDownload = true;
    anchor->Mail.MailDownloadType = 2;
    ASSERT_NE(Inspect(), nullptr);
    const std::string folder = Work() + "Mail.Inbox/tags#2026.03.02 08-00-00/";
    // The page takes the place of the missing HTML part, and no .eml is written beside it.
    EXPECT_EQ(FileNames(folder), std::set<std::string>{"tags.html"});
    const std::string page = ReadAll(folder + "tags.html");
    // The body's tags have to arrive escaped, so that they show as text; the element count below
    // confirms this with a real HTML parser.
    EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos) << page;
    EXPECT_EQ(ScriptElements(folder + "tags.html"), "0");
    // The error log still receives an entry for this mail, even though the page made from the text
    // exists.
    EXPECT_NE(ReadAll(Work() + "OutlookDownloadErrorLog.txt").find("is not successfully downloaded !"),
              std::string::npos);
}

// A subject's "/" is a character of one name: the mail is downloaded into one folder named after it.
TEST_F(OutlookInspectionTest, ASubjectWithSlashesIsOneName)
{
    testsupport::TempFolder profile;
    fs::create_directories(profile.Path() + "/Mail/Inbox/new");
    fs::create_directories(profile.Path() + "/Mail/Inbox/cur");
    // The blanks before the first slash are dropped and each slash becomes an underscore, so the
    // subject turns into "_ _ _Q1_Q2 plan".
    std::ofstream(profile.Path() + "/Mail/Inbox/new/1.slash")
        << "Subject:  / / /Q1/Q2 plan\nDate: Mon, 02 Mar 2026 08:00:00 +0000\n\nbody\n";
    platform::mail::SetProfileFolder(profile.Path() + "/Mail");
    anchor->Mail.MailDownload = true;
    anchor->Mail.MailDownloadType = 1;
    ASSERT_NE(Inspect(), nullptr);
    for (const std::string& box : ui.TextsOf("box"))
        EXPECT_EQ(box.find("Unable To Create Directory"), std::string::npos) << box;
    // Comparing the whole set shows that the slashes made no further directories: one folder for
    // the mail, with one file in it.
    EXPECT_EQ(FileNames(Work() + "Mail.Inbox/"), std::set<std::string>{"_ _ _Q1_Q2 plan#2026.03.02 08-00-00"});
    EXPECT_EQ(FileNames(Work() + "Mail.Inbox/_ _ _Q1_Q2 plan#2026.03.02 08-00-00/"),
              std::set<std::string>{"_ _ _Q1_Q2 plan.eml"});
}

TEST_F(OutlookInspectionTest, StopOnTheSecondMailDropsTheTree)
{
    ui.StopAtPoll(3); // the box's first line, the first mail, then the second
    // The first mail was already taken in when the stop came, but no partial tree is kept: the
    // catalogue, the pending result and the temporary files are all gone.
    EXPECT_EQ(Inspect(), nullptr);
    EXPECT_EQ(anchor->PendingResult.Get(), nullptr);
    const auto messages = ui.TextsOf("message");
    EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                           [](const std::string& m) { return m.find("has been aborted") != std::string::npos; }),
              messages.end());
    EXPECT_TRUE(fs::is_empty(Work()));
}

TEST_F(OutlookInspectionTest, AnAttachedMboxIsInspectedAndDetachedAgain)
{
    // Takes the place of the dialogs. Browse is handed the running inspection, so it can attach a
    // file just as a user's choice would.
    struct AttachingPrompts : OutlookPrompts {
        std::string file;
        bool ShowStartupInformation(WindowHandle) override { return true; }
        // A file the profile holds already is refused; the first attach stays chosen.
        bool Browse(OutlookInspection& inspection, WindowHandle) override
        {
            attached = inspection.AttachPstFile(file);
            // The order matters: the first call opens the file, and the second is refused because
            // that same file is now open.
            refused = !inspection.AttachPstFile(file);
            return true;
        }
        bool attached = false;
        bool refused = false;
        bool ShowSecurityInformation(WindowHandle) override { return true; }
    } prompts;
    prompts.file = MailFixtures + "local-folders/Inbox";
    OutlookPrompts* previous = SetOutlookPrompts(&prompts);
    const TreeNode* root = Inspect();
    // The earlier prompts go back before the first ASSERT, which would leave the function early
    // and keep the inspection pointing at a local object that no longer exists.
    SetOutlookPrompts(previous);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(prompts.attached && prompts.refused);
    EXPECT_EQ(Text(*root, FILE_NAME), "Inbox");
    EXPECT_EQ(Text(*root, FILE_LOCATION), "Inbox") << "an attached store's top folder has no parent chain";
    // The subject must come back as UTF-8, with characters from more than one script intact.
    EXPECT_NE(MailNode(*root, "Grüße aus Zürich – 東京"), nullptr);
    const auto boxes = ui.TextsOf("box");
    EXPECT_NE(std::find_if(boxes.begin(), boxes.end(),
                           [](const std::string& b) {
                               return b.find("is already open in the mail profile") != std::string::npos;
                           }),
              boxes.end());
}

TEST_F(OutlookInspectionTest, AnAttachedPersonalFoldersFileInspectsAndDownloadsLikeAMailFolder)
{
    struct AttachingPrompts : OutlookPrompts {
        std::string file;
        bool ShowStartupInformation(WindowHandle) override { return true; }
        bool Browse(OutlookInspection& inspection, WindowHandle) override { return inspection.AttachPstFile(file); }
        bool ShowSecurityInformation(WindowHandle) override { return true; }
    } prompts;
    prompts.file = MailFixtures + "pst/store.pst";
    anchor->Mail.AttachmentScan = true;
    anchor->Mail.MailDownload = true;
    anchor->Mail.MailDownloadType = 1;
    OutlookPrompts* previous = SetOutlookPrompts(&prompts);
    const TreeNode* root = Inspect();
    SetOutlookPrompts(previous);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Text(*root, FILE_NAME), "Personal Folders");
    // The root here is the file's top folder, with Inbox one level below it; for the attached mbox
    // above, the root is Inbox itself.
    const TreeNode* inbox = Child(*root, "Inbox");
    ASSERT_NE(inbox, nullptr);
    const TreeNode* figures = MailNode(*inbox, "Quarterly figures – Grüße");
    ASSERT_NE(figures, nullptr);
    EXPECT_NE(Child(*figures, "figures.csv"), nullptr);
    EXPECT_NE(Child(*figures, "report.bin"), nullptr);
    ASSERT_NE(Child(*inbox, "Projects"), nullptr);
    EXPECT_NE(MailNode(*Child(*inbox, "Projects"), "Project plan"), nullptr);

    // every mail lands below Work as an .eml beside its attachments, the large one whole
    std::set<std::string> emls;
    std::string report;
    // The mails lie in different folders, so the whole of Work is walked and only the file names
    // are compared.
    for (const auto& entry : fs::recursive_directory_iterator(Work())) {
        if (entry.path().extension() == ".eml")
            emls.insert(entry.path().filename().string());
        if (entry.path().filename() == "report.bin")
            report = ReadAll(entry.path().string());
    }
    for (const char* name :
         {"Quarterly figures – Grüße.eml", "Page only.eml", "Carrier.eml", "Project plan.eml", "Re_ figures.eml"})
        EXPECT_TRUE(emls.contains(name)) << name;
    ASSERT_EQ(report.size(), 12000u);
    // Byte i of the fixture is (i * 37 + 11) mod 256: 11, 48, 85 and so on, with 14 at index 7. A
    // lost or shifted piece therefore shows at the first wrong index. The cast keeps bytes above
    // 127 from turning negative where char is signed.
    for (size_t i = 0; i < report.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(report[i]), (i * 37 + 11) % 256) << i;
}

TEST_F(OutlookInspectionTest, APasswordProtectedPersonalFoldersFileIsRefused)
{
    struct AttachingPrompts : OutlookPrompts {
        bool ShowStartupInformation(WindowHandle) override { return true; }
        bool Browse(OutlookInspection& inspection, WindowHandle) override
        {
            attached = inspection.AttachPstFile(MailFixtures + "pst/locked.pst");
            return false;
        }
        bool ShowSecurityInformation(WindowHandle) override { return true; }
        // Starts as true, so the check for false passes only if Browse ran and AttachPstFile
        // refused the file.
        bool attached = true;
    } prompts;
    OutlookPrompts* previous = SetOutlookPrompts(&prompts);
    // The returned tree is of no interest here; the test looks at the refusal and at the box that
    // explains it.
    Inspect();
    SetOutlookPrompts(previous);
    EXPECT_FALSE(prompts.attached);
    const auto boxes = ui.TextsOf("box");
    EXPECT_NE(std::find_if(boxes.begin(), boxes.end(),
                           [](const std::string& b) { return b.find("password protected") != std::string::npos; }),
              boxes.end());
}

// A mail's bytes hold its attachments and the mails it carries, so the mail shows its file's size
// and every total above counts those bytes once, again after another statistics pass.
TEST_F(OutlookInspectionTest, AMailShowsItsStoredSizeAndTotalsCountItOnce)
{
    testsupport::TempFolder profile;
    const std::string inbox = profile.Path() + "/Mail/Inbox";
    fs::create_directories(inbox + "/new");
    fs::create_directories(inbox + "/cur");
    const std::string file = inbox + "/new/1.carrier";
    // One mail with three parts: a text, a CSV attachment and a complete second mail. The size of
    // this file already covers all three.
    std::ofstream(file, std::ios::binary)
        << "From: a@example.org\nSubject: carrier\nDate: Mon, 02 Mar 2026 08:00:00 +0000\nMIME-Version: 1.0\n"
           "Content-Type: multipart/mixed; boundary=\"B\"\n\n"
           "--B\nContent-Type: text/plain\n\nsee attached\n"
           "--B\nContent-Type: text/csv\nContent-Disposition: attachment; filename=\"n.csv\"\n\na,b\n1,2\n"
           "--B\nContent-Type: message/rfc822\n\nFrom: b@example.org\nSubject: inner\n\ninner text\n"
           "--B--\n";
    platform::mail::SetProfileFolder(profile.Path() + "/Mail");
    anchor->Mail.AttachmentScan = true;
    TreeNode* root = Inspect();
    ASSERT_NE(root, nullptr);
    const TreeNode* carrier = MailNode(*root, "carrier");
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(MailNode(*carrier, "inner"), nullptr);
    ASSERT_NE(Child(*carrier, "n.csv"), nullptr);
    // The property comes as an untyped pointer to a 64-bit number. A missing value gives -1, which
    // no file size can equal.
    const auto size = [](const TreeNode& node) {
        const auto* value = static_cast<const int64_t*>(node.GetProperty(FILE_SIZE));
        return value ? *value : -1;
    };
    const auto stored = static_cast<int64_t>(fs::file_size(file));
    // Pass 0 checks the sizes the inspection left, and passes 1 and 2 check them after one and two
    // further statistics runs. If a run added to the old totals, or counted the attachment and the
    // inner mail again, the root would exceed the stored size.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(size(*carrier), stored) << "pass " << pass;
        EXPECT_EQ(size(*root), stored) << "pass " << pass;
        anchor->PendingResult.Get()->ComputeStatistics();
    }
}
