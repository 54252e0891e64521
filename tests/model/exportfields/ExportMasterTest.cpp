/*
 * Pins the export's field table to the attribute table and checks the ExportMaster that offers its
 * fields. The first test compares the two tables row by row and lists the ids that may differ, so
 * a change to one table alone shows up here. The others each build their own master, because the
 * cursor and the value widths are state inside it. A walk has to begin with GetFirstField before
 * GetNextField gives anything.
 */
#include "model/exportfields/ExportMaster.h"

#include "model/attributes/AttributeTable.h"
#include "model/exportfields/ExportFieldTable.h"
#include "shared/log/Exception.h"

#include <gtest/gtest.h>

#include <set>

TEST(ExportFieldTable, DiffersFromTheAttributeTableOnlyInStateAndImposeable)
{
    const std::set<int32_t> shownForExport = {3, 9, 10, 20, 22, 51};
    // These four go from State 8 to State 4, and they turn up again among the chosen fields of a
    // new master.
    const std::set<int32_t> chosenBookkeeping = {196, 197, 198, 199};
    // Ids 9 and 10 are also in the first set, which is why State and Imposeable are checked by
    // separate conditions below.
    const std::set<int32_t> notImposeable = {7, 8, 9, 10, 11, 13, 16, 27, 33, 34, 38, 52};
    // The size bounds the index used for both tables, and with Id equal to the index the ids run
    // from 0 to 199.
    ASSERT_EQ(ExportFieldTable.size(), 200u);
    for (std::size_t i = 0; i < ExportFieldTable.size(); ++i) {
        const AttributeTableRow& e = ExportFieldTable[i];
        const AttributeTableRow& a = AttributeTable[i];
        SCOPED_TRACE(a.Key);
        EXPECT_EQ(e.Id, static_cast<int32_t>(i));
        EXPECT_EQ(e.Key, a.Key);
        EXPECT_EQ(e.Category, a.Category);
        EXPECT_EQ(e.DisplayName, a.DisplayName);
        EXPECT_EQ(e.ValueType, a.ValueType);
        EXPECT_EQ(e.InitialValueWidth, a.InitialValueWidth);
        EXPECT_EQ(e.ControlId, a.ControlId);
        EXPECT_EQ(e.ColumnWidth, a.ColumnWidth);
        EXPECT_EQ(e.IsAttribute, a.IsAttribute);
        EXPECT_EQ(e.SecondFlag, a.SecondFlag);
        const int32_t id = e.Id;
        if (shownForExport.count(id)) {
            EXPECT_EQ(a.State, 2u);
            EXPECT_EQ(e.State, 8u);
        } else if (chosenBookkeeping.count(id)) {
            EXPECT_EQ(a.State, 8u);
            EXPECT_EQ(e.State, 4u);
        } else {
            EXPECT_EQ(e.State, a.State);
        }
        if (notImposeable.count(id)) {
            EXPECT_EQ(a.Imposeable, 1);
            EXPECT_EQ(e.Imposeable, 0);
        } else {
            EXPECT_EQ(e.Imposeable, a.Imposeable);
        }
    }
}

TEST(ExportMaster, NewMasterChoosesTheShownFields)
{
    ExportMaster master;
    EXPECT_EQ(master.Count, 200);
    // 200 is one past the last id; an index outside the range on either side gives null.
    EXPECT_EQ(master.GetField(200), nullptr);
    EXPECT_EQ(master.GetField(-1), nullptr);
    ASSERT_NE(master.GetField(199), nullptr);
    EXPECT_EQ(master.GetField(199)->Key, "INSPECTION_ID");

    std::vector<int32_t> chosen;
    for (const auto& field : master.Fields) {
        if (field->IsChosen())
            chosen.push_back(field->Id);
    }
    // Fields whose State is 8 in the export table, such as 3 and 20, are not chosen at the start.
    EXPECT_EQ(chosen, (std::vector<int32_t>{0, 196, 197, 198, 199}));
}

TEST(ExportMaster, FieldsCarryTheirFlags)
{
    ExportMaster master;
    const ExportField& name = *master.GetField(0);
    EXPECT_EQ(name.DisplayName, "File Name");
    EXPECT_EQ(name.Alignment, 2);
    // Comparing the whole value also proves that no other flag, Imposeable included, is set on the
    // file name.
    EXPECT_EQ(name.Flags, ExportFieldFlag::Chosen | ExportFieldFlag::SecondFlag | ExportFieldFlag::IsAttribute);
    // TITLE is imposeable in both tables; FILE_CREATE_DATE only in the attribute table.
    EXPECT_TRUE(master.GetField(20)->Flags & ExportFieldFlag::Imposeable);
    EXPECT_FALSE(master.GetField(7)->Flags & ExportFieldFlag::Imposeable);
}

TEST(ExportMaster, CursorWalksAllFieldsAndThenGivesNull)
{
    ExportMaster master;
    // Without GetFirstField there is no current position to move on from.
    EXPECT_EQ(master.GetNextField(), nullptr);
    int count = 0;
    // Each id is compared with the count before it is raised, so the walk must give 0, 1, 2 and so
    // on to 199 without a gap.
    for (ExportField* field = master.GetFirstField(); field; field = master.GetNextField())
        EXPECT_EQ(field->Id, count++);
    EXPECT_EQ(count, 200);
    EXPECT_EQ(master.GetNextField(), nullptr);
}

TEST(ExportMaster, FindByDisplayNameIgnoresCase)
{
    ExportMaster master;
    ASSERT_NE(master.FindFieldByDisplayName("file name"), nullptr);
    EXPECT_EQ(master.FindFieldByDisplayName("file name")->Id, 0);
    EXPECT_EQ(master.FindFieldByDisplayName("no such field"), nullptr);
}

TEST(ExportMaster, ResetTextWidthsTouchesOnlyTextFields)
{
    ExportMaster master;
    // Both widths start above zero so that a reset would be visible; field 0 is a text field and
    // field 3 is not.
    master.GetField(0)->ValueWidth = 40;
    master.GetField(3)->ValueWidth = 12;
    master.ResetTextWidths();
    EXPECT_EQ(master.GetField(0)->ValueWidth, 0);
    EXPECT_EQ(master.GetField(3)->ValueWidth, 12);
}
