/*
 * Builds a label that switches to plain text and turns interaction off before its text is set.
 */
#include "ui/kit/plain_label.h"

namespace zv {

PlainLabel::PlainLabel(QWidget* parent) : PlainLabel(QString(), parent) {}

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setOpenExternalLinks(false);
    setText(text);
}

} // namespace zv
