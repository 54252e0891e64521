/*
 * Shows the children of the tree's selected node, or all files of the result, through one model
 * shared by a table and an icon list. Columns come from the selected attributes of the document's
 * template, and header drags and resizes are written back there. ShownNodes holds the rows as
 * pointers to the result's nodes; sorting expects folders first, then mails, then files. Clicks
 * tick impose marks, and activating a row opens its file or moves the tree. For an edit,
 * CanEditCell decides, BeginCellEdit notes the cell and EndCellEdit stores the text.
 */
#include "app/views/CQuiddexView.h"
#include "model/attributes/InspectionKinds.h"

#include "ResourceIds.h"
#include "app/dialogs/settings/CAttributeSelectorDialog.h"
#include "app/views/CLeftView.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/views/CSubItemEdit.h"
#include "app/views/ElidingHeaderStyle.h"
#include "app/views/ResultListModel.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/objects/EditedValue.h"
#include "model/kinds/FATFile.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "model/tree/TreeNode.h"
#include "model/tree/TreeVisitors.h"
#include "platform/shell/Opener.h"
#include "platform/widgets/QtText.h"
#include "shared/log/Exception.h"
#include "shared/boxes/UserInterface.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace {

// Wide enough for the check box of the style in use.
constexpr int CheckBoxColumnWidth = 24;

// Lowers the flag for the duration of a rebuild, so that the header's own signals of the rebuild
// are not taken for the user's drags and resizes.
class RebuildGuard {
public:
    // Keeps the former value and restores that rather than false, so a guard nested in another
    // does not end the outer one's protection.
    explicit RebuildGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~RebuildGuard() { flag_ = previous_; }
    RebuildGuard(const RebuildGuard&) = delete;
    RebuildGuard& operator=(const RebuildGuard&) = delete;

private:
    bool& flag_;
    bool previous_;
};

// The location exactly as the walk stored it: the shown text has its TABs made blanks, its bad
// bytes made U+FFFD and is cut, so it would name another file or none.
std::string_view StoredLocation(const TreeNode& node)
{
    const FATFile* attributes = node.GetAttributes();
    return attributes != nullptr ? attributes->GetTextValue(FILE_LOCATION) : std::string_view();
}

bool IsDesktopEntry(const std::filesystem::path& file)
{
    std::string extension = file.extension().native();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".desktop";
}

} // namespace

// Returns false without starting anything unless the path is absolute and leads to a regular file
// that passes the checks below. The name checks use the resolved target: a link "report.txt" that
// leads to "tool.desktop" is refused.
bool OpenLocalFile(std::string_view path)
{
    namespace stdfs = std::filesystem;
    const stdfs::path file{std::string(path)};
    std::error_code error;
    // A relative location would otherwise be resolved against the working directory. The
    // error_code overload makes a failing look-up return false instead of throwing.
    if (path.empty() || !file.is_absolute() || !stdfs::is_regular_file(file, error))
        return false;
    // The location may come from an imported workbook: nothing that would run is started.
    const stdfs::path target = stdfs::canonical(file, error);
    if (error)
        return false;
    const stdfs::file_status status = stdfs::status(target, error);
    // One execute bit is enough to refuse a file: mode 0644 passes, while 0744 fails on the
    // owner's bit.
    constexpr stdfs::perms runnable = stdfs::perms::owner_exec | stdfs::perms::group_exec | stdfs::perms::others_exec;
    if (error || !stdfs::is_regular_file(status) || (status.permissions() & runnable) != stdfs::perms::none
        || IsDesktopEntry(target))
        return false;
    return platform::shell::OpenWithDefaultProgram(path);
}

