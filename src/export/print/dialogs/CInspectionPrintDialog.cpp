/*
 * Lets the user pick and order the columns of a print job, set widths, font and page, and start a
 * preview or the printing. The lists hold names, and by these names the handlers find the job's
 * fields; the job holds the widths, page size and counts that ShowCounters displays.
 * RunPrintDialog creates the job and the dialog, and DoModal fills the dialog before showing it.
 * Handlers run through Guarded or Swallowed, which decide whether an Exception ends the dialog.
 * The order in the selected list reaches the job when a preview or a print starts.
 */
#include "export/print/dialogs/CInspectionPrintDialog.h"
#include "platform/widgets/NamedWidget.h"

#include "ResourceIds.h"
#include "export/print/dialogs/PrintPageSettings.h"
#include "export/print/dialogs/PrintPreviewWindow.h"
#include "export/print/PreviewView.h"
#include "platform/print/LogicalFontQt.h"
#include "platform/print/ScreenMetrics.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/log/Exception.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

namespace {

QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = Named(new QPushButton(QString::fromUtf8(text), parent), id);
    // Push buttons in a QDialog are auto-default otherwise, and Enter in the width box would press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

QListWidget* FieldList(QWidget* parent, int id, bool sorted)
{
    auto* list = Named(new QListWidget(parent), id);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(sorted);
    return list;
}

std::vector<std::string> TextsOf(const QListWidget& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(ToUtf8(list.item(i)->text()));
    return texts;
}

// Moves the selected entries from the top of the source down; gives the moved names.
std::vector<std::string> MoveSelected(QListWidget& from, QListWidget& to)
{
    std::vector<std::string> moved;
    // The index stays put after a take, because the next entry slides into the freed row: with
    // rows 0 and 1 selected, both are taken at i = 0.
    for (int i = 0; i < from.count();) {
        if (!from.item(i)->isSelected()) {
            ++i;
            continue;
        }
        // takeItem hands ownership to the caller and addItem passes it to the target, so the entry
        // is moved, not copied. A sorting target places it by its text.
        QListWidgetItem* item = from.takeItem(i);
        moved.push_back(ToUtf8(item->text()));
        item->setSelected(false);
        to.addItem(item);
    }
    return moved;
}

// The arrays from here on share one index order; index 4 is the remaining characters, which
// RemainingText relies on.
constexpr int ValueIds[5] = {IDC_PRINT_PAGE_WIDTH, IDC_PRINT_PAGE_HEIGHT, IDC_PRINT_USED, IDC_PRINT_DELIMITERS,
                             IDC_PRINT_REMAINING};
constexpr int LabelIds[5] = {IDC_PRINT_PAGE_WIDTH_LABEL, IDC_PRINT_PAGE_HEIGHT_LABEL, IDC_PRINT_USED_LABEL,
                             IDC_PRINT_DELIMITERS_LABEL, IDC_PRINT_REMAINING_LABEL};
// Shown until the first ShowCounters call replaces them with CounterLabels.
constexpr const char* TemplateLabels[5] = {"Page Width [in Chars]", "Page Height [in Lines]", "Character Used",
                                           "Delimeter Count", "Character Remaining"};
constexpr const char* CounterLabels[5] = {"Page Width (in Chars)", "Page Height (in Lines )", "Character Used",
                                          "Delimeter Space Count", "Character Remaining"};

QString Counter(int32_t value)
{
    // Left-aligned and padded to three places: 7 is followed by two spaces, while longer numbers
    // are not cut.
    return QString::asprintf("%-3d", value);
}

} // namespace

CInspectionPrintDialog::CInspectionPrintDialog(InspectionPrint& job, QWidget* parent) : QDialog(parent), m_job(job)
{
    setObjectName(QString::number(IDD_PRINT));
    setWindowTitle("Print");
    BuildControls();
}

CInspectionPrintDialog::~CInspectionPrintDialog()
{
    // The job may point at a different dialog by now, so the pointer is cleared only if it is
    // still this one.
    if (m_job.Dialog == this)
        m_job.Dialog = nullptr;
}

