/*
 * Draws one figure of the share card as a rounded box with a picture on the left and two labels
 * beside it. The constructor chooses the kind of value label, and `m_amount` being set or null
 * then decides how `contentHeight` measures it. The fill and the picture are painted rather than
 * laid out, so the layout margins and the numbers in `paintEvent` must agree.
 */
#include "ui/share/card_data_item_widget.h"

#include "ui/kit/amount_label.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/share/share_card_pictures.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr double kItemCorner = 12;
constexpr int kItemRightInset = 4;

} // namespace

CardDataItemWidget::CardDataItemWidget(const CardDataItem& item, const YearCardTheme& theme, QWidget* parent)
    : QWidget(parent), m_item(item), m_theme(theme)
{
    setObjectName(QStringLiteral("card_data_item"));
    auto* row = new QHBoxLayout(this);
    // 12 before the picture, which the paint step fills; 8 after it.
    row->setContentsMargins(12 + kIconSize + 8, 0, kItemRightInset + 4, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    if (item.amount) {
        m_amount = new AmountLabel(item.value, this);
        m_value = m_amount;
    } else {
        // Names and the verdict wrap on a narrow card.
        auto* text = new PlainLabel(item.value, this);
        text->setWordWrap(true);
        m_value = text;
    }
    m_value->setObjectName(QStringLiteral("card_data_item_value"));
    applyTextStyle(m_value, TextStyle{theme.valueColor(), kValueSize, QFont::Bold});
    m_title = new PlainLabel(item.title, this);
    m_title->setWordWrap(true);
    m_title->setObjectName(QStringLiteral("card_data_item_title"));
    applyTextStyle(m_title, TextStyle{theme.hintColor, 13, QFont::Normal});
    // Equal stretches above and below keep the two labels centred when the box is taller than they
    // need.
    column->addStretch(1);
    column->addWidget(m_value);
    column->addWidget(m_title);
    column->addStretch(1);
    row->addLayout(column, 1);
}

void CardDataItemWidget::fitWords(int textWidth)
{
    // A wrapped value cannot break inside a word: a word wider than the
    // box makes the value's font smaller, down to 60 % of its size.
    QFont font = m_value->font();
    // Each fit starts again from the full size, so a card that grows gets its larger font back.
    font.setPointSize(kValueSize);
    const QStringList words = m_value->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The floor is 9, as 9.6 is cut to a whole number. If widths scaled evenly, a word 100 wide at
    // size 16 would need size 14 (87.5) to fit 90, since 15 gives 93.75. At 9 the loop stops even
    // if the word is still too wide.
    const int floor = int(kValueSize * 0.6);
    while (font.pointSize() > floor) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& word : words)
            widest = qMax(widest, metrics.horizontalAdvance(word));
        if (widest <= textWidth)
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    if (font != m_value->font())
        m_value->setFont(font);
}

// Not just a query: for a wrapped value it may change the font, and it must do so before the
// height is taken, because the height depends on it. At width 200 the text gets 200 - 44 - 8 =
// 148; the lower bound of 1 keeps tiny widths positive.
int CardDataItemWidget::contentHeight(int width)
{
    const QMargins m = layout()->contentsMargins();
    const int textWidth = qMax(1, width - m.left() - m.right());
    if (!m_amount)
        fitWords(textWidth);
    // An amount stays on one line, so its height is its minimum hint and does not depend on the
    // width.
    const int value = m_amount ? m_amount->minimumSizeHint().height() : m_value->heightForWidth(textWidth);
    return kVerticalPadding * 2 + value + m_title->heightForWidth(textWidth);
}

void CardDataItemWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0, 0, -kItemRightInset, 0);
    QPainterPath path;
    path.addRoundedRect(box, kItemCorner, kItemCorner);
    painter.fillPath(path, m_theme.itemFill());
    // The picture is centred vertically: in a box 60 high it starts at (60 - 24) / 2 = 18.
    const QRectF icon(12, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    if (m_item.icon.endsWith(QLatin1String(".svg"))) {
        const QPixmap picture = SvgPicture::render(m_item.icon, icon.size().toSize(), devicePixelRatioF());
        if (!picture.isNull())
            painter.drawPixmap(icon.topLeft(), picture);
    } else {
        painter.drawPixmap(icon.topLeft(),
                           ShareCardPictures::pixmap(m_item.icon, kIconSize, devicePixelRatioF()));
    }
}

} // namespace zv