CQuiddexView::CQuiddexView(CQuiddexDoc& document, CLeftView& tree, QWidget* parent)
    : QStackedWidget(parent), document_(document), tree_(tree), model_(new ResultListModel(this)),
      table_(new QTableView(this)), iconList_(new QListView(this))
{
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Edits start only from the double click that CanEditCell allows.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setItemDelegate(new CSubItemEdit(table_));
    // Mouse events of an item view arrive at its viewport, so a filter on the table itself would
    // not see the double clicks.
    table_->viewport()->installEventFilter(this);
    // Asked with begin false, so a mere question from the model leaves the pending edit alone.
    model_->IsEditable = [this](int row, int column) { return CanEditCell(row, column, false, nullptr) == 2; };
    model_->StoreEdit = [this](int row, int column, const QString& text) { return EndCellEdit(row, column, text); };
    table_->setShowGrid(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QHeaderView* header = table_->horizontalHeader();
    auto* headerStyle = new ElidingHeaderStyle;
    // QWidget::setStyle does not take ownership; as a child the style is deleted along with the
    // header.
    headerStyle->setParent(header);
    header->setStyle(headerStyle);
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionClicked, this, &CQuiddexView::OnColumnClick);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, &CQuiddexView::OnHeaderRightClick);
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        // The reorder rebuilds the columns and moves sections itself, so it waits for the event
        // loop instead of running inside the header's own move signal.
        if (!rebuilding_)
            QTimer::singleShot(0, this, &CQuiddexView::ReorderTemplateFromHeader);
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!rebuilding_)
            StoreColumnWidth(column, width);
    });
    connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!IsOutlook() && model_->ColumnId(index.column()) == CheckBoxColumnId)
            ToggleImpose(index.row());
    });
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        // The clicked handler already ticks this column, so a double click on a check box must not
        // open the file as well.
        if (!IsOutlook() && model_->ColumnId(index.column()) == CheckBoxColumnId)
            return;
        ActivateRow(index.row());
    });
    iconList_->setModel(model_);
    iconList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iconList_->setWrapping(true);
    iconList_->setResizeMode(QListView::Adjust);
    connect(iconList_, &QListView::activated, this, [this](const QModelIndex& index) { ActivateRow(index.row()); });
    addWidget(table_);
    addWidget(iconList_);
    setFocusProxy(table_);
}

bool CQuiddexView::IsOutlook() const
{
    return document_.InspectionKind == InspectionKinds::Outlook;
}

void CQuiddexView::OnInitialUpdate()
{
    BuildColumns();
    ShowChildren(nullptr);
}

// Builds four parallel vectors from the template's selected attributes, in their order, then lays
// the header out to match. Without a template the list has no columns.
bool CQuiddexView::BuildColumns()
{
    const RebuildGuard guard(rebuilding_);
    std::vector<int32_t> ids;
    std::vector<QString> headers;
    std::vector<Qt::Alignment> alignments;
    std::vector<int> widths;
    const AttributeTemplate* catalogue = document_.Template.Get();
    for (AttributeTemplateNode* node = catalogue ? catalogue->GetSelectedHead() : nullptr; node != nullptr;
         node = node->GetNextSelected()) {
        const AttributeDefinition& definition = node->GetDefinition();
        ids.push_back(definition.GetId());
        headers.push_back(QString::fromStdString(definition.GetDisplayName()));
        alignments.push_back(definition.GetValueType() == PropertyType::Text ? Qt::AlignLeft : Qt::AlignRight);
        widths.push_back(definition.GetPixelWidth());
        // The check-box column gets logical index 1, so the first attribute stays at logical
        // column 0, which the editing and opening code relies on. Attributes A and B give the
        // logical order A, box, B, and the move further down shows box, A, B.
        if (ids.size() == 1 && !IsOutlook()) {
            ids.push_back(CheckBoxColumnId);
            headers.push_back(QStringLiteral(" "));
            alignments.push_back(Qt::AlignLeft);
            widths.push_back(CheckBoxColumnWidth);
        }
    }
    // Must be read before ids is moved into the model, which leaves the vector without a
    // dependable size.
    ColumnCount = static_cast<int32_t>(ids.size());
    QHeaderView* header = table_->horizontalHeader();
    model_->SetColumns(std::move(ids), std::move(headers), std::move(alignments));
    for (int column = 0; column < ColumnCount; ++column) {
        // Undoes earlier drags. Going from left to right, each section moves to its own index
        // without disturbing those already placed, so visual and logical order agree before the
        // check boxes move.
        header->moveSection(header->visualIndex(column), column);
        table_->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
    }
    // The check boxes stand at the left edge, before the first selected attribute.
    if (!IsOutlook() && ColumnCount > 1)
        header->moveSection(1, 0);
    iconList_->setModelColumn(0);
    return true;
}

void CQuiddexView::SetRows(std::vector<TreeNode*> rows)
{
    ShownNodes = std::move(rows);
    RowCount = static_cast<int32_t>(ShownNodes.size());
    // The model is handed the address of the member, so the member is filled first. Code that
    // reorders ShownNodes in place calls RefreshAll afterwards.
    model_->SetRows(&ShownNodes);
}

