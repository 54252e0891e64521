// The sheet "Attribute Selection": what each page offers, and the shown order its OK and Cancel
// leave in the catalogue.
#include "app/AttributeDialogsSupport.h"

#include "app/dialogs/settings/CAttributePropertySheet.h"
#include "app/dialogs/settings/CCheckBoxPropertyPage.h"
#include "app/dialogs/settings/CTwoListPropertyPage.h"
#include "model/attributes/PropertyIds.h"
#include "support/ScriptedUserInterface.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The values are the tab positions that Page() takes, so their order has to follow the sheet's
// tabs. General to PDF are check box pages, Media and Custom two-list pages; a loop below relies
// on the first six standing together.
enum PageIndex { General, Summary, Statistics, Others, Outlook, PDF, Media, Custom };

// Each test has a fresh catalogue. The sheet works on it directly, so the outcome is read from the
// catalogue after the sheet has closed.
class AttributeSheetTest : public testing::Test {
protected:
    CCheckBoxPropertyPage& BoxPage(CAttributePropertySheet& sheet, int index) const
    {
        // The index must be one from General to PDF: on a two-list page the cast gives null, and
        // it is dereferenced here.
        return *qobject_cast<CCheckBoxPropertyPage*>(sheet.Page(index));
    }
    CTwoListPropertyPage& ListPage(CAttributePropertySheet& sheet, int index) const
    {
        // Valid for Media and Custom only, for the same reason as in BoxPage.
        return *qobject_cast<CTwoListPropertyPage*>(sheet.Page(index));
    }
    QCheckBox* BoxOf(CAttributePropertySheet& sheet, int page, int32_t id) const
    {
        // Pages know their boxes by control id, so the attribute id is translated through the
        // catalogue first. The attribute has to be defined there.
        return BoxPage(sheet, page).Box(catalogue.FindDefinition(id)->GetControlId());
    }
    int32_t ControlOf(int32_t id) const { return catalogue.FindDefinition(id)->GetControlId(); }

    // Adds the named rows to the selection without clearing it. Each text must be in the list,
    // since front() has no meaning on an empty result.
    static void Choose(QListWidget& list, const QStringList& texts)
    {
        for (const QString& text : texts)
            list.findItems(text, Qt::MatchExactly).front()->setSelected(true);
    }
    static QStringList Texts(const QListWidget& list)
    {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts << list.item(row)->text();
        return texts;
    }

    testsupport::ScriptedUserInterface ui;
    AttributeTemplate catalogue{DefaultTemplateName};
};

TEST_F(AttributeSheetTest, PagesOfferTheirCategoriesInTabOrder)
{
    CAttributePropertySheet sheet("Attribute Selection", nullptr, 0, catalogue);
    EXPECT_EQ(sheet.windowTitle(), "Attribute Selection");
    QStringList tabs;
    for (int index = 0; index < sheet.Tabs()->count(); ++index)
        tabs << sheet.Tabs()->tabText(index);
    EXPECT_EQ(tabs, QStringList({"General", "Summary", "Statistics", "Others", "Outlook", "PDF", "Media", "Custom"}));
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);

    struct Expected {
        int page;
        int dialog;
        int boxes;
    };
    for (const Expected& e : {Expected{General, IDD_GENERAL_PAGE, 19}, Expected{Summary, IDD_SUMMARY_PAGE, 9},
                              Expected{Statistics, IDD_STATISTICS_PAGE, 14}, Expected{Others, IDD_OTHERS_PAGE, 11},
                              Expected{Outlook, IDD_OUTLOOK_PAGE, 14}, Expected{PDF, IDD_PDF_PAGE, 12}}) {
        CCheckBoxPropertyPage& page = BoxPage(sheet, e.page);
        EXPECT_EQ(page.objectName(), QString::number(e.dialog));
        EXPECT_EQ(page.findChildren<QCheckBox*>().size(), e.boxes) << e.page;
        // As many controls are recorded as the page has boxes, so unticked boxes are counted as
        // well as ticked ones.
        EXPECT_EQ(page.GetRecordedControls().size(), static_cast<std::size_t>(e.boxes)) << e.page;
    }
    EXPECT_EQ(BoxOf(sheet, General, FILE_NAME)->objectName(), "1092");
    EXPECT_EQ(BoxOf(sheet, General, FILE_NAME)->text(), "File Name");
    EXPECT_TRUE(BoxOf(sheet, General, FILE_NAME)->isChecked());
    // The three attributes of the document summary stand on the Summary page.
    for (const int32_t id : {40, 50, 51})
        EXPECT_NE(BoxOf(sheet, Summary, id), nullptr) << id;

    // The two-list pages sort without regard to case.
    CTwoListPropertyPage& media = ListPage(sheet, Media);
    EXPECT_EQ(media.objectName(), QString::number(IDD_MEDIA_PAGE));
    EXPECT_EQ(media.AvailableList()->count(), 97);
    EXPECT_EQ(media.SelectedList()->count(), 0);
    QStringList sorted = Texts(*media.AvailableList());
    // The sort is stable, so texts that differ only in case keep the order the list gave them, and
    // the comparison asks nothing about their order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(Texts(*media.AvailableList()), sorted);
    EXPECT_LT(Texts(*media.AvailableList()).indexOf("HasVideo"), Texts(*media.AvailableList()).indexOf("IsVBR"));
    EXPECT_EQ(ListPage(sheet, Custom).AvailableList()->count(), 27);
}

