/*
 * Shows the job's pages on screen as they would be laid out, one page at a time. ShowPrintPreview
 * checks that there is something to show, then creates the window and gives the job a holder for
 * it. Toolbar, keys and scroll bars change the PreviewState kept in the job and call Repaint;
 * paintEvent then has PaintPreview draw the whole page into an image and copies the visible part.
 * The page count, the Next button and the title are refreshed by that same painting. Both ways of
 * closing the window reset the job's holder.
 */
#include "export/print/dialogs/PrintPreviewWindow.h"

#include "ResourceIds.h"
#include "export/print/PreviewView.h"
#include "export/print/PrintLayoutFormulas.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"
#include "platform/print/LogicalFontQt.h"
#include "platform/print/ScreenMetrics.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MemoBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

#include <array>

namespace {

#include "icons/PreviewClose.xpm"
#include "icons/PreviewHelp.xpm"
#include "icons/PreviewNext.xpm"
#include "icons/PreviewPrev.xpm"
#include "icons/PreviewPrint.xpm"

constexpr QColor HeaderBand(204, 204, 204);
constexpr int TitleNameLength = 260;

// Deleting the job's holder closes the window; a window closed by the user has already gone.
class PreviewHolder : public PreviewWindowHolder {
public:
    explicit PreviewHolder(PrintPreviewWindow* window) : m_window(window) {}
    // The window's own handlers reset this holder, so the deletion is left to the event loop; a
    // direct delete would destroy the window while its method still runs. hide() takes it off the
    // screen at once.
    ~PreviewHolder() override
    {
        if (m_window) {
            m_window->hide();
            m_window->deleteLater();
        }
    }
    PrintPreviewWindow* Window() const { return m_window; }

private:
    // Turns null by itself when the window is destroyed another way, such as by the owner it is a
    // Qt child of.
    QPointer<PrintPreviewWindow> m_window;
};

// Draws a laid-out line cell by cell, each half a character in from its left rule and clipped
// inside its rules, so that no text runs over a rule whatever the font's widths.
struct LineGeometry {
    int32_t Left;
    int32_t Right;
    int32_t CellWidth;
    // The y of the text's baseline, which callers get by adding the font's ascent to the row's
    // top.
    int32_t Baseline;
};

// Walks the line with p, its position in characters: a column takes its width plus one place for
// the delimiter. With widths 5 and 3, Left 100 and CellWidth 8, the first cell runs from 100 to
// 148 with its text at 104, and the second starts at p = 6, again 148.
void DrawCells(QPainter& painter, const std::vector<std::unique_ptr<InspectionPrint::PrintField>>& fields,
               std::string_view line, const LineGeometry& at, int32_t top, int32_t height)
{
    const std::size_t length = line.size();
    std::size_t p = 0;
    for (const auto& field : fields) {
        // Skipped columns leave p alone, so they take no room. The length test keeps substr from
        // being called beyond the end of a line shorter than its columns.
        if (!field || field->ChosenWidth <= 0 || p >= length)
            continue;
        const std::size_t width = static_cast<std::size_t>(field->ChosenWidth);
        const int32_t ruleLeft = at.Left + static_cast<int32_t>(p) * at.CellWidth;
        // The last column may reach past the table's right edge, so its clip stops there.
        const int32_t ruleRight = std::min(ruleLeft + static_cast<int32_t>(width + 1) * at.CellWidth, at.Right);
        painter.save();
        painter.setClipRect(QRect(QPoint(ruleLeft + 2, top), QPoint(ruleRight - 2, top + height - 1)));
        painter.drawText(ruleLeft + at.CellWidth / 2, at.Baseline, ToQString(line.substr(p, width)));
        painter.restore();
        p += width + 1;
    }
}

// Translates Qt's slider actions into the codes ScrollPosition works with; a jump to either end
// falls under Other.
preview::ScrollCode CodeOfAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return preview::ScrollCode::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return preview::ScrollCode::LineDown;
    case QAbstractSlider::SliderPageStepSub: return preview::ScrollCode::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return preview::ScrollCode::PageDown;
    case QAbstractSlider::SliderMove: return preview::ScrollCode::ThumbTrack;
    default: return preview::ScrollCode::Other;
    }
}