// A null tree means the view's own left pane. With no node selected there, the rows, the counts
// and the mode stay as they were.
void CQuiddexView::ShowChildren(CLeftView* tree)
{
    const CLeftView& source = tree != nullptr ? *tree : tree_;
    const TreeNode* current = source.CurrentNode;
    if (current == nullptr)
        return;
    AllFilesMode = false;
    FolderRows = MailRows = FileRows = 0;
    // A mail's own message is the file child that shares the mail's attribute object.
    TreeNode* message = nullptr;
    std::vector<TreeNode*> rows;
    for (TreeNode* child = current->GetFirstChild(); child != nullptr; child = child->GetNext()) {
        // Flagged children are left out before the counting, so the three counts add up to the
        // number of rows.
        if (child->GetFlag() != 0)
            continue;
        // SortGroups takes these counts as the borders between its groups.
        const int32_t kind = child->GetKind();
        (kind == NodeKind::Folder ? FolderRows : kind == NodeKind::Mail ? MailRows : FileRows)++;
        // Compares pointers, not contents: another file with equal attributes stays an ordinary
        // row. Only the first match is taken, and it later goes to the top of the list.
        if (current->GetKind() == NodeKind::Mail && kind == NodeKind::Leaf && message == nullptr
            && child->GetAttributes() == current->GetAttributes())
            message = child;
        else
            rows.push_back(child);
    }
    if (message != nullptr)
        rows.insert(rows.begin(), message);
    SetRows(std::move(rows));
}

void CQuiddexView::ShowAllFiles()
{
    TreeNode* root = document_.GetResult() != nullptr ? document_.GetResult()->GetRoot() : nullptr;
    std::vector<TreeNode*> rows;
    if (root != nullptr) {
        // Takes two walks: the first counts, so that the vector has its size before the second
        // fills it. The vector is then cut to the number really collected.
        AllFilesCountIterator counter(root);
        counter.Run();
        // A negative count would turn into a huge size in the cast, so it is raised to 0.
        rows.resize(static_cast<std::size_t>(std::max(counter.GetCount(), 0)));
        if (!rows.empty()) {
            AllFilesCollectIterator collector(root, rows);
            collector.Run();
            rows.resize(collector.GetCollected());
        }
    }
    // With every row counted as a file, SortGroups treats the whole list as one group.
    FileRows = static_cast<int32_t>(rows.size());
    MailRows = FolderRows = 0;
    SetRows(std::move(rows));
    AllFilesMode = true;
}

// Fetches the rows anew in the mode now shown. They come back in the order of the result, as no
// sort is applied here.
void CQuiddexView::Refresh()
{
    if (AllFilesMode)
        ShowAllFiles();
    else
        ShowChildren(nullptr);
}

void CQuiddexView::OnColumnClick(int column)
{
    const int32_t id = model_->ColumnId(column);
    if (id == CheckBoxColumnId && !IsOutlook()) {
        // One state serves the whole list: the click sets all file rows to the same mark instead
        // of inverting each, and folders and mails are passed over.
        CheckAllState = !CheckAllState;
        for (TreeNode* node : ShownNodes)
            if (node->GetKind() == NodeKind::Leaf)
                SetImposeMark(*node, CheckAllState);
        model_->RefreshAll();
        CurrentNode = ShownNodes.empty() ? nullptr : ShownNodes.front();
        return;
    }
    // One direction is shared by all columns, so a click on a different column reverses it too.
    SortAscending = !SortAscending;
    if (id < 0)
        return;
    SortColumn = id;
    SortGroups();
    model_->RefreshAll();
}

// Sorts folders, mails and files each within their own range, so the groups never mix. With 2
// folders, 1 mail and 5 rows in all, the ranges are rows 0 to 1, row 2, and rows 3 to 4.
void CQuiddexView::SortGroups()
{
    const auto compare = [this](const TreeNode* a, const TreeNode* b) {
        const FATFile* left = a->GetAttributes();
        const FATFile* right = b->GetAttributes();
        if (left == nullptr || right == nullptr)
            return false;
        const int order = CompareFileAttributes(*left, *right, SortColumn);
        // Equal values must give false in both directions, as std::sort demands a strict order;
        // negating the ascending result would break that.
        return SortAscending ? order < 0 : order > 0;
    };
    const auto begin = ShownNodes.begin();
    // The clamps keep both borders inside the vector even if a count exceeds the rows present.
    const auto folders = begin + std::min<std::ptrdiff_t>(FolderRows, std::ssize(ShownNodes));
    const auto mails = folders + std::min<std::ptrdiff_t>(MailRows, ShownNodes.end() - folders);
    std::sort(begin, folders, compare);
    std::sort(folders, mails, compare);
    std::sort(mails, ShownNodes.end(), compare);
}

