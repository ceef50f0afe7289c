/*
 * Replaces QLabel's text drawing with a copy cut to the current contents width. The cut is worked
 * out anew on each call, so it follows resizes and font changes without a cache.
 */
#include "ui/kit/display/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace zv {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString ElidedLabel::shownText() const
{
    const QRect room = contentsRect();
    return fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Without word wrap QLabel would ask for the whole text's width as its minimum, and a layout
    // could then never squeeze the label enough to cut it. The height stays QLabel's own.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    style()->drawItemText(&painter, room, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          shownText(), foregroundRole());
}

} // namespace zv