// Gives an empty string when there is no view, no title node or no text, and UpdateTitle then
// leaves the brackets out.
std::string TitleName()
{
    const ::PreviewView* view = ShownPreviewView();
    const TreeNode* node = view ? view->GetTitleNode() : nullptr;
    if (!node)
        return "";
    std::array<char, TitleNameLength> buffer{};
    const char* text = node->GetPropertyText(FILE_NAME, buffer, true);
    return text ? std::string(text) : std::string();
}

} // namespace

PrintPreviewWindow::PrintPreviewWindow(InspectionPrint& job, QWidget* owner) : QWidget(owner, Qt::Window), m_job(job)
{
    setObjectName("PrintPreview");
    // Tells Qt not to clear the background first, so paintEvent has to cover the whole window
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowIcon(QApplication::windowIcon());
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    for (int bar = 0; bar < 2; ++bar) {
        QScrollBar* scroll = Bar(bar);
        // An empty range until the first paint has measured the page and SetUpBars can set the
        // real one.
        scroll->setRange(0, 0);
        connect(scroll, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { OnPreviewScroll(CodeOfAction(action), bar); });
    }
    CreatePreviewToolbar();
    setWindowTitle("Print Preview:");
}

void PrintPreviewWindow::CreatePreviewToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName("1");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->setIconSize(QSize(20, 20));
    // The window paints only below the toolbar; the toolbar brings its own background.
    m_toolbar->setAutoFillBackground(true);
    struct Button {
        int Command;
        const char* const* Image;
        const char* Label;
        bool Enabled;
    };
    // Next and Prev start disabled because the page count is unknown until the first paint, which
    // enables Next when there is more than one page.
    const Button buttons[] = {{ID_PREVIEW_PRINT, PreviewPrintIcon, "Print", true},
                              {ID_PREVIEW_NEXT, PreviewNextIcon, "Next Page  ", false},
                              {ID_PREVIEW_PREV, PreviewPrevIcon, "Prev Page", false},
                              {ID_PREVIEW_HELP, PreviewHelpIcon, "Help", true},
                              {ID_PREVIEW_CLOSE, PreviewCloseIcon, "Close", true}};
    for (const Button& button : buttons) {
        QAction* action = m_toolbar->addAction(QIcon(QPixmap(button.Image)), button.Label);
        action->setObjectName(QString::number(button.Command));
        action->setEnabled(button.Enabled);
        // The command is captured by value, since the button table is gone once this function
        // returns.
        connect(action, &QAction::triggered, this, [this, command = button.Command] { OnPreviewCommand(command); });
    }
}

// Finds an action by the number stored as its object name; gives null for a command that has no
// button.
QAction* PrintPreviewWindow::Command(int command) const
{
    return m_toolbar->findChild<QAction*>(QString::number(command));
}

// The area left of the vertical and above the horizontal bar, with the toolbar's strip still
// included. It uses the bars' size hints, not their geometry, because resizeEvent places the bars
// from this result: 1000 x 800 with hints of 16 gives 984 x 784.
preview::Rect PrintPreviewWindow::ClientRect() const
{
    return {0, 0, width() - m_vertical->sizeHint().width(), height() - m_horizontal->sizeHint().height()};
}

void PrintPreviewWindow::resizeEvent(QResizeEvent* event)
{
    const preview::Rect client = ClientRect();
    m_toolbar->setGeometry(0, 0, client.Right, m_toolbar->sizeHint().height());
    m_vertical->setGeometry(client.Right, 0, width() - client.Right, client.Bottom);
    m_horizontal->setGeometry(0, client.Bottom, client.Right, height() - client.Bottom);
    QWidget::resizeEvent(event);
}