void CQuiddexView::ToggleImpose(int row)
{
    if (row < 0 || row >= std::ssize(ShownNodes))
        return;
    TreeNode* node = ShownNodes[static_cast<std::size_t>(row)];
    // Set before the check of the kind, so a click beside a folder or mail still makes it the
    // current node.
    CurrentNode = node;
    if (node->GetKind() != NodeKind::Leaf)
        return;
    SetImposeMark(*node, !IsImposeMarked(*node));
    model_->RefreshRow(row);
}

void CQuiddexView::ActivateRow(int row)
{
    if (row < 0 || row >= std::ssize(ShownNodes))
        return;
    TreeNode* node = ShownNodes[static_cast<std::size_t>(row)];
    CurrentNode = node;
    const bool search = document_.GetResult() != nullptr && document_.GetResult()->GetOrigin() == ResultOrigin::Search;
    // Containers, and every row of an Outlook result, are followed in the tree, whose selection
    // change then brings up their children.
    if (node->GetKind() != NodeKind::Leaf || IsOutlook()) {
        tree_.SelectChildOfSelection(node);
        // The tree of a search result holds only its root, so there is no child item to select and
        // the stored location is tried instead. A folder's location goes no further, as
        // OpenLocalFile takes regular files only.
        if (!search)
            return;
    }
    OpenLocalFile(StoredLocation(*node));
}

// Returns 2 when the cell can be edited, 1 when the attribute and the row's kind allow it but this
// node cannot hold the property, and 0 otherwise. With begin set, a result of 2 also records the
// attribute as the pending edit. The message is optional and is filled for some refusals only.
int CQuiddexView::CanEditCell(int row, int column, bool begin, std::string* message) const
{
    // Cleared before the checks, so a refused start leaves no earlier edit pending.
    if (begin)
        PendingEditId = -1;
    if (row < 0 || column < 0)
        return 0;
    if (IsOutlook()) {
        if (message != nullptr)
            *message = "You are not allowed to edit the properties for mails and their attachments !";
        return 0;
    }
    // The first attribute (FILE_NAME) opens its file and the check-box column ticks: neither edits.
    const int32_t id = model_->ColumnId(column);
    if (column == 0 || id < 0)
        return 0;
    try {
        AttributeDefinition* definition = document_.Template ? document_.Template->FindDefinition(id) : nullptr;
        if (definition == nullptr || row >= std::ssize(ShownNodes))
            return 0;
        const TreeNode& node = *ShownNodes[static_cast<std::size_t>(row)];
        const bool editable = definition->IsImposeable() && node.GetKind() == NodeKind::Leaf;
        if (!editable || !node.CanHoldProperty(id)) {
            if (message != nullptr)
                *message = "Property '" + definition->GetDisplayName() + "' for '" + std::string(node.GetName())
                    + "' cannot be edited !";
            return editable ? 1 : 0;
        }
        if (begin) {
            PendingEditId = id;
            // Happens as the edit starts, so the attribute stays chosen even when the user then
            // leaves the cell unchanged.
            definition->SetChosenForImpose(true);
        }
        return 2;
    } catch (const Exception&) {
        // The model also asks through this method, so an Exception from the look-ups counts as
        // "not editable" and goes no further.
        return 0;
    }
}

void CQuiddexView::BeginCellEdit(int row, int column)
{
    std::string message;
    if (CanEditCell(row, column, true, &message) == 2) {
        // The cell is noted before the editor opens, because EndCellEdit accepts text for this
        // cell alone.
        EditItem = row;
        EditColumn = column;
        table_->edit(model_->index(row, column));
        return;
    }
    // Refusals without a text, such as one for an attribute missing from the template, stay
    // silent.
    if (!message.empty())
        TheUserInterface().ShowBox("Edit Property", message, QApplication::activeWindow(), BoxButtons::Ok,
                                   BoxIcon::None);
}

