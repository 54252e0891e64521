/*
 * Shows the attributes of some categories as check boxes and appends the ticked ones to the
 * catalogue's selected list. BuildBoxes creates the boxes once, in the constructor; OnInitDialog
 * then sets their ticks and records their control ids. That record drives Select All, Clear All
 * and OnOK, so OnInitDialog must run before any of them has an effect. The general page clears the
 * selected list before appending, and the other classes here only supply a dialog id and
 * categories.
 */
#include "app/dialogs/settings/CCheckBoxPropertyPage.h"

#include "ResourceIds.h"
#include "model/attributes/AttributeTable.h"
#include "model/attributes/AttributeTemplate.h"
#include "platform/widgets/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int BoxesPerColumn = 10;
constexpr int32_t FileNameBox = 1092;

// Returns the first definition in the catalogue's walk with this control id, or null. Control ids
// therefore need to be unique for OnOK to find the right attribute.
const AttributeDefinition* DefinitionOfControl(const AttributeTemplate& catalogue, int32_t controlId)
{
    for (AttributeTemplateIterator walk(catalogue); walk.GetNode() != nullptr; walk.Next())
        if (walk.GetNode()->GetDefinition().GetControlId() == controlId)
            return &walk.GetNode()->GetDefinition();
    return nullptr;
}

} // namespace

CCheckBoxPropertyPage::CCheckBoxPropertyPage(AttributeTemplate& catalogue, int dialogId,
                                             std::vector<uint32_t> categories, QWidget* parent)
    : CAttributePropertyPage(catalogue, dialogId, parent), categories_(std::move(categories))
{
    BuildBoxes();
}