void PrintPreviewWindow::OnPreviewCommand(int command)
{
    PreviewState& state = m_job.Preview;
    switch (command) {
    case ID_PREVIEW_PRINT:
        // The job prints through its dialog, which answers the question for an output file;
        // without a dialog the command does nothing.
        if (m_job.Dialog)
            m_job.PrintNow(*m_job.Dialog);
        return;
    case ID_PREVIEW_HELP: OpenWithShell(TheAnchor->Folders.HelpPath); return;
    case ID_PREVIEW_NEXT:
        // PageCount is the one found by the last paint. This test also guards the Page Down key,
        // which does not go through the toolbar action and so is not stopped when that is
        // disabled.
        if (state.CurrentPage < state.PageCount) {
            ++state.CurrentPage;
            if (state.CurrentPage == state.PageCount)
                Command(ID_PREVIEW_NEXT)->setEnabled(false);
        }
        Command(ID_PREVIEW_PREV)->setEnabled(true);
        Repaint();
        return;
    case ID_PREVIEW_PREV:
        if (state.CurrentPage > 1) {
            --state.CurrentPage;
            // Going back to a page after the first needs no button change here: the repaint
            // enables Next whenever the current page is not the last.
            if (state.CurrentPage == 1) {
                Command(ID_PREVIEW_PREV)->setEnabled(false);
                Command(ID_PREVIEW_NEXT)->setEnabled(true);
            }
        }
        Repaint();
        return;
    case ID_PREVIEW_CLOSE:
        showMinimized();
        // Destroys the holder, which hides this window and schedules its deletion; the object
        // stays valid until control is back in the event loop.
        m_job.PreviewWindow.reset();
        return;
    default: return;
    }
}

void PrintPreviewWindow::OnPreviewScroll(preview::ScrollCode code, int bar)
{
    QScrollBar* scroll = Bar(bar);
    m_job.Preview.CurrentBar = bar;
    // While actionTriggered is being emitted, Qt has moved the slider position but not yet the
    // value, so both are passed on.
    const preview::ScrollBarState state{scroll->minimum(), scroll->maximum(), scroll->pageStep(), scroll->value(),
                                        scroll->sliderPosition()};
    const std::optional<int32_t> position = preview::ScrollPosition(code, state);
    if (!position)
        return;
    // Qt takes the slider position as the new value once the signal returns, so setting the value
    // alone would let its own step win.
    scroll->setSliderPosition(*position);
    scroll->setValue(*position);
    // Bar 1 is the vertical one. Positions count lines or characters and offsets count pixels:
    // position 3 with a cell height of 16 gives 48.
    if (bar == 1)
        m_job.Preview.VerticalOffset = m_job.Preview.CellHeight * *position;
    else
        m_job.Preview.HorizontalOffset = m_job.Preview.CellWidth * *position;
    Repaint();
}

void PrintPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // The page keys turn pages and return at once; the arrow keys scroll and then go on to
    // QWidget's own handling.
    case Qt::Key_PageUp: OnPreviewCommand(ID_PREVIEW_PREV); return;
    case Qt::Key_PageDown: OnPreviewCommand(ID_PREVIEW_NEXT); return;
    case Qt::Key_Left: OnPreviewScroll(preview::ScrollCode::LineUp, 0); break;
    case Qt::Key_Right: OnPreviewScroll(preview::ScrollCode::LineDown, 0); break;
    case Qt::Key_Up: OnPreviewScroll(preview::ScrollCode::LineUp, 1); break;
    case Qt::Key_Down: OnPreviewScroll(preview::ScrollCode::LineDown, 1); break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void PrintPreviewWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Without this the job would keep a holder for a window the user has closed.
    m_job.PreviewWindow.reset();
}

void PrintPreviewWindow::Repaint()
{
    // repaint() paints before it returns, unlike update(), so a visible window has its page count
    // and title up to date afterwards.
    repaint();
}

