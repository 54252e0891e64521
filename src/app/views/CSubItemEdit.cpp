/*
 * Edits a list cell in place with a line edit that takes on the cell's background colour, is
 * filled from the model's EditRole and hands its text back through setData. Qt drives the steps:
 * it creates the editor, places and fills it, and has the text written back when the edit is
 * committed.
 */
#include "app/views/CSubItemEdit.h"

#include <QLineEdit>
#include <limits>

QWidget* CSubItemEdit::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("CellEditor"));
    // A long value is not cut to the line edit's default limit.
    editor->setMaxLength(std::numeric_limits<int>::max());
    editor->setFrame(false);
    QPalette palette = editor->palette();
    if (const QVariant tint = index.data(Qt::BackgroundRole); tint.canConvert<QColor>())
        palette.setColor(QPalette::Base, tint.value<QColor>());
    editor->setPalette(palette);
    return editor;
}

void CSubItemEdit::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A text the user has cleared counts as modified, so a repeated call leaves it empty instead
    // of filling it again.
    auto* line = qobject_cast<QLineEdit*>(editor);
    // Set once: the model's value does not change under an open editor.
    if (line != nullptr && !line->isModified() && line->text().isEmpty())
        line->setText(index.data(Qt::EditRole).toString());
}

void CSubItemEdit::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void CSubItemEdit::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}
