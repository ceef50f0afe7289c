#include "ui/kit/display/boxed_text.h"

#include "ui/theme/font_configs.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zv {

namespace {

/// How the text is drawn in its box.
int boxedTextFlags(const BoxedText::Look& l)
{
    return l.wrap ? Qt::AlignCenter | Qt::TextWordWrap : Qt::AlignCenter | Qt::TextSingleLine;
}

/// The width a text takes when drawn so on `device`, in whole pixels
/// rounded up: a box as wide as the text rounded down would cut or wrap its
/// last glyph.
int boxedTextWidth(const QFont& font, const QPaintDevice* device, const QString& text, int flags)
{
    constexpr qreal kUnbounded = 1e6;
    return int(std::ceil(
        QFontMetricsF(font, device).boundingRect(QRectF(0, 0, kUnbounded, kUnbounded), flags, text).width()));
}

} // namespace

BoxedText::BoxedText(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // As wide as the text, narrower only for looks that cut or wrap it.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool BoxedText::hasHeightForWidth() const
{
    return look().wrap;
}

int BoxedText::heightForWidth(int width) const
{
    const Look l = look();
    const QFontMetrics fm(lookFont(l), this);
    if (!l.wrap)
        return sizeHint().height();
    const int room =
        std::max(1, width - l.margin.left() - l.margin.right() - l.padding.left() - l.padding.right());
    const QRect text = fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, m_text);
    return std::max(fm.height(), text.height()) + l.padding.top() + l.padding.bottom() + l.margin.top() +
           l.margin.bottom();
}

void BoxedText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QFont BoxedText::lookFont(const Look& l) const
{
    // The painter fills what the look leaves open (weight, spacing, ...)
    // from the widget's font, which a parent or a style sheet may have set:
    // measured without them the text would be drawn wider than its box.
    return FontConfigs::font(l.fontSize).resolve(font());
}

QRect BoxedText::boxRect(const Look& l) const
{
    return rect().marginsRemoved(l.margin);
}

QString BoxedText::shownText() const
{
    const Look l = look();
    if (!l.elide)
        return m_text;
    const QFontMetrics fm(lookFont(l), this);
    const int room = boxRect(l).marginsRemoved(l.padding).width();
    return fm.elidedText(m_text, Qt::ElideRight, std::max(0, room));
}

QSize BoxedText::sizeHint() const
{
    const Look l = look();
    const QFont font = lookFont(l);
    const QSize textSize(boxedTextWidth(font, this, m_text, boxedTextFlags(l)), QFontMetrics(font, this).height());
    return textSize.grownBy(l.padding).grownBy(l.margin);
}

QSize BoxedText::minimumSizeHint() const
{
    const Look l = look();
    if (l.wrap) {
        // The longest word on a line of its own.
        const QFont font = lookFont(l);
        int widest = 0;
        for (const QString& word : m_text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, boxedTextWidth(font, this, word, boxedTextFlags(l)));
        const QSize one = sizeHint();
        return {std::min(one.width(),
                         widest + l.padding.left() + l.padding.right() + l.margin.left() + l.margin.right()),
                one.height()};
    }
    if (!l.elide)
        return sizeHint();
    const QFont font = lookFont(l);
    const QSize ellipsis(boxedTextWidth(font, this, QStringLiteral("…"), boxedTextFlags(l)),
                         QFontMetrics(font, this).height());
    return ellipsis.grownBy(l.padding).grownBy(l.margin);
}

void BoxedText::paintEvent(QPaintEvent*)
{
    const Look l = look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect(l);
    const qreal inset = l.outlineWidth / 2;
    QPainterPath path;
    path.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), l.radius, l.radius);
    painter.fillPath(path, l.background);
    if (l.outlineWidth > 0 && l.outline.alpha() > 0) {
        painter.setPen(QPen(l.outline, l.outlineWidth));
        painter.drawPath(path);
    }
    painter.setFont(lookFont(l));
    painter.setPen(l.textColor);
    painter.drawText(box.marginsRemoved(QMarginsF(l.padding)), boxedTextFlags(l), shownText());
}

void BoxedText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

} // namespace zv
