// View > Split: the split bar of a document window follows the arrow keys until Enter keeps the
// new place or Escape puts it back; leaving the bar keeps the new place too.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QSplitter;

class KeyboardSplit : public QObject {
    Q_OBJECT
public:
    explicit KeyboardSplit(QSplitter& splitter);

    // Gives the split bar the keyboard; a run in progress goes on.
    void Begin();
    bool IsActive() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Move(int pixels);
    void End(bool keep);

    QSplitter& splitter_;
    QList<int> saved_;
    QPointer<QWidget> focusBefore_;
    bool active_ = false;
};
