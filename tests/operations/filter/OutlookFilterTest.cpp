// The Outlook inspection asks about and applies the pre-inspection filter as the folder
// inspection does: a Files level tests mails and attachments and leaves the mail folders in.
#include "inspection/InspectionPrompts.h"
#include "inspection/OutlookInspection.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "operations/filter/ConditionOperator.h"
#include "operations/filter/InspectionFilters.h"
#include "operations/filter/Filter.h"
#include "platform/mail/store/MailProfile.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <unistd.h>

namespace Op = ConditionOperator;

namespace {

// Installs itself as the active prompts for as long as it lives and puts the earlier ones back
// when destroyed, so it must be a local that ends with the test.
class AnsweringPrompts : public InspectionPrompts {
public:
    AnsweringPrompts() : previous_(SetInspectionPrompts(this)) {}
    ~AnsweringPrompts() override { SetInspectionPrompts(previous_); }
    void AskComputeDigest(WindowHandle) override {}
    bool AskApplyFilter(WindowHandle) override
    {
        // Records the mode at the moment of the question, because the test needs to know that the
        // inspection had already switched to its pre-inspection state by then. Returning true
        // makes the filter apply.
        askedInPreMode.push_back(TheAnchor->PreFilter.PreInspectionMode);
        return true;
    }
    std::vector<bool> askedInPreMode;

private:
    InspectionPrompts* previous_;
};

// Gathers name and type of the node and everything below it. A multiset keeps repeated names, and
// the type tells a folder from a mail with the same name. Every node must have attributes here.
void Collect(const TreeNode& node, std::multiset<std::string>& names)
{
    names.insert(std::string(node.GetAttributes()->GetTextValue(FILE_NAME)) + "/"
                 + std::string(node.GetAttributes()->GetTextValue(FILE_TYPE)));
    for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
        Collect(*child, names);
}

class OutlookFilterTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf",
                                                  "OutlookFilterLog-" + std::to_string(::getpid()) + ".txt");
        // The mails come from a fixture folder, so the expected names are those of its contents.
        // The setting is global and TearDown clears it again.
        platform::mail::SetProfileFolder(std::string(QDX_FIXTURES_DIR) + "/mail/maildir");
        anchor->Mail.OutlookShowTip = false;
        anchor->Mail.OutlookShowInfo = false;
        anchor->Mail.OutlookTraversalMode = 2;
    }
    void TearDown() override
    {
        // The path is copied first because the anchor that holds it is destroyed before the log is
        // removed. The pending result is released while the anchor still exists.
        const std::string log = anchor->Folders.ExceptionLogPath;
        anchor->PendingResult.Reset();
        platform::mail::SetProfileFolder({});
        anchor.reset();
        std::filesystem::remove(log);
    }

    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::unique_ptr<Anchor> anchor;
    InspectionFilters filters;
};

TEST_F(OutlookFilterTest, AFilesLevelKeepsTheMatchingMailsAndEveryMailFolder)
{
    CountedRef<AttributeTemplate> catalogue(new AttributeTemplate(DefaultTemplateName));
    auto* filter = new Filter;
    // The value sits in the low position and the high one is empty, since StartsWith needs a
    // single text.
    OwnedPtr<ConditionExpr> condition = CreateConditionExpr("File Name", *catalogue, Op::StartsWith, "", "Quarterly",
                                                            *ReducedOperatorRowIndex(128, Op::StartsWith));
    ASSERT_TRUE(filter->AddCondition(0, condition));
    // From here the filter belongs to filters.Pre, so the test must not delete it.
    filters.Pre.Reset(filter);
    AnsweringPrompts prompts;
    ASSERT_NE(InspectOutlook(OutlookInspectionInputsOf(*TheAnchor), nullptr), nullptr);
    ASSERT_TRUE(anchor->PendingResult);
    // One entry with true means that the question came exactly once and in pre-inspection mode.
    EXPECT_EQ(prompts.askedInPreMode, std::vector<bool>{true});

    std::multiset<std::string> names;
    Collect(*anchor->PendingResult->GetRoot(), names);
    // Everything that survived has to be a mail folder or match the condition by its own name.
    // Archive does not begin with Quarterly and stays because it is a folder.
    for (const std::string& name : names) {
        const bool folder = name.ends_with("/FLD");
        EXPECT_TRUE(folder || name.starts_with("Quarterly")) << name;
    }
    EXPECT_TRUE(names.count("Archive/FLD"));
    EXPECT_TRUE(names.count("Quarterly figures.eml/eml")) << "the mail's own leaf";
    // An attachment is judged by its own name: figures.csv goes although the mail that holds it
    // matches.
    EXPECT_FALSE(names.count("figures.csv/csv")) << "its attachment is refused";
}

} // namespace
