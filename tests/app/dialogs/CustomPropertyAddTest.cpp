// "Add Custom Attributes": what it refuses, with its boxes, and the definitions its OK adds.
#include "app/AttributeDialogsSupport.h"

#include "model/attributes/CustomAttributeDefinition.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "support/ScriptedUserInterface.h"

#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Reads the names as the list holds them, without outer blanks: "  Reviewer  " comes back as
// "Reviewer".
QStringList RowNames(CCustomPropertyAdd& dialog)
{
    const auto* rows = Control<QTreeWidget>(&dialog, IDC_CUSTOM_ROWS);
    QStringList names;
    for (int row = 0; row < rows->topLevelItemCount(); ++row)
        names << rows->topLevelItem(row)->text(0);
    return names;
}

// Gives no sign of success: whether the row was taken or refused shows only in the boxes and the
// rows. An empty type stands for no choice.
void Add(CCustomPropertyAdd& dialog, const QString& name, const QString& type)
{
    EnterCustomAttribute(dialog, name, type);
    Control<QPushButton>(&dialog, IDC_CUSTOM_ADD_ROW)->click();
}

// One way to be refused or ignored. Boxes and rows are compared in full, so an empty list means
// that there must be none.
struct RefusalCase {
    const char* name;
    std::function<void(CCustomPropertyAdd&)> steps;
    std::vector<std::string> boxes;
    QStringList rows;
};

// The end of the box text, beginning with the blank and quote that follow the name: "title" gives
// "Attribute ' title ' Already Exist...".
const std::string AlreadyThere = " ' Already Exist In Your Attribute Set. Please Select A Different Name";

// Names are compared without outer blanks and without regard to case, against the catalogue as
// well as the rows already listed. The box repeats the trimmed name in the case it was typed: "
// CLIENT " is reported as "CLIENT".
TEST(CustomPropertyAddTest, RefusesWithItsBoxesAndKeepsTheEntry)
{
    const std::vector<RefusalCase> cases = {
        {"empty name", [](CCustomPropertyAdd& d) { Add(d, "", "Text"); }, {"Please Enter The Attribute Name"}, {}},
        {"only blanks", [](CCustomPropertyAdd& d) { Add(d, "   ", "Text"); }, {"Please Enter The Attribute Name"}, {}},
        {"no type", [](CCustomPropertyAdd& d) { Add(d, "Reviewer", ""); }, {"Please Select The Attribute Type"}, {}},
        {"a fixed attribute in other case",
         [](CCustomPropertyAdd& d) { Add(d, "title", "Text"); },
         {"Attribute ' title" + AlreadyThere},
         {}},
        {"a custom attribute of the catalogue",
         [](CCustomPropertyAdd& d) { Add(d, " CLIENT ", "Date"); },
         {"Attribute ' CLIENT" + AlreadyThere},
         {}},
        {"a row of the list in other case",
         [](CCustomPropertyAdd& d) {
             // This first Add succeeds without a box, so the one box expected belongs to the
             // second.
             Add(d, "Reviewer", "Text");
             Add(d, "REVIEWER", "Number");
         },
         {"Attribute ' REVIEWER" + AlreadyThere},
         {"Reviewer"}},
        {"Add twice without a change",
         [](CCustomPropertyAdd& d) {
             Add(d, "  Reviewer  ", "Text");
             // The entry stays in place after a successful Add. Were it checked again it would be
             // refused as a duplicate of its own row; being unchanged, it is ignored without a
             // box.
             Control<QPushButton>(&d, IDC_CUSTOM_ADD_ROW)->click();
         },
         {},
         {"Reviewer"}},
        {"OK with no rows",
         [](CCustomPropertyAdd& d) { Control<QPushButton>(&d, IDOK)->click(); },
         {"Please Add An Attribute"},
         {}},
    };
    for (const RefusalCase& c : cases) {
        // Recorder, catalogue and dialog are new for each case, so neither boxes nor rows are left
        // from the one before.
        testsupport::ScriptedUserInterface ui;
        AttributeTemplate catalogue(DefaultTemplateName);
        CCustomPropertyAdd dialog(nullptr, catalogue);
        // Shown without a modal loop, so the steps run straight through and a refused OK can be
        // told by the dialog still being visible.
        dialog.show();
        c.steps(dialog);
        EXPECT_EQ(ui.TextsOf("box"), c.boxes) << c.name;
        for (const testsupport::ShownText& shown : ui.Shown())
            EXPECT_EQ(shown.caption, "Custom Property Add") << c.name;
        EXPECT_EQ(RowNames(dialog), c.rows) << c.name;
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        // Holds for the cases with an accepted row too: rows reach the catalogue only through an
        // OK that succeeds.
        EXPECT_EQ(catalogue.GetCount(), 227) << c.name;
    }
}

