// The class through the library as the program binds it, and the members nothing calls.
#include "DatabaseTestSupport.h"

#include "platform/office/dao/Database.h"

using namespace dbtest;
using namespace platform::com;

namespace {

// Checks the export class from two sides. ClassTest creates it by ProgID and reaches its members
// by name through IDispatch, while MembersTest holds the C++ object and fills by hand the public
// fields a member reads before calling it. Results that land in a database are read back from the
// file with SQL after the object has closed it.
class ClassTest : public xmltest::LibraryTest {};

TEST_F(ClassTest, CreatedByProgIdAndDrivenByName)
{
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID("Merrowbind.clsExportAppend", &clsid), S_OK);
    ComPtr<IDispatch> object;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid()), S_OK);
    Variant level;
    ASSERT_EQ(Invoke(object.Get(), u"ErrorLevel", DISPATCH_PROPERTYGET, nullptr, &level), S_OK);
    EXPECT_EQ(level.vt, VT_I2);
    EXPECT_EQ(level.iVal, 0);
    Put(object.Get(), u"FilePropMaster", "/nowhere/ExportMaster.txt");
    EXPECT_EQ(Get(object.Get(), u"FilePropMaster"), "/nowhere/ExportMaster.txt");
    // The master path names no file, so the run stops with 1 and leaves its reason in
    // ErrorMessage.
    EXPECT_EQ(Call(object.Get(), u"ExportAccess"), 1);
    EXPECT_EQ(Get(object.Get(), u"ErrorMessage"), "Property Master Does Not Exist");
    // Blanks are cut at both ends but a TAB is kept; a number comes back as its text, and an empty
    // Variant as an empty string.
    for (const auto& [value, text] : {std::pair{Variant(u"  a b  "), "a b"}, std::pair{Variant(int16_t{12}), "12"},
                                      std::pair{Variant(u"\ta "), "\ta"}, std::pair{Variant(), ""}}) {
        Variant argument(value), result;
        ASSERT_EQ(Invoke(object.Get(), u"fnTrim", DISPATCH_METHOD, &argument, &result), S_OK);
        EXPECT_EQ(BstrToUtf8(result.bstrVal), text);
    }
}

class MembersTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // FILE_NAME stands here twice, with types 5 and 4, to show which entry a lookup takes;
        // type 9 of ODD is one that Create_DB has no field type for.
        object_.MasterPropNames = {"FILE_NAME", "FILE_SIZE", "ODD", "IS_READONLY", "FILE_NAME"};
        object_.MasterPropTypes = {5, 2, 9, 3, 4};
        object_.MasterCount = 5;
        object_.DBFileName = db_;
    }
    ClsExportAppend object_;
};

TEST_F(MembersTest, TypeOfAMasterName)
{
    EXPECT_EQ(object_.GetPropType("FILE_SIZE"), 2);
    // Names are compared with their case.
    EXPECT_EQ(object_.GetPropType("file_size"), 0);
    EXPECT_EQ(object_.GetPropType("FILE_NAME"), 5); // the first of two entries
    EXPECT_EQ(object_.fnGetMasterType("NOT_THERE"), 0);
    EXPECT_EQ(object_.ExportColCount, 6);
    // The search is bounded by MasterCount and not by the list, so with 0 a listed name isn't
    // found.
    object_.MasterCount = 0;
    EXPECT_EQ(object_.GetPropType("FILE_SIZE"), 0);
    object_.MasterCount = 7; // a master list shorter than its count
    EXPECT_EQ(object_.GetPropType("NOT_THERE"), -1);
}

TEST_F(MembersTest, CreateDbBuildsTypedFieldsAndCarriesTheTypeOver)
{
    object_.AccessApp = std::make_unique<platform::dao::AccessApplication>();
    object_.ExportColNames = {"FILE_SIZE", "ODD", "IS_READONLY", "F_T_H", "F_L_H", "T_P_H"};
    // The first three names become fields; F_T_H, F_L_H and T_P_H lie beyond the count and are
    // left out.
    object_.FieldColCount = 3;
    ASSERT_TRUE(object_.Create_DB()) << object_.ErrorMessage;
    object_.Db->Close();
    // ODD has no type of its own and takes INTEGER from FILE_SIZE, the field before it. Changing
    // the order of the names would change its type.
    EXPECT_EQ(Sql(db_, "SELECT name, type FROM pragma_table_info('Quiddex')"),
              "FILE_SIZE|INTEGER\nODD|INTEGER\nIS_READONLY|VARCHAR(255)\n");
    EXPECT_EQ(Sql(db_, "SELECT count(*) FROM pragma_table_info('Quiddex Parameters')"), "9\n");

    ClsExportAppend missing;
    missing.AccessApp = std::make_unique<platform::dao::AccessApplication>();
    missing.DBFileName = temp_.File("b.db");
    // This object has no master list at all, so the name can't be resolved: Create_DB fails and
    // reports it in a box.
    missing.ExportColNames = {"UNKNOWN"};
    missing.FieldColCount = 1;
    EXPECT_FALSE(missing.Create_DB());
    ASSERT_FALSE(boxes_.Boxes().empty());
    EXPECT_EQ(boxes_.Boxes().back().title, "ExportAppend");
    EXPECT_NE(boxes_.Boxes().back().text.find("[Create_Db()]"), std::string::npos);
}

TEST_F(MembersTest, HyperlinkBaseIsRemovedOnlyForRelativeLinks)
{
    platform::dao::Database::CreateEmpty(db_);
    object_.Db = platform::dao::Database::Open(db_);
    object_.Db->SetProperty("SummaryInfo", "", "Hyperlink base", 10, platform::dao::Value(std::string("/base")));
    object_.pub_str_RHlink = "0";
    EXPECT_TRUE(object_.fnRemoveHyperlinkBase());
    EXPECT_TRUE(object_.Db->GetProperty("SummaryInfo", "", "Hyperlink base"));
    // Blanks around the number don't matter: " -1 " still counts as relative links and removes the
    // property, where "0" above kept it.
    object_.pub_str_RHlink = " -1 ";
    EXPECT_TRUE(object_.fnRemoveHyperlinkBase());
    EXPECT_FALSE(object_.Db->GetProperty("SummaryInfo", "", "Hyperlink base"));
    EXPECT_TRUE(object_.fnRemoveHyperlinkBase()); // none left: nothing changes
    // An empty text is no number, which ends in VB's type mismatch, error 13, instead of being
    // read as 0.
    object_.pub_str_RHlink = "";
    EXPECT_FALSE(object_.fnRemoveHyperlinkBase());
    EXPECT_NE(object_.ErrorMessage.find("VB Runtime Error :-\r\nError Code = 13"), std::string::npos);
}

TEST_F(MembersTest, HelperColumnsAreHiddenOnce)
{
    platform::dao::Database::CreateEmpty(db_);
    object_.Db = platform::dao::Database::Open(db_);
    // Just two of the three helper columns exist; the absent T_P_H must not make the call fail.
    object_.Db->Execute("CREATE TABLE \"Quiddex\" (\"F_T_H\" VARCHAR(255), \"F_L_H\" VARCHAR(255))");
    EXPECT_TRUE(object_.fnHideHelperColumns());
    // The second call meets the properties the first one set and must leave one row for each
    // column.
    EXPECT_TRUE(object_.fnHideHelperColumns());
    object_.Db->Close();
    EXPECT_EQ(Sql(db_, "SELECT Field, Value FROM DaoProperties WHERE Name = 'ColumnHidden' ORDER BY Field"),
              "F_L_H|1\nF_T_H|1\n");
}

} // namespace