// Gives the bars their ranges and starts them at 0. setValue does not emit actionTriggered, so
// this causes no scroll from within the paint. A bar that is not needed stays disabled with its
// empty range.
void PrintPreviewWindow::SetUpBars(const preview::Layout& layout)
{
    PreviewState& state = m_job.Preview;
    const std::pair<QScrollBar*, std::pair<bool, preview::ScrollSetup>> bars[] = {
        {m_vertical, {state.VerticalScrolling, layout.Vertical}},
        {m_horizontal, {state.HorizontalScrolling, layout.Horizontal}}};
    for (const auto& [bar, setup] : bars) {
        bar->setEnabled(setup.first);
        if (!setup.first)
            continue;
        bar->setRange(0, setup.second.Maximum);
        bar->setPageStep(setup.second.Page);
        bar->setValue(0);
    }
}

// Draws the current page off screen and stores the measurements in the job's PreviewState, where
// scrolling picks up the cell size for its offsets. The order matters: the cell is measured first,
// the layout is computed from it, and the bars and the drawing follow the layout.
QImage PrintPreviewWindow::PaintPreview()
{
    PreviewState& state = m_job.Preview;
    const platform::print::ScreenMetrics& screen = platform::print::TheScreenMetrics();
    state.DpiX = screen.PixelsPerInchX();
    state.DpiY = screen.PixelsPerInchY();
    // A cell of 8 x 16 pixels stands in when the font cannot be measured.
    const platform::print::TextExtent cell =
        screen.MeasureText(m_job.Font, "A").value_or(platform::print::TextExtent{8, 16});
    state.CellWidth = cell.Width;
    state.CellHeight = cell.Height;
    const int32_t length = m_job.LineLength();
    const preview::Inputs in{ClientRect(),
                             m_toolbar->height(),
                             state.DpiX,
                             state.DpiY,
                             m_job.PaperSize[0],
                             m_job.PaperSize[1],
                             m_job.Margins[0],
                             m_job.Margins[1],
                             state.HorizontalOffset,
                             state.VerticalOffset,
                             cell.Width,
                             cell.Height,
                             length};
    const preview::Layout layout = preview::ComputeLayout(in);
    // The flags only ever switch off.
    state.HorizontalScrolling = state.HorizontalScrolling && layout.HorizontalScrolling;
    state.VerticalScrolling = state.VerticalScrolling && layout.VerticalScrolling;
    state.PageRect = {layout.Page.Left, layout.Page.Top, layout.Page.Right, layout.Page.Bottom};
    state.BitmapWidth = layout.BitmapWidth;
    state.BitmapHeight = layout.BitmapHeight;

    // A QImage without width or height is null and cannot be painted on, hence at least one pixel
    // each way.
    QImage image(std::max(layout.BitmapWidth, 1), std::max(layout.BitmapHeight, 1), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), palette().color(QPalette::Dark));
    const preview::Rect& page = layout.DrawnPage;
    // A QRect built from two points includes the second one, while the layout's right and bottom
    // lie just outside, hence the - 1.
    painter.fillRect(QRect(QPoint(page.Left, page.Top), QPoint(page.Right - 1, page.Bottom - 1)), Qt::white);
    const QFont font = platform::print::ToQFont(m_job.Font);
    painter.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    // Done once per preview: setting up the bars at a later paint would throw them back to 0 after
    // a scroll.
    if (state.FirstPaint) {
        SetUpBars(layout);
        state.FirstPaint = false;
    }
    const int32_t cx = cell.Width;
    const int32_t cy = cell.Height;
    painter.fillRect(QRect(QPoint(layout.XLeft, layout.YTop - 1), QPoint(layout.XRight - 1, layout.YTop + cy - 1)),
                     HeaderBand);
    painter.setPen(QPen(Qt::black, 2));
    DrawCells(painter, m_job.Fields, m_job.FormatHeader(length),
              {layout.XLeft, layout.XRight, cx, layout.YTop + ascent}, layout.YTop, cy);
    painter.drawLine(layout.XLeft, layout.YTop, layout.XRight, layout.YTop);
    int32_t y = layout.YTop + cy;
    // With a page height of 41 there are 40 rows under the header, so page 2 starts at row 40,
    // counted from 0, and ends at row 79 or with the last row of the list.
    int32_t row = printlayout::FirstRowOfPage(state.CurrentPage, m_job.PageHeight);
    for (int32_t n = 0; m_job.RowCount > 0 && n < printlayout::RowsPerPage(m_job.PageHeight) && row < m_job.RowCount;
         ++n, ++row) {
        DrawCells(painter, m_job.Fields, m_job.FormatRow(row, length), {layout.XLeft, layout.XRight, cx, y + ascent}, y,
                  cy);
        painter.drawLine(layout.XLeft, y, layout.XRight, y);
        y += cy;
    }
    // y is now the bottom of the last row drawn, so the frame and the column rules end there even
    // on a page that is not full.
    painter.drawLine(layout.XRight, layout.YTop, layout.XRight, y);
    painter.drawLine(layout.XLeft, y, layout.XRight, y);
    int32_t x = layout.XLeft;
    for (const auto& field : m_job.Fields) {
        if (!field || field->ChosenWidth == 0)
            continue;
        if (x >= layout.XRight)
            break;
        painter.drawLine(x, layout.YTop, x, y);
        // The same step as in DrawCells, width plus one delimiter, which keeps the rules between
        // the texts.
        x += (field->ChosenWidth + 1) * cx;
    }
    // Painting has to end before the image is returned, because locals are destroyed only after
    // the return value has been made.
    painter.end();

    // The count comes before the button and the title, which both depend on it.
    state.PageCount = printlayout::PreviewPageCount(m_job.RowCount, m_job.PageHeight);
    if (state.PageCount > 1 && state.CurrentPage != state.PageCount)
        Command(ID_PREVIEW_NEXT)->setEnabled(true);
    UpdateTitle();
    return image;
}