void CInspectionPrintDialog::BuildControls()
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Available Fields", this), 0, 0);
    grid->addWidget(new QLabel("Selected Fields", this), 0, 2);
    m_available = FieldList(this, IDC_PRINT_AVAILABLE, true);
    m_selected = FieldList(this, IDC_PRINT_SELECTED, false);
    grid->addWidget(m_available, 1, 0, 6, 1);
    grid->addWidget(m_selected, 1, 2, 6, 1);
    auto* add = Button(this, "&Add", IDC_PRINT_ADD);
    auto* remove = Button(this, "&Remove", IDC_PRINT_REMOVE);
    m_up = Button(this, "&Up", IDC_PRINT_UP);
    m_down = Button(this, "&Down", IDC_PRINT_DOWN);
    grid->addWidget(add, 1, 1);
    grid->addWidget(remove, 2, 1);
    grid->addWidget(m_up, 1, 3);
    grid->addWidget(m_down, 2, 3);
    grid->addWidget(new QLabel("Width\n(Selected)", this), 3, 3);
    m_width = Named(new QLineEdit(this), IDC_PRINT_WIDTH);
    m_width->setValidator(new QIntValidator(0, 9999, m_width));
    grid->addWidget(m_width, 4, 3);
    grid->addWidget(new QLabel("Width\n(Max)", this), 5, 3);
    m_maxWidth = Named(new QLabel("0", this), IDC_PRINT_MAX_WIDTH);
    grid->addWidget(m_maxWidth, 6, 3);

    grid->addWidget(new QLabel("Selected Printer Name:", this), 7, 0);
    m_printer = Named(new QLabel("None", this), IDC_PRINT_PRINTER);
    grid->addWidget(m_printer, 7, 1, 1, 2);
    grid->addWidget(new QLabel("To change Printer click Page Settings -> Printer", this), 8, 0, 1, 3);
    for (int i = 0; i < 5; ++i) {
        m_labels[i] = Named(new QLabel(TemplateLabels[i], this), LabelIds[i]);
        m_values[i] = Named(new QLabel("0", this), ValueIds[i]);
        grid->addWidget(m_labels[i], 9 + i, 0);
        grid->addWidget(m_values[i], 9 + i, 1);
    }
    auto* page = Button(this, "&Page Settings", IDC_PRINT_PAGE_SETTINGS);
    auto* font = Button(this, "&Font Settings", IDC_PRINT_FONT_SETTINGS);
    auto* preview = Button(this, "Print Pre&view", IDC_PRINT_PREVIEW);
    auto* now = Button(this, "Print &Now", IDC_PRINT_NOW);
    auto* close = Button(this, "&Close", IDC_PRINT_CLOSE);
    grid->addWidget(page, 9, 3);
    grid->addWidget(font, 10, 3);
    grid->addWidget(preview, 11, 3);
    grid->addWidget(now, 12, 3);
    grid->addWidget(close, 13, 3);

    // An Exception in a handler run through Guarded closes the dialog. Width, font and page
    // changes run through Swallowed, so a failed one leaves the dialog open.
    connect(add, &QPushButton::clicked, this, [this] { Guarded([this] { OnAdd(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { Guarded([this] { OnRemove(); }); });
    connect(m_up, &QPushButton::clicked, this, [this] { Guarded([this] { OnUp(); }); });
    connect(m_down, &QPushButton::clicked, this, [this] { Guarded([this] { OnDown(); }); });
    connect(m_selected, &QListWidget::itemSelectionChanged, this,
            [this] { Guarded([this] { OnSelectionChanged(); }); });
    // textEdited fires for typing but not for setText, so OnSelectionChanged can fill the box
    // without the width being written back to the job.
    connect(m_width, &QLineEdit::textEdited, this, [this] { Swallowed([this] { OnWidthEdited(); }); });
    connect(font, &QPushButton::clicked, this, [this] { Swallowed([this] { OnFontSettings(); }); });
    connect(page, &QPushButton::clicked, this, [this] { Swallowed([this] { OnPageSettings(); }); });
    connect(preview, &QPushButton::clicked, this, [this] { Guarded([this] { OnPreview(); }); });
    connect(now, &QPushButton::clicked, this, [this] { Guarded([this] { OnPrintNow(); }); });
    connect(close, &QPushButton::clicked, this, [this] { EndDialog(); });
}

// Initialises and checks before exec(), because an EndDialog that runs earlier has no event loop
// to stop, and exec() would show the dialog again. IDCANCEL means it was not shown. IDOK follows a
// shown run however it ended, so a failure in a handler has to be read from EndedByException.
int CInspectionPrintDialog::DoModal()
{
    bool started = false;
    Guarded([&] { started = InitDialog(); });
    if (!started || m_failed)
        return IDCANCEL;
    Guarded([this] { OnSelectionChanged(); });
    if (m_failed)
        return IDCANCEL;
    exec();
    return IDOK;
}

// Catches Exception and what derives from it; other exception types pass through.
void CInspectionPrintDialog::Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Exception&) {
        // Logged when it was raised; the dialog ends and the print command with it.
        m_failed = true;
        EndDialog();
    }
}

void CInspectionPrintDialog::Swallowed(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Exception&) {
        // Logged when it was raised; the dialog goes on.
    }
    // Reached on success and after a caught failure, since a handler that stopped halfway may
    // already have changed the numbers shown.
    ShowCounters();
}