TEST_F(AttributeSheetTest, CheckBoxPagesRecordShownColumnsInOrderThenTheRestById)
{
    SetSelected(catalogue, {FILE_NAME, TITLE, FILE_SIZE, FILE_TYPE});
    CAttributePropertySheet sheet("Attribute Selection", nullptr, 0, catalogue);
    const std::vector<int32_t>& recorded = BoxPage(sheet, General).GetRecordedControls();
    ASSERT_GE(recorded.size(), 5u);
    // FILE_SIZE stands before FILE_TYPE although its id is the higher one: shown attributes keep
    // their shown order. FILE_LOCATION and FOLDER_COUNT are not shown and follow by id. TITLE was
    // second in the shown order but is missing here, because its box is on the Summary page.
    EXPECT_EQ(std::vector<int32_t>(recorded.begin(), recorded.begin() + 5),
              (std::vector<int32_t>{ControlOf(FILE_NAME), ControlOf(FILE_SIZE), ControlOf(FILE_TYPE),
                                    ControlOf(FILE_LOCATION), ControlOf(FOLDER_COUNT)}));
    EXPECT_TRUE(BoxOf(sheet, General, FILE_SIZE)->isChecked());
    EXPECT_FALSE(BoxOf(sheet, General, FILE_LOCATION)->isChecked());
    EXPECT_TRUE(BoxOf(sheet, Summary, TITLE)->isChecked());
    EXPECT_EQ(BoxPage(sheet, Summary).GetRecordedControls().front(), ControlOf(TITLE));
}

// The helpers are protected in the base class. The cases below are plain lambdas outside the
// class, so the names are made public here for them.
class SheetOrderTest : public AttributeSheetTest, public testing::WithParamInterface<int> {
public:
    using AttributeSheetTest::BoxOf;
    using AttributeSheetTest::BoxPage;
    using AttributeSheetTest::Choose;
    using AttributeSheetTest::ListPage;
};

// One run of the sheet: the shown order before it, what the user does, whether OK or Cancel ends
// it, and the order expected afterwards. An empty act means that only the closing button is
// pressed.
struct OrderCase {
    const char* name;
    std::vector<int32_t> before;
    std::function<void(SheetOrderTest&, CAttributePropertySheet&)> act;
    bool ok;
    // A function instead of a list, because attributes added during the run have no known id until
    // the sheet has closed.
    std::function<std::vector<int32_t>(const AttributeTemplate&)> after;
};

// Gives a braced list its type: a lambda without a declared return type cannot return a bare list
// in braces.
std::vector<int32_t> Fixed(std::vector<int32_t> ids)
{
    return ids;
}

