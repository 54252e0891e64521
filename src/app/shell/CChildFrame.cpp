/*
 * Builds the window of one document: tree and list in a splitter, both working on the same
 * document, above a status bar of five panes. A selection in the tree makes the list show the
 * children and the panes recompute, and a new document title arrives through a callback. Closing
 * the window first gives a modified document the chance to be imposed.
 */
#include "app/shell/CChildFrame.h"
#include "app/commands/ImposeCommand.h"

#include "app/documents/AppServices.h"
#include "app/views/CLeftView.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/views/CQuiddexView.h"
#include "app/views/KeyboardSplit.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Both tables are indexed by pane number and must stay the same length as panes_. Pane 0
// stretches, so its caption is empty and its factor unused.
constexpr std::array<const char*, 5> Indicators = {"", "View", "Files", "Folders", "Size"};
constexpr std::array<int, 5> WidthFactors = {0, 4, 2, 2, 4};

QString FromBuffer(const char* text)
{
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

} // namespace

QString ViewTypeName(int origin)
{
    switch (origin) {
    case ResultOrigin::Inspection: return QStringLiteral("Inspection View");
    case ResultOrigin::Filter: return QStringLiteral("Filter View");
    case ResultOrigin::Search: return QStringLiteral("Search View");
    case ResultOrigin::Grouping: return QStringLiteral("Virtual Folder View");
    case ResultOrigin::ExcelImport:
    case ResultOrigin::XmlImport: return QStringLiteral("Imported View");
    default: return {};
    }
}

// Members are initialised in the order of their declaration, and this relies on it: the tree needs
// the document and the splitter, and the list needs the tree as well.
CChildFrame::CChildFrame(std::unique_ptr<CQuiddexDoc> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)), splitter_(new QSplitter(Qt::Horizontal, this)),
      tree_(new CLeftView(*document_, splitter_)), list_(new CQuiddexView(*document_, *tree_, splitter_)),
      statusBar_(new QStatusBar(this)), split_(new KeyboardSplit(*splitter_))
{
    splitter_->addWidget(tree_);
    splitter_->addWidget(list_);
    splitter_->setSizes({150, 450});
    // Index 1 is the list: it takes the extra width when the window grows, while the tree keeps
    // its own.
    splitter_->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter_, 1);
    layout->addWidget(statusBar_);
    for (std::size_t pane = 0; pane < panes_.size(); ++pane) {
        auto* label = new QLabel(QString::fromLatin1(Indicators[pane]), statusBar_);
        label->setObjectName(QStringLiteral("pane%1").arg(pane));
        if (pane == 0) {
            statusBar_->addWidget(label, 1);
        } else {
            // The caption serves as the measure for the later text: if "Files" is 30 pixels wide,
            // factor 2 reserves 60.
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) * WidthFactors[pane]);
            statusBar_->addPermanentWidget(label);
        }
        panes_[pane] = label;
    }
    const int kind = document_->InspectionKind;
    panes_[0]->setText(kind == 1 ? QStringLiteral("File System") : kind == 2 ? QStringLiteral("Outlook") : QString());
    setWindowTitle(QString::fromStdString(document_->GetTitle()));
    document_->TitleChanged = [this] { setWindowTitle(QString::fromStdString(document_->GetTitle())); };
    setWindowIcon(GetAppIcon());
    connect(tree_, &CLeftView::NodeSelected, this, [this] {
        list_->ShowChildren(tree_);
        UpdateIndicators();
    });
    // The columns and the connection above come before the tree's first update, so that a
    // selection made during it finds the list ready.
    list_->BuildColumns();
    tree_->OnInitialUpdate();
    // Called directly as well, so the panes are filled even if the first update selected nothing.
    UpdateIndicators();
}

// Members are destroyed before the QWidget base deletes its children. Left to the base, the tree
// and the list would outlive document_; deleting the splitter here takes both with it in time.
CChildFrame::~CChildFrame()
{
    // The views go before the document they show.
    delete splitter_;
}

QString CChildFrame::PaneText(int pane) const
{
    return pane >= 0 && pane < static_cast<int>(panes_.size()) ? panes_[static_cast<std::size_t>(pane)]->text()
                                                               : QString();
}

void CChildFrame::UpdateIndicators()
{
    const InspectionResult* result = document_->GetResult();
    if (result == nullptr)
        return;
    const TreeNode* node = tree_->CurrentNode != nullptr ? tree_->CurrentNode : result->GetRoot();
    // An origin without a name leaves the pane's present text, at first "View".
    if (const QString name = ViewTypeName(result->GetOrigin()); !name.isEmpty())
        panes_[1]->setText(name);
    if (node == nullptr)
        return;
    // One buffer serves three calls in turn; FromBuffer copies the text into a QString before the
    // next call overwrites it.
    std::array<char, 1024> buffer{};
    panes_[2]->setText(FromBuffer(result->FormatItemCount(*node, buffer)));
    panes_[3]->setText(FromBuffer(result->FormatContainerCount(*node, buffer)));
    panes_[4]->setText(QStringLiteral("Size %1").arg(FromBuffer(node->GetPropertyText(FILE_SIZE, buffer, true))));
}

void CChildFrame::BeginKeyboardSplit()
{
    split_->Begin();
}

void CChildFrame::CloseWindow()
{
    // Inside the MDI area the parent is the sub-window, and closing that also sends the close
    // event here. Closing this widget alone would leave the empty sub-window behind.
    if (QWidget* window = parentWidget())
        window->close();
    else
        close();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // The event is accepted whatever comes of the question, so an answer cannot keep the window
    // open.
    document_->SaveModified([](CQuiddexDoc& document) { RunDocumentImpose(&document); });
    event->accept();
}
