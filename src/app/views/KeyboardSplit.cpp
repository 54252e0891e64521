/*
 * Lets the arrow keys drive the first bar of a splitter by giving it the focus and filtering its
 * events for the length of a run. Begin saves the sizes and the focused widget, the event filter
 * turns keys into Move or End, and End takes back the filter and the focus policy.
 */
#include "app/views/KeyboardSplit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSplitter>
#include <algorithm>

namespace {

constexpr int StepPixels = 8;

} // namespace

KeyboardSplit::KeyboardSplit(QSplitter& splitter) : QObject(&splitter), splitter_(splitter) {}

void KeyboardSplit::Begin()
{
    // Handle 1 is the bar between the first two panes; with fewer panes there is nothing to move.
    QSplitterHandle* handle = splitter_.count() > 1 ? splitter_.handle(1) : nullptr;
    if (handle == nullptr || active_)
        return;
    active_ = true;
    saved_ = splitter_.sizes();
    focusBefore_ = QApplication::focusWidget();
    handle->setFocusPolicy(Qt::StrongFocus);
    handle->installEventFilter(this);
    handle->setFocus(Qt::ShortcutFocusReason);
}

bool KeyboardSplit::eventFilter(QObject* watched, QEvent* event)
{
    if (!active_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // The focus is on its way elsewhere: it is not called back.
        focusBefore_ = nullptr;
        End(true);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left: Move(-StepPixels); break;
    case Qt::Key_Right: Move(StepPixels); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: End(true); break;
    case Qt::Key_Escape: End(false); break;
    default: break;
    }
    // While the bar is tracked no key reaches anything else.
    return true;
}

void KeyboardSplit::Move(int pixels)
{
    QList<int> sizes = splitter_.sizes();
    if (sizes.size() < 2)
        return;
    // The sum of the two panes stays fixed: from 100 and 300, Right asks for 108 and 292, while
    // Left from 5 and 395 stops at 0 and 400.
    const int total = sizes[0] + sizes[1];
    sizes[0] = std::clamp(sizes[0] + pixels, 0, total);
    sizes[1] = total - sizes[0];
    splitter_.setSizes(sizes);
}

void KeyboardSplit::End(bool keep)
{
    // The run is over and the filter gone before the focus moves, so the FocusOut caused by
    // setFocus below does not end it a second time.
    active_ = false;
    if (QSplitterHandle* handle = splitter_.handle(1)) {
        handle->removeEventFilter(this);
        handle->setFocusPolicy(Qt::NoFocus);
    }
    if (!keep)
        splitter_.setSizes(saved_);
    if (focusBefore_ != nullptr && focusBefore_->isVisible())
        focusBefore_->setFocus(Qt::OtherFocusReason);
}