const std::vector<OrderCase>& OrderCases()
{
    // Built once at the first call, so the instantiation and the tests index the same table and
    // references into it stay valid.
    static const std::vector<OrderCase> cases = {
        {"OkWithoutChangesOrdersByCategory",
         {FILE_NAME, TITLE, FILE_SIZE},
         nullptr,
         true,
         [](const AttributeTemplate&) {
             // OK collects page by page: General gives the name and the size, Summary then gives
             // the title, which moves from second place to last.
             return Fixed({FILE_NAME, FILE_SIZE, TITLE});
         }},
        {"NewlyTickedFollowTheShownOnesInIdOrder",
         {FILE_NAME, FILE_MODIFY_DATE, FILE_LOCATION},
         [](SheetOrderTest& t, CAttributePropertySheet& s) {
             t.BoxOf(s, General, FILE_SIZE)->setChecked(true);
             t.BoxOf(s, General, FILE_TYPE)->setChecked(true);
         },
         true,
         [](const AttributeTemplate&) {
             // The three shown attributes keep their order. Size was ticked before type, yet type
             // comes first, so the order of the clicks does not count.
             return Fixed({FILE_NAME, FILE_MODIFY_DATE, FILE_LOCATION, FILE_TYPE, FILE_SIZE});
         }},
        {"UntickingEveryBoxLeavesFileName",
         {FILE_NAME, FILE_SIZE, TITLE, PDF_TITLE},
         [](SheetOrderTest& t, CAttributePropertySheet& s) {
             // The loop ends at PDF because the two pages after it have no boxes of this kind;
             // nothing is selected on them in this case.
             for (int page = General; page <= PDF; ++page)
                 for (QCheckBox* box : t.BoxPage(s, page).findChildren<QCheckBox*>())
                     box->setChecked(false);
         },
         true,
         [](const AttributeTemplate&) { return Fixed({FILE_NAME}); }},
        {"ClearAllOnGeneralKeepsFileName",
         {FILE_NAME, FILE_SIZE, FILE_TYPE, TITLE},
         [](SheetOrderTest& t, CAttributePropertySheet& s) {
             // The button works on its own page alone, so TITLE on the Summary page stays in the
             // expected order.
             Control<QPushButton>(&t.BoxPage(s, General), IDC_PAGE_CLEAR_ALL)->click();
             EXPECT_TRUE(t.BoxOf(s, General, FILE_NAME)->isChecked());
             EXPECT_FALSE(t.BoxOf(s, General, FILE_SIZE)->isChecked());
         },
         true,
         [](const AttributeTemplate&) {
             return Fixed({FILE_NAME, TITLE});
         }},
        {"SelectAllTicksEveryBoxOfThePage",
         {FILE_NAME},
         [](SheetOrderTest& t, CAttributePropertySheet& s) {
             Control<QPushButton>(&t.BoxPage(s, PDF), IDC_PAGE_SELECT_ALL)->click();
         },
         true,
         [](const AttributeTemplate&) {
             std::vector<int32_t> ids{FILE_NAME};
             // Relies on the ids from PDF_TITLE to PDF_PAGE_SIZE following each other without a
             // gap.
             for (int32_t id = PDF_TITLE; id <= PDF_PAGE_SIZE; ++id)
                 ids.push_back(id);
             return ids;
         }},
        {"CancelKeepsTheOrder",
         {FILE_NAME, TITLE, FILE_SIZE},
         [](SheetOrderTest& t, CAttributePropertySheet& s) { t.BoxOf(s, Summary, TITLE)->setChecked(false); },
         false,
         [](const AttributeTemplate&) {
             return Fixed({FILE_NAME, TITLE, FILE_SIZE});
         }},
        {"InternalAttributesAreDroppedByOk",
         {FILE_NAME, TREE_PATH, FILE_SIZE},
         nullptr,
         true,
         [](const AttributeTemplate&) {
             // TREE_PATH was in the shown order and is gone after OK although nothing was clicked;
             // the attributes around it keep their places.
             return Fixed({FILE_NAME, FILE_SIZE});
         }},
        {"MediaColumnsFollowAlphabetically",
         {FILE_NAME},
         [](SheetOrderTest& t, CAttributePropertySheet& s) {
             CTwoListPropertyPage& media = t.ListPage(s, Media);
             SheetOrderTest::Choose(*media.AvailableList(), {"Media_Title", "Bitrate", "Media_Author"});
             Control<QPushButton>(&media, IDC_MEDIA_SELECT)->click();
             EXPECT_EQ(media.SelectedList()->count(), 3);
             // Selecting moves the entries instead of copying them: of the 97 available, 3 go over
             // and 94 are left.
             EXPECT_EQ(media.AvailableList()->count(), 94);
         },
         true,
         [](const AttributeTemplate& c) {
             return Fixed({FILE_NAME, IdOf(c, "Bitrate"), IdOf(c, "Media_Author"), IdOf(c, "Media_Title")});
         }},
        {"AddedCustomAttributeKeptOrRemovedBeforeOk",
         {FILE_NAME, FILE_SIZE},
         [](SheetOrderTest& t, CAttributePropertySheet& s) {
             CTwoListPropertyPage& custom = t.ListPage(s, Custom);
             // Armed before the click on the Add button, which opens the dialog and waits for it.
             WhenCustomDialogAdds({{"zebra", "Text"}, {"apple", "Date"}});
             Control<QPushButton>(&custom, IDC_CUSTOM_ADD_ATTRIBUTE)->click();
             // Both new attributes land in the selected list at once, without a further click on
             // Select.
             EXPECT_EQ(custom.SelectedList()->count(), 2);
             SheetOrderTest::Choose(*custom.SelectedList(), {"zebra"});
             Control<QPushButton>(&custom, IDC_CUSTOM_REMOVE)->click();
             SheetOrderTest::Choose(*custom.AvailableList(), {"Client"});
             Control<QPushButton>(&custom, IDC_CUSTOM_SELECT)->click();
         },
         true,
         [](const AttributeTemplate& c) {
             // "zebra" was taken out of the selected list before OK and so is not shown, while
             // "apple" stays and "Client" joins it. The ids are looked up by name because that of
             // "apple" was given during the run.
             return Fixed({FILE_NAME, FILE_SIZE, IdOf(c, "apple"), IdOf(c, "Client")});
         }},
    };
    return cases;
}