// The boxes stand in id order, in columns; the pages have no stored layout.
void CCheckBoxPropertyPage::BuildBoxes()
{
    auto* boxes = new QGridLayout;
    int placed = 0;
    for (int32_t id = 0; id < Template.GetCount(); ++id) {
        const AttributeDefinition* definition = Template.FindDefinition(id);
        // A control id of 0 means the attribute has no box, a rule that Box() follows too.
        if (definition == nullptr || !IsOfPage(*definition) || definition->GetControlId() == 0)
            continue;
        auto* box = new QCheckBox(ToQString(definition->GetDisplayName()), this);
        box->setObjectName(QString::number(definition->GetControlId()));
        // Fills downwards, then to the right: the twelfth box has placed = 11 and lands in row 1
        // of column 1.
        boxes->addWidget(box, placed % BoxesPerColumn, placed / BoxesPerColumn);
        ++placed;
    }
    auto* selectAll = new QPushButton(QStringLiteral("Select All"), this);
    selectAll->setObjectName(QString::number(IDC_PAGE_SELECT_ALL));
    auto* clearAll = new QPushButton(QStringLiteral("Clear All"), this);
    clearAll->setObjectName(QString::number(IDC_PAGE_CLEAR_ALL));
    connect(selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(clearAll, &QPushButton::clicked, this, [this] { OnClearAll(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(selectAll);
    buttons->addWidget(clearAll);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addStretch();
    layout->addLayout(buttons);
}

bool CCheckBoxPropertyPage::IsOfPage(const AttributeDefinition& definition) const
{
    return std::find(categories_.begin(), categories_.end(), definition.GetCategory()) != categories_.end();
}

QCheckBox* CCheckBoxPropertyPage::Box(int32_t controlId) const
{
    // The boxes are direct children of the page and are found by object name, so the name set in
    // BuildBoxes must stay the plain control id.
    return controlId != 0 ? findChild<QCheckBox*>(QString::number(controlId), Qt::FindDirectChildrenOnly) : nullptr;
}

void CCheckBoxPropertyPage::Record(const AttributeDefinition& definition, bool ticked)
{
    QCheckBox* box = Box(definition.GetControlId());
    // Only ids with an existing box are recorded. SetRecordedBoxes and OnOK rely on this when they
    // use the result of Box() without testing it.
    if (box == nullptr)
        return;
    RecordedControls.push_back(definition.GetControlId());
    box->setChecked(ticked);
}

void CCheckBoxPropertyPage::OnInitDialog()
{
    // Starting empty lets the method run again without recording a box twice, which would append
    // its attribute twice on OK.
    RecordedControls.clear();
    // Shown attributes are recorded first because OnOK appends in recorded order. If the page
    // shows 7 and then 3, and the user also ticks 5, the page appends 7, 3, 5, so existing columns
    // keep their order.
    for (const AttributeTemplateNode* node = Template.GetSelectedHead(); node != nullptr;
         node = node->GetNextSelected())
        if (IsOfPage(node->GetDefinition()))
            Record(node->GetDefinition(), true);
    for (int32_t id = 0; id < Template.GetCount(); ++id) {
        const AttributeDefinition* definition = Template.FindDefinition(id);
        if (definition != nullptr && IsOfPage(*definition) && !Template.IsSelected(id))
            Record(*definition, false);
    }
}

void CCheckBoxPropertyPage::SetRecordedBoxes(bool ticked)
{
    for (const int32_t controlId : RecordedControls)
        if (!IsFixedBox(controlId))
            Box(controlId)->setChecked(ticked);
}

void CCheckBoxPropertyPage::OnOK()
{
    for (const int32_t controlId : RecordedControls) {
        const AttributeDefinition* definition = DefinitionOfControl(Template, controlId);
        // File Name is left out because CGeneralPropertyPage::OnOK has already put it at the head
        // of the list.
        if (definition != nullptr && Box(controlId)->isChecked() && definition->GetId() != FILE_NAME)
            Template.AppendSelected(definition->GetId());
    }
}

CGeneralPropertyPage::CGeneralPropertyPage(AttributeTemplate& catalogue, QWidget* parent)
    : CCheckBoxPropertyPage(catalogue, IDD_GENERAL_PAGE, {AttributeCategory::General}, parent)
{}

void CGeneralPropertyPage::OnOK()
{
    // Clearing loses no choice, since the pages read their boxes and recorded ids and not the old
    // selected list. It has to come before any page appends.
    Template.ClearSelected();
    Template.AppendSelected(FILE_NAME);
    CCheckBoxPropertyPage::OnOK();
}

bool CGeneralPropertyPage::IsFixedBox(int32_t controlId) const
{
    return controlId == FileNameBox;
}

// The one page here that covers two categories; their boxes are mixed in id order.
CSummaryPropertyPage::CSummaryPropertyPage(AttributeTemplate& catalogue, QWidget* parent)
    : CCheckBoxPropertyPage(catalogue, IDD_SUMMARY_PAGE,
                            {AttributeCategory::Summary, AttributeCategory::DocumentSummary}, parent)
{}

CStatisticsPropertyPage::CStatisticsPropertyPage(AttributeTemplate& catalogue, QWidget* parent)
    : CCheckBoxPropertyPage(catalogue, IDD_STATISTICS_PAGE, {AttributeCategory::Statistics}, parent)
{}

COtherPropertyPage::COtherPropertyPage(AttributeTemplate& catalogue, QWidget* parent)
    : CCheckBoxPropertyPage(catalogue, IDD_OTHERS_PAGE, {AttributeCategory::Others}, parent)
{}

COutlookPropertyPage::COutlookPropertyPage(AttributeTemplate& catalogue, QWidget* parent)
    : CCheckBoxPropertyPage(catalogue, IDD_OUTLOOK_PAGE, {AttributeCategory::Outlook}, parent)
{}

CPDFPropertyPage::CPDFPropertyPage(AttributeTemplate& catalogue, QWidget* parent)
    : CCheckBoxPropertyPage(catalogue, IDD_PDF_PAGE, {AttributeCategory::PDF}, parent)
{}
