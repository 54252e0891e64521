/*
 * Splits the attributes of one category between an "available" and a "selected" list and lets
 * buttons shift them across. The constructor only builds the widgets; the lists stay empty until
 * OnInitDialog fills them from the catalogue. Moves change the lists alone, and the catalogue
 * learns of them when OnOK appends the ids in the selected list. The derived pages supply the
 * category, control ids and labels, and the custom page can also extend the catalogue and reload.
 */
#include "app/dialogs/settings/CTwoListPropertyPage.h"

#include "ResourceIds.h"
#include "app/dialogs/settings/CCustomPropertyAdd.h"
#include "app/dialogs/settings/SortedByText.h"
#include "model/attributes/AttributeTable.h"
#include "model/attributes/AttributeTemplate.h"
#include "platform/widgets/QtText.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace {

QListWidget* MakeList(int id, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::number(id));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

} // namespace

CTwoListPropertyPage::CTwoListPropertyPage(AttributeTemplate& catalogue, uint32_t category, const Controls& controls,
                                           QWidget* parent)
    : CAttributePropertyPage(catalogue, controls.Dialog, parent), category_(category),
      available_(MakeList(controls.Available, this)), selected_(MakeList(controls.Selected, this)),
      buttons_(new QVBoxLayout)
{
    buttons_->addStretch();
    AddButton(controls.Select, "&Select", available_, false);
    AddButton(controls.SelectAll, "Select &All", available_, true);
    AddButton(controls.Remove, "&Remove", selected_, false);
    AddButton(controls.RemoveAll, "Remo&ve All", selected_, true);
    // The stretches above and below keep the four buttons centred. A widget that a derived page
    // adds later through Buttons() lands after this one, at the bottom of the column.
    buttons_->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QString::fromLatin1(controls.AvailableLabel), this), 0, 0);
    layout->addWidget(new QLabel(QString::fromLatin1(controls.SelectedLabel), this), 0, 2);
    layout->addWidget(available_, 1, 0);
    layout->addLayout(buttons_, 1, 1);
    layout->addWidget(selected_, 1, 2);
}

void CTwoListPropertyPage::AddButton(int id, const char* text, QListWidget* from, bool all)
{
    auto* button = new QPushButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::number(id));
    // The target is the list that is not the source, so both lists must exist before a button is
    // added: Select passes available_ and gets selected_ here.
    QListWidget* to = from == available_ ? selected_ : available_;
    connect(button, &QPushButton::clicked, this, [from, to, all] { Move(*from, *to, all); });
    buttons_->addWidget(button);
}

// Each moved item is added to the other list first; then the moved rows leave the source.
void CTwoListPropertyPage::Move(QListWidget& from, QListWidget& to, bool all)
{
    std::vector<int> rows;
    for (int row = 0; row < from.count(); ++row)
        if (all || from.item(row)->isSelected())
            rows.push_back(row);
    for (const int row : rows)
        InsertSorted(to, from.item(row)->text(), ItemId(from, row));
    // Rows were gathered in ascending order and are taken out from the last one back, so the
    // remaining numbers stay valid. With rows 1 and 3, taking 1 first would turn row 3 into row 2.
    // takeItem gives up ownership, hence the delete.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        delete from.takeItem(*row);
}

void CTwoListPropertyPage::OnInitDialog()
{
    // Emptying both lists first lets this run again on a page already filled without doubling its
    // items.
    available_->clear();
    selected_->clear();
    for (int32_t id = 0; id < Template.GetCount(); ++id) {
        const AttributeDefinition* definition = Template.FindDefinition(id);
        // An id below the count may have no definition; it is skipped like one of another
        // category.
        if (definition == nullptr || definition->GetCategory() != category_)
            continue;
        InsertSorted(Template.IsSelected(id) ? *selected_ : *available_, ToQString(definition->GetDisplayName()), id);
    }
}

void CTwoListPropertyPage::OnOK()
{
    // Ids are appended from the top row down, so they reach the catalogue in the sorted order of
    // the list; an empty list appends nothing.
    for (int row = 0; row < selected_->count(); ++row)
        Template.AppendSelected(ItemId(*selected_, row));
}

// The braces fill Controls by position, and its seven ids are all plain ints, so two swapped ids
// would still compile and name the wrong widgets.
CWMFAllPropertyPage::CWMFAllPropertyPage(AttributeTemplate& catalogue, QWidget* parent)
    : CTwoListPropertyPage(catalogue, AttributeCategory::Media,
                           {IDD_MEDIA_PAGE, IDC_MEDIA_AVAILABLE, IDC_MEDIA_SELECTED, IDC_MEDIA_SELECT,
                            IDC_MEDIA_SELECT_ALL, IDC_MEDIA_REMOVE, IDC_MEDIA_REMOVE_ALL,
                            "WMF Properties :", "Selected WMF Properties :"},
                           parent)
{}

CCustomPropertyPage::CCustomPropertyPage(AttributeTemplate& catalogue, QWidget* parent)
    : CTwoListPropertyPage(catalogue, AttributeCategory::Custom,
                           {IDD_CUSTOM_PAGE, IDC_CUSTOM_AVAILABLE, IDC_CUSTOM_SELECTED, IDC_CUSTOM_SELECT,
                            IDC_CUSTOM_SELECT_ALL, IDC_CUSTOM_REMOVE, IDC_CUSTOM_REMOVE_ALL,
                            "Custom Properties :", "Selected Custom Properties :"},
                           parent)
{
    auto* add = new QPushButton(QStringLiteral("&Add Attribute"), this);
    add->setObjectName(QString::number(IDC_CUSTOM_ADD_ATTRIBUTE));
    connect(add, &QPushButton::clicked, this, [this] { OnAddAttribute(); });
    Buttons()->addWidget(add);
}

void CCustomPropertyPage::OnAddAttribute()
{
    CCustomPropertyAdd dialog(window(), Template);
    // The dialog works on the same catalogue, so after IDOK the lists are rebuilt from it to pick
    // up the new ids. After a cancel they are left as they stand.
    if (dialog.DoModal() == IDOK)
        OnInitDialog();
}