bool CInspectionPrintDialog::InitDialog()
{
    for (const std::string& name : m_job.LoadSelectedFields(TheAnchor->Print))
        m_selected->addItem(ToQString(name));
    for (const std::string& name : m_job.AvailableFieldNames())
        m_available->addItem(ToQString(name));
    const std::optional<std::string> printer = m_job.ResolvePrinterName();
    // Without a printer the function stops before the job learns of this dialog, and DoModal
    // returns without showing it.
    if (!printer)
        return false;
    m_job.Dialog = this;
    ShowPrinterName();
    // The page size comes first because the counters below read it from the job.
    m_job.ComputePageSize();
    ShowCounters();
    return true;
}

void CInspectionPrintDialog::ShowPrinterName()
{
    m_printer->setText(ToQString(m_job.PrinterName.value_or("None")));
}

void CInspectionPrintDialog::ShowCounters()
{
    const int32_t values[5] = {m_job.PageWidth, m_job.PageHeight, m_job.CharactersUsed, m_job.DelimiterCount,
                               m_job.CharactersRemaining()};
    for (int i = 0; i < 5; ++i) {
        m_values[i]->setText(Counter(values[i]));
        m_labels[i]->setText(CounterLabels[i]);
    }
    // With no fields there is nothing to size or move. This branch just disables the controls;
    // OnSelectionChanged enables them again.
    if (m_job.Fields.empty()) {
        for (QWidget* control : std::initializer_list<QWidget*>{m_width, m_maxWidth, m_up, m_down})
            control->setEnabled(false);
    }
}

std::vector<std::string> CInspectionPrintDialog::SelectedNames() const
{
    return TextsOf(*m_selected);
}

std::string CInspectionPrintDialog::RemainingText() const
{
    // Gives the text as displayed, padding included, so it is as old as the last ShowCounters
    // call.
    return ToUtf8(m_values[4]->text());
}

void CInspectionPrintDialog::OnAdd()
{
    for (const std::string& name : MoveSelected(*m_available, *m_selected)) {
        // The width is set before the field enters the job's list. A null field skips that step
        // and is passed on as null.
        std::unique_ptr<InspectionPrint::PrintField> field = m_job.CreatePrintField(name);
        if (field)
            field->ChosenWidth = m_job.InitialWidth(*field);
        m_job.AddToPrintFieldList(std::move(field));
    }
    ShowCounters();
}

void CInspectionPrintDialog::OnRemove()
{
    // The entries have already changed lists when the job is told. A name it cannot remove raises
    // an Exception, and Guarded then ends the dialog.
    for (const std::string& name : MoveSelected(*m_selected, *m_available))
        if (!m_job.RemoveFromPrintFieldList(name))
            throw Exception("Could not delete the field", ExceptionSeverity::Fatal, "InspectionPrint", __LINE__);
    ShowCounters();
}

// Moves the single selected entry and wraps at the ends: of 4 entries, Up on row 0 gives (0 - 1 +
// 4) % 4 = 3, and Down on row 3 gives 4 + 4 = 8, 8 % 4 = 0. Adding count keeps the remainder from
// going negative. The job's own order stays as it is until ReorderFromList.
void CInspectionPrintDialog::MoveOne(int step)
{
    const int count = m_selected->count();
    const QList<QListWidgetItem*> chosen = m_selected->selectedItems();
    if (count == 0 || chosen.size() != 1)
        return;
    const int from = m_selected->row(chosen.front());
    const int to = (from + step + count) % count;
    QListWidgetItem* item = m_selected->takeItem(from);
    m_selected->insertItem(to, item);
    m_selected->clearSelection();
    // Taking the item out dropped its selection; selecting it again lets repeated clicks keep
    // moving the same entry.
    item->setSelected(true);
    m_selected->setCurrentItem(item);
}

void CInspectionPrintDialog::OnUp()
{
    MoveOne(-1);
}
void CInspectionPrintDialog::OnDown()
{
    MoveOne(1);
}

void CInspectionPrintDialog::OnSelectionChanged()
{
    const QList<QListWidgetItem*> chosen = m_selected->selectedItems();
    // A width and a move concern a single field, so several selected entries disable the controls
    // just as an empty selection does.
    const bool one = chosen.size() == 1;
    for (QWidget* control : std::initializer_list<QWidget*>{m_width, m_maxWidth, m_up, m_down})
        control->setEnabled(one);
    if (!one)
        return;
    const InspectionPrint::PrintField* field = m_job.FindPrintField(ToUtf8(chosen.front()->text()));
    if (!field)
        return;
    m_width->setText(QString::number(field->ChosenWidth));
    m_maxWidth->setText(QString::number(field->WidestValue));
}

