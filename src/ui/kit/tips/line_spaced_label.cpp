#include "ui/kit/tips/line_spaced_label.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace zv {

namespace {
constexpr int kNaturalWidth = 320;
}

LineSpacedLabel::LineSpacedLabel(const QString& text, double lineHeight, QWidget* parent)
    : QTextEdit(parent), m_lineHeight(lineHeight)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);
    // Not an input: none of the theme's field padding and underline.
    setStyleSheet(
        QStringLiteral("QTextEdit { background: transparent; border: none; padding: 0; margin: 0; }"));
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setPlainText(text);
    applyLineHeight();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void LineSpacedLabel::applyLineHeight()
{
    // The line height is a factor of the font size, as type designers mean
    // it, not of the font's own (already spaced) line.
    const double height = QFontInfo(font()).pixelSize() * m_lineHeight;
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(height, QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(format);
    updateGeometry();
}

int LineSpacedLabel::heightForWidth(int width) const
{
    std::unique_ptr<QTextDocument> doc(document()->clone());
    doc->setTextWidth(qMax(1, width));
    return int(std::ceil(doc->size().height()));
}

QSize LineSpacedLabel::sizeHint() const
{
    return {kNaturalWidth, heightForWidth(kNaturalWidth)};
}

QSize LineSpacedLabel::minimumSizeHint() const
{
    // Layouts give the height for the width; alone it needs one line.
    return {0, fontMetrics().height()};
}

void LineSpacedLabel::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyLineHeight();
}

void LineSpacedLabel::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    if (heightForWidth(width()) != height())
        updateGeometry();
}

} // namespace zv
