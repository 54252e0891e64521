/*
 * Collects new custom attributes as name and type rows, then creates them in the catalogue on OK.
 * OnAdd checks the entry and makes a row, and picking a row copies it back into the entry fields.
 * EntryChanged links the two: it is set by user edits and cleared after a row was added or copied,
 * so Add ignores an entry that is unchanged. The catalogue is untouched until OnOK passes each row
 * to AddDefinition, so Cancel drops the rows without a trace.
 */
#include "app/dialogs/settings/CCustomPropertyAdd.h"

#include "ResourceIds.h"
#include "app/boxes/QtUserInterface.h"
#include "app/documents/AppServices.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/attributes/CustomAttributeDefinition.h"
#include "model/values/NameCompare.h"
#include "platform/widgets/QtText.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/base/TextUtilities.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <array>

namespace {

constexpr std::string_view Caption = "Custom Property Add";
constexpr int NameLength = 1023;
// Rows hold a shorter name than the edit accepts, and OnOK reads the row, so an attribute's name
// has at most this many UTF-16 units.
constexpr int RowNameLength = 255;

struct TypeChoice {
    const char* Text;
    uint32_t Mode;
};

// The text serves as combo entry, as the row's Type column and as the key that CustomTypeModeOf
// looks up on OK, so changing it here changes all three together.
constexpr std::array<TypeChoice, 4> TypeChoices = {{
    {"Text", CustomTypeMode::Text},
    {"Date", CustomTypeMode::Date},
    {"Number", CustomTypeMode::Number},
    {"Boolean", CustomTypeMode::YesNo},
}};

QPushButton* MakeButton(QWidget* parent, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::number(id));
    return button;
}

QTreeWidget* MakeRows(QWidget* parent)
{
    auto* rows = new QTreeWidget(parent);
    rows->setObjectName(QString::number(IDC_CUSTOM_ROWS));
    rows->setRootIsDecorated(false);
    rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("UserDefined")});
    rows->setColumnWidth(0, 150);
    rows->setColumnWidth(1, 70);
    rows->setColumnWidth(2, 70);
    rows->setMinimumWidth(310);
    return rows;
}

// A name is cut at a whole character.
QString CutName(const QString& name, int length)
{
    if (name.size() <= length)
        return name;
    // Characters outside the basic plane take two UTF-16 units. If units 254 and 255 of a long
    // name form such a pair, a cut to 255 would keep half of it, so the name is cut to 254.
    const bool splitsPair = name.at(length - 1).isHighSurrogate();
    return name.left(splitsPair ? length - 1 : length);
}

} // namespace

uint32_t CustomTypeModeOf(std::string_view typeText)
{
    // The match is exact, including case; any other text gives FromVarType.
    for (const TypeChoice& choice : TypeChoices)
        if (typeText == choice.Text)
            return choice.Mode;
    return CustomTypeMode::FromVarType;
}

CCustomPropertyAdd::CCustomPropertyAdd(QWidget* parent, AttributeTemplate& catalogue)
    : QDialog(parent), Template(catalogue), m_name(new QLineEdit(this)), m_type(new QComboBox(this)),
      m_rows(MakeRows(this))
{
    setObjectName(QString::number(IDD_CUSTOM_PROPERTY_ADD));
    setWindowTitle(QStringLiteral("Add Custom Attributes"));
    setWindowIcon(GetAppIcon());
    m_name->setObjectName(QString::number(IDC_CUSTOM_NAME));
    m_name->setMaxLength(NameLength);
    m_type->setObjectName(QString::number(IDC_CUSTOM_TYPE));
    for (const TypeChoice& choice : TypeChoices)
        m_type->addItem(QString::fromLatin1(choice.Text));
    // No type is preselected, so OnAdd can tell that the user has not chosen one yet.
    m_type->setCurrentIndex(-1);
    QPushButton* add = MakeButton(this, IDC_CUSTOM_ADD_ROW, "&Add");
    QPushButton* remove = MakeButton(this, IDC_CUSTOM_REMOVE_ROW, "&Remove");
    QPushButton* ok = MakeButton(this, IDOK, "&OK");
    ok->setDefault(true);
    QPushButton* cancel = MakeButton(this, IDCANCEL, "&Cancel");

    // textEdited and activated fire for user input only. The setText and setCurrentIndex calls in
    // OnRowSelected therefore do not count as a changed entry.
    connect(m_name, &QLineEdit::textEdited, this, [this] { EntryChanged = true; });
    connect(m_type, &QComboBox::activated, this, [this] { EntryChanged = true; });
    connect(m_rows, &QTreeWidget::itemSelectionChanged, this, &CCustomPropertyAdd::OnRowSelected);
    connect(add, &QPushButton::clicked, this, &CCustomPropertyAdd::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CCustomPropertyAdd::OnRemove);
    connect(ok, &QPushButton::clicked, this, &CCustomPropertyAdd::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Add A Custom Property :"), this), 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Name :"), this), 1, 0);
    layout->addWidget(m_name, 1, 1);
    layout->addWidget(add, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Type :"), this), 2, 0);
    layout->addWidget(m_type, 2, 1);
    layout->addWidget(remove, 2, 2);
    layout->addWidget(m_rows, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 0, 1, 3);
}

