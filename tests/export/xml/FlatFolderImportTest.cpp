// A workbook whose data hold one folder of many files, in an order of their own (names equal but
// for case among them), imports with every name there and the folder's children in the order a
// folder keeps: containers first, then names without case, equal names in the order read.
#include "ImportSupport.h"
#include "support/AnchorImportContext.h"

#include "model/values/NameCompare.h"
#include "operations/import/ImportExcel.h"

#include <algorithm>

namespace {

constexpr int Files = 3000;

// The scrambled name of the i-th file row; two rows share each name but for its case.
std::string FileName(int i)
{
    const int n = (i * 1237) % Files;
    return (n % 2 == 0 ? "f" : "F") + std::to_string(n / 2) + ".txt";
}

} // namespace

TEST_F(ImportTest, AFolderOfManyFilesImportsWithEveryNameInTheFolderOrder)
{
    const std::string path = temp.File("flat.xlsx");
    const std::filesystem::path script(QDX_IMPORT_WORKBOOKS);
    const std::string command =
        "/usr/bin/python3 -c \"import sys; sys.path.insert(0, sys.argv[1]); import make_import_workbooks as m\n"
        "n = int(sys.argv[3])\n"
        "rows = [['data', None, None, 'FLD', '/data', '0', '0', 4], ['flat', None, None, 'FLD', '/data/flat', "
        "'0.0', '0', 4]]\n"
        "for i in range(n):\n"
        "    k = i * 1237 % n\n"
        "    name = ('f' if k % 2 == 0 else 'F') + str(k // 2) + '.txt'\n"
        "    rows.append([name, i, None, 'txt', '/data/flat/' + name, '0.0.%d' % i, '0', 4])\n"
        "rows += [['sub', None, None, 'FLD', '/data/flat/sub', '0.0.%d' % n, '0', 4], ['inner.txt', 1, None, 'txt', "
        "'/data/flat/sub/inner.txt', '0.0.%d.0' % n, '0', 4]]\n"
        "m.workbook(sys.argv[2], data=rows)\" '"
        + script.parent_path().string() + "' '" + path + "' " + std::to_string(Files);
    ASSERT_EQ(std::system(command.c_str()), 0);

    CountedRef<AttributeTemplate> catalogue;
    testing::internal::CaptureStdout();
    const int status = RunExcelImport(path, catalogue, testsupport::ImportContextOf(*anchor));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << (Boxes().empty() ? "" : Boxes().back());

    std::vector<std::string> expected;
    for (int i = 0; i < Files; ++i)
        expected.push_back(FileName(i));
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) < 0; });
    expected.insert(expected.begin(), "sub");
    std::vector<std::string> imported;
    const TreeNode* flat = anchor->PendingResult->GetRoot()->GetFirstChild();
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetName(), "flat");
    for (const TreeNode* child = flat->GetFirstChild(); child; child = child->GetNext())
        imported.emplace_back(child->GetName());
    EXPECT_EQ(imported, expected);
    ASSERT_NE(flat->GetFirstChild()->GetFirstChild(), nullptr);
    EXPECT_EQ(flat->GetFirstChild()->GetFirstChild()->GetName(), "inner.txt");
    EXPECT_EQ(flat->GetLastChild()->GetName(), expected.back());
}