void PrintPreviewWindow::UpdateTitle()
{
    const std::string name = TitleName();
    // Without a name there are no brackets to stand empty.
    const std::string source = name.empty() ? std::string() : " [" + name + "]";
    setWindowTitle(ToQString("Print Preview:" + source + " Page " + std::to_string(m_job.Preview.CurrentPage) + " of "
                             + std::to_string(m_job.Preview.PageCount)));
}

void PrintPreviewWindow::paintEvent(QPaintEvent*)
{
    const QImage image = PaintPreview();
    // Leaves two pixels below the toolbar; the strip shows the window's own colour.
    const int top = m_toolbar->height() + 2;
    QPainter painter(this);
    const preview::Rect client = ClientRect();
    // The strip under the toolbar and the corner between the bars are the window's own.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setClipRect(QRect(0, top, client.Right, client.Bottom - top));
    // Source and target start at the same height, so image and window coordinates agree: with top
    // at 32, image row 32 lands on window row 32.
    painter.drawImage(QPoint(client.Left, top), image, QRect(0, top, image.width(), image.height() - top));
}

// Removes an existing preview first, so it is gone even when one of the checks below refuses a new
// one.
void ShowPrintPreview(InspectionPrint& job, const PrintDialogWindow& dialog, QWidget* owner)
{
    job.PreviewWindow.reset();
    if (dialog.SelectedNames().empty()) {
        MemoBox("Print", "\r\n\t Add field before Preview", dialog.Handle());
        return;
    }
    // A preview of no page would read "Page 1 of 0".
    if (job.RowCount <= 0) {
        MemoBox("Print", "\r\n\t The list has no rows to preview.", dialog.Handle());
        return;
    }
    if (!job.CheckPageRoom(dialog.Handle()))
        return;
    // Page, offsets and scrolling flags of an earlier preview must not carry over, above all
    // because painting can switch the flags off but not on again.
    job.Preview = PreviewState{};
    // As a child of the modal dialog the window stays usable while that dialog runs; Qt blocks
    // windows outside the modal one's family.
    auto* window = new PrintPreviewWindow(job, owner);
    job.PreviewWindow = std::make_unique<PreviewHolder>(window);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->geometry());
    window->showMaximized();
    window->raise();
    window->activateWindow();
}