TEST_P(SheetOrderTest, LeavesTheShownOrder)
{
    // The parameter is a position in the table, not the case itself.
    const OrderCase& c = OrderCases()[static_cast<std::size_t>(GetParam())];
    // Comes before the sheet is built, since the pages take their ticks and their order from the
    // catalogue at that time.
    SetSelected(catalogue, c.before);
    CAttributePropertySheet sheet("Attribute Selection", nullptr, 0, catalogue);
    // The step is set up before DoModal, which blocks until a button closes the sheet.
    WhenModal<CAttributePropertySheet>([&](CAttributePropertySheet* shown) {
        if (c.act)
            c.act(*this, *shown);
        Control<QPushButton>(shown, c.ok ? IDOK : IDCANCEL)->click();
    });
    EXPECT_EQ(sheet.DoModal(), c.ok ? IDOK : IDCANCEL);
    EXPECT_EQ(SelectedIds(catalogue), c.after(catalogue));
}

// The end of the range is exclusive and taken from the table's size, so a new row becomes a test
// without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, SheetOrderTest, testing::Range(0, static_cast<int>(OrderCases().size())),
                         [](const testing::TestParamInfo<int>& param) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and made of letters, digits and underscores.
                             return std::string(OrderCases()[static_cast<std::size_t>(param.param)].name);
                         });

TEST_F(AttributeSheetTest, CustomAttributesAddedBeforeCancelStayShown)
{
    // Taken before the attribute is added: the new one gets the old count as its id, so with 200
    // attributes numbered from 0 it would be 200.
    const int32_t count = catalogue.GetCount();
    CAttributePropertySheet sheet("Attribute Selection", nullptr, 0, catalogue);
    WhenModal<CAttributePropertySheet>([&](CAttributePropertySheet* shown) {
        WhenCustomDialogAdds({{"Reviewer", "Text"}});
        Control<QPushButton>(&ListPage(*shown, Custom), IDC_CUSTOM_ADD_ATTRIBUTE)->click();
        Control<QPushButton>(shown, IDCANCEL)->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Adding a custom attribute changes the catalogue at once, and Cancel does not take it back,
    // unlike a change to a tick.
    EXPECT_EQ(SelectedIds(catalogue), (std::vector<int32_t>{FILE_NAME, count}));
}

} // namespace