void CInspectionPrintDialog::OnWidthEdited()
{
    const QList<QListWidgetItem*> chosen = m_selected->selectedItems();
    // An emptied box leaves the last width in place. Typing 12 into it runs this twice, with 1 and
    // then with 12.
    if (chosen.size() != 1 || m_width->text().isEmpty())
        return;
    if (InspectionPrint::PrintField* field = m_job.FindPrintField(ToUtf8(chosen.front()->text())))
        m_job.SetChosenWidth(*field, m_width->text().toInt());
}

void CInspectionPrintDialog::OnFontSettings()
{
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, platform::print::ToQFont(m_job.Font), this, "Font", QFontDialog::MonospacedFonts);
    if (ok) {
        // pointSizeF is -1 for a font sized in pixels, and 10 points are used then. At 96 dpi 10
        // points become 13 pixels (13.33 rounded), and PointSize becomes 100 because it counts
        // tenths.
        const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : 10.0;
        const int32_t dpiY = platform::print::TheScreenMetrics().PixelsPerInchY();
        m_job.Font = platform::print::FromQFont(chosen, static_cast<int32_t>(std::lround(points * dpiY / 72)));
        m_job.PointSize = static_cast<int32_t>(std::lround(points * 10));
    }
    // Runs after a cancel too; Swallowed then puts the result on the counters.
    m_job.ComputePageSize();
}

void CInspectionPrintDialog::OnPageSettings()
{
    // A false return leaves the job's page and printer as they were, so there is nothing to
    // recompute.
    if (!RunPrintPageSettings(m_job, this))
        return;
    m_job.ComputePageSize();
    ShowPrinterName();
}

void CInspectionPrintDialog::OnPreview()
{
    const std::vector<std::string> names = SelectedNames();
    // The job must take the list's order before the preview draws its fields. Saving also comes
    // first, so the choices are stored even when ShowPrintPreview declines to open a window.
    m_job.ReorderFromList(names);
    m_job.SaveSettings(names, TheAnchor->Print);
    TheAnchor->SaveSetupFile();
    ShowPrintPreview(m_job, *this, this);
}

std::optional<std::string> CInspectionPrintDialog::ChooseOutputFile(std::string_view suggested) const
{
    auto* self = const_cast<CInspectionPrintDialog*>(this);
    QWidget* front = QApplication::activeWindow();
    QWidget* owner = front != nullptr && self->isAncestorOf(front) ? front : self;
    QFileDialog dialog(owner, "Print to File");
    dialog.setObjectName("PrintToFile");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("PDF files (*.pdf)");
    dialog.setDefaultSuffix("pdf");
    dialog.selectFile(suggested.empty() ? QDir::home().filePath("Quiddex.pdf") : ToQString(suggested));
    // A cancel and an accept without a file both give nullopt. A name typed without an extension
    // gets the default suffix.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ToUtf8(dialog.selectedFiles().front());
}

void CInspectionPrintDialog::OnPrintNow()
{
    const std::vector<std::string> names = SelectedNames();
    m_job.ReorderFromList(names);
    m_job.SaveSettings(names, TheAnchor->Print);
    TheAnchor->SaveSetupFile();
    m_job.PrintNow(*this);
    // Reached whenever PrintNow returns; an Exception from it goes through Guarded, which ends the
    // dialog as well.
    EndDialog();
}

// Shared exit of the Close button, the window's close event, a finished print and a guarded
// failure. done() hides the dialog and stops the loop that exec() started; the owner is then
// raised.
void CInspectionPrintDialog::EndDialog()
{
    done(IDOK);
    if (QWidget* owner = parentWidget())
        owner->raise();
}

void CInspectionPrintDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    EndDialog();
}

void RunPrintDialog(QWidget* owner)
{
    // A failure ends the command quietly; it is in the exception log already.
    try {
        // Locals are destroyed in reverse: first the dialog, whose destructor still reads the job,
        // then the scope, which restores the earlier current job, then the job. Declaring them in
        // another order would leave a dangling reference.
        std::unique_ptr<InspectionPrint> job =
            InspectionPrint::FromSettings(TheAnchor->Print, *TheAnchor->ExportMaster, ShownPreviewView());
        const CurrentPrintJobScope current(*job);
        CInspectionPrintDialog dialog(*job, owner);
        dialog.DoModal();
        // The preview goes with the job, before the dialog it reads.
        job->PreviewWindow.reset();
    } catch (const Exception&) {
    }
}