bool CQuiddexView::EndCellEdit(int row, int column, const QString& text)
{
    const int32_t id = model_->ColumnId(column);
    // Row, column and attribute must all be those noted at the start, so text arriving after the
    // columns have changed is turned away. Column 0 is never edited, which lets EditColumn 0 stand
    // for "no edit".
    const bool pending = EditColumn != 0 && row == EditItem && column == EditColumn && PendingEditId == id;
    // Reset whatever the outcome, so one start allows one attempt to store.
    EditColumn = 0;
    if (!pending || row < 0 || row >= std::ssize(ShownNodes))
        return false;
    TreeNode& node = *ShownNodes[static_cast<std::size_t>(row)];
    FATFile* attributes = node.GetAttributes();
    // A false result leaves the impose mark, the modified flag and the row as they were.
    if (attributes == nullptr || !StoreEditedText(*attributes, id, ToUtf8(EditText(node, id)), ToUtf8(text)))
        return false;
    SetImposeMark(node, true);
    PendingEditId = -1;
    // The title gains its " *]" ending with the first change only; later edits find the flag set.
    if (!document_.IsModified()) {
        document_.SetModifiedFlag(true);
        document_.SetTitle();
    }
    model_->RefreshRow(row);
    return true;
}

bool CQuiddexView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != table_->viewport() || event->type() != QEvent::MouseButtonDblClick)
        return QStackedWidget::eventFilter(watched, event);
    const auto* click = static_cast<QMouseEvent*>(event);
    // The event was sent to the viewport, so its position is already in the coordinates indexAt
    // expects.
    const QModelIndex index = table_->indexAt(click->position().toPoint());
    // The first attribute and the check boxes keep the list's own double click (which activates
    // the row); an attribute cell edits or tells why not, and nothing else.
    if (click->button() != Qt::LeftButton || !index.isValid() || index.column() == 0
        || (!IsOutlook() && model_->ColumnId(index.column()) == CheckBoxColumnId))
        return QStackedWidget::eventFilter(watched, event);
    // The editor covers the cell it edits, so a double click here is never on that cell.
    BeginCellEdit(index.row(), index.column());
    // Swallows the double click, also when the edit was refused, so the table does not activate
    // the row on top of it.
    return true;
}

// Writes the header's visual order back to the template as its new selection, then rebuilds so
// that logical and visual order agree again.
void CQuiddexView::ReorderTemplateFromHeader()
{
    AttributeTemplate* catalogue = document_.Template.Get();
    if (catalogue == nullptr)
        return;
    const QHeaderView* header = table_->horizontalHeader();
    std::vector<int32_t> order;
    for (int position = 0; position < header->count(); ++position)
        order.push_back(model_->ColumnId(header->logicalIndex(position)));
    catalogue->ClearSelected();
    // FILE_NAME is put in first wherever the drag left it, because column 0 is the one that opens
    // the file and is not edited.
    catalogue->AppendSelected(FILE_NAME);
    // Ids that are not positive and DO_IMPOSE are passed over; BuildColumns adds the check-box
    // column by itself.
    for (const int32_t id : order)
        if (id > 0 && id != DO_IMPOSE)
            catalogue->AppendSelected(id);
    BuildColumns();
}

void CQuiddexView::OnHeaderRightClick()
{
    // The catalogue outlives the modal run even if the document should go meanwhile.
    const CountedRef<AttributeTemplate> catalogue = document_.Template;
    if (!catalogue)
        return;
    CAttributeSelectorDialog dialog(this, *catalogue, IsOutlook());
    // The dialog was given the catalogue itself, so after OK the columns need only be read from it
    // again.
    if (dialog.DoModal() == IDOK)
        BuildColumns();
}

void CQuiddexView::StoreColumnWidth(int column, int width)
{
    const int32_t id = model_->ColumnId(column);
    // Columns without an attribute and widths of 0 or less are not stored, so the definition keeps
    // its last usable width for the next BuildColumns.
    if (id < 0 || width <= 0 || document_.Template.Get() == nullptr)
        return;
    if (AttributeDefinition* definition = document_.Template->FindDefinition(id))
        definition->SetPixelWidth(width);
}

void CQuiddexView::SetListStyle(ListStyle style)
{
    style_ = style;
    if (style == ListStyle::Report) {
        setCurrentWidget(table_);
        // The focus proxy follows the page shown; otherwise focus given to the view would go to
        // the hidden widget.
        setFocusProxy(table_);
        return;
    }
    iconList_->setViewMode(QListView::ListMode);
    // The styles other than Report share one list widget and differ only in flow: SmallIcons fills
    // rows from left to right, the rest fill columns from top to bottom.
    iconList_->setFlow(style == ListStyle::SmallIcons ? QListView::LeftToRight : QListView::TopToBottom);
    iconList_->setWrapping(true);
    setCurrentWidget(iconList_);
    setFocusProxy(iconList_);
}