int CCustomPropertyAdd::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CCustomPropertyAdd::OnRowSelected()
{
    const QList<QTreeWidgetItem*> chosen = m_rows->selectedItems();
    // The selection also changes to empty, for instance when the selected row is removed; the
    // entry fields then keep their content.
    if (chosen.isEmpty())
        return;
    m_name->setText(CutName(chosen.front()->text(0), RowNameLength));
    m_type->setCurrentIndex(m_type->findText(chosen.front()->text(1)));
    EntryChanged = false;
}

// A name is taken if the catalogue has it or a waiting row does. The rows must be searched
// separately, as they reach the catalogue only on OK; there, Size and SIZE count as the same name.
bool CCustomPropertyAdd::IsTaken(const std::string& name) const
{
    if (Template.FindByDisplayName(name) != nullptr)
        return true;
    for (int row = 0; row < m_rows->topLevelItemCount(); ++row)
        if (EqualsIgnoringCase(ToUtf8(m_rows->topLevelItem(row)->text(0)), name))
            return true;
    return false;
}

void CCustomPropertyAdd::Refuse(const std::string& text)
{
    ShowMessageBox(Caption, text, ToHandle(this));
}

void CCustomPropertyAdd::OnAdd()
{
    // Pressing Add twice makes one row, because the first press clears the flag and the second
    // finds nothing new.
    if (!EntryChanged)
        return;
    std::string name = ToUtf8(m_name->text().left(NameLength));
    // Trimming comes before the tests, so a name of blanks counts as empty and outer blanks cannot
    // hide a duplicate.
    Trim(name);
    if (name.empty())
        return Refuse("Please Enter The Attribute Name");
    if (m_type->currentIndex() < 0)
        return Refuse("Please Select The Attribute Type");
    if (IsTaken(name))
        return Refuse("Attribute ' " + name + " ' Already Exist In Your Attribute Set. Please Select A Different Name");
    auto* row = new QTreeWidgetItem(m_rows, {CutName(ToQString(name), RowNameLength), m_type->currentText()});
    m_rows->scrollToItem(row);
    EntryChanged = false;
}

void CCustomPropertyAdd::OnRemove()
{
    // Deleting the item also takes it out of the tree, so no separate removal is needed.
    if (QTreeWidgetItem* row = m_rows->currentItem())
        delete row;
}

void CCustomPropertyAdd::AddDefinition(const std::string& name, const std::string& typeText)
{
    // Looks again at the moment of creation, since rows added just before may have brought the
    // same name into the catalogue; such a row is skipped silently.
    if (Template.FindByDisplayName(name) != nullptr)
        return;
    // The id is the catalogue's count, so ids stay dense however the catalogue grew.
    const int32_t id = Template.Add(
        CreateCustomAttributeDefinition(name, VarType::Null, CustomTypeModeOf(typeText), Template.GetCount()));
    // A negative id means that nothing was added. Otherwise the new attribute is appended and
    // becomes the last shown column.
    if (id >= 0)
        Template.AppendSelected(id);
}

void CCustomPropertyAdd::OnOK()
{
    if (m_rows->topLevelItemCount() == 0)
        return Refuse("Please Add An Attribute");
    // Rows are handled from top to bottom, so their order becomes the order of the new ids and
    // columns.
    for (int row = 0; row < m_rows->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_rows->topLevelItem(row);
        AddDefinition(ToUtf8(item->text(0)), ToUtf8(item->text(1)));
    }
    accept();
}