TEST(CustomPropertyAddTest, ChoosingARowPutsItBackIntoTheEntryAndRemoveDeletesIt)
{
    testsupport::ScriptedUserInterface ui;
    AttributeTemplate catalogue(DefaultTemplateName);
    CCustomPropertyAdd dialog(nullptr, catalogue);
    Add(dialog, "Reviewer", "Boolean");
    Add(dialog, "Due", "Date");
    auto* rows = Control<QTreeWidget>(&dialog, IDC_CUSTOM_ROWS);
    // Making the row current is enough to fill the entry; no click or button is needed.
    rows->setCurrentItem(rows->topLevelItem(0));
    EXPECT_EQ(Control<QLineEdit>(&dialog, IDC_CUSTOM_NAME)->text(), "Reviewer");
    EXPECT_EQ(Control<QComboBox>(&dialog, IDC_CUSTOM_TYPE)->currentText(), "Boolean");
    // The copied entry is no change: Add does nothing, not even refuse it.
    Control<QPushButton>(&dialog, IDC_CUSTOM_ADD_ROW)->click();
    EXPECT_TRUE(ui.Shown().empty());
    // The ignored Add left Reviewer as the current row, so that is the one removed and Due
    // remains.
    Control<QPushButton>(&dialog, IDC_CUSTOM_REMOVE_ROW)->click();
    EXPECT_EQ(RowNames(dialog), QStringList({"Due"}));
}

TEST(CustomPropertyAddTest, OkAddsEachRowWithTheNextIdsAndShowsItLast)
{
    testsupport::ScriptedUserInterface ui;
    AttributeTemplate catalogue(DefaultTemplateName);
    // File Name is already shown in a fresh catalogue. Size is put behind it so that "last" means
    // after more than the fixed first column.
    catalogue.AppendSelected(FILE_SIZE);
    const int32_t count = catalogue.GetCount();
    CCustomPropertyAdd dialog(nullptr, catalogue);
    WhenCustomDialogAdds({{"Reviewer", "Text"}, {"Due", "Date"}, {"Pages read", "Number"}, {"Approved", "Boolean"}});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(ui.Shown().empty());
    struct Expected {
        const char* name;
        uint32_t valueType;
    };
    const std::vector<Expected> expected = {{"Reviewer", PropertyType::Text},
                                            {"Due", PropertyType::Date},
                                            {"Pages read", PropertyType::Number},
                                            {"Approved", PropertyType::YesNo}};
    ASSERT_EQ(catalogue.GetCount(), count + 4);
    std::vector<int32_t> shown{FILE_NAME, FILE_SIZE};
    // The ids follow the order of the rows: Reviewer gets count, Due count + 1, and so on up to
    // count + 3.
    for (int32_t offset = 0; offset < 4; ++offset) {
        const AttributeDefinition* definition = catalogue.FindDefinition(count + offset);
        ASSERT_NE(definition, nullptr);
        const Expected& e = expected[static_cast<std::size_t>(offset)];
        EXPECT_EQ(definition->GetDisplayName(), e.name);
        EXPECT_EQ(definition->GetValueType(), e.valueType) << e.name;
        // The category does not depend on the type: all four have the same one.
        EXPECT_EQ(definition->GetCategory(), 256u);
        shown.push_back(count + offset);
    }
    EXPECT_EQ(SelectedIds(catalogue), shown);
    // Found by its name afterwards, whatever the case, so it is not offered twice.
    EXPECT_EQ(IdOf(catalogue, "REVIEWER"), count);
}

} // namespace
