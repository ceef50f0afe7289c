/*
 * Draws and hit-tests a row of choices whose geometry is worked out afresh from the widget's
 * width, the item texts and the theme font. Painting, clicks and item rectangles all use the same
 * side padding, so a click lands on the item drawn there. A click or key only reports a position
 * through the callback; the highlight moves when the owner calls setSelectedIndex().
 */
#include "ui/kit/option/switch_button.h"

#include "ui/kit/corner_radii.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zv {

namespace {
constexpr int kPillInset = 4;
constexpr int kItemPaddingH = 16;
/// The least side space of an item on a squeezed pill.
constexpr int kItemPaddingMin = 6;
constexpr int kItemPaddingV = 4;
constexpr double kCorner = 32;
} // namespace

SwitchButton::SwitchButton(const QStringList& items, int selectedIndex, std::function<void(int)> onChanged,
                           QWidget* parent)
    : QWidget(parent), m_items(items), m_selected(selectedIndex), m_onChanged(std::move(onChanged))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SwitchButton::setItems(const QStringList& items)
{
    m_items = items;
    // The size hints depend on the texts, so the parent layout has to be told. The selected index
    // is kept as it is, even when the new list is shorter.
    updateGeometry();
    update();
}

void SwitchButton::setSelectedIndex(int index)
{
    // Does not call the callback, so an owner can set the selection from inside it without a loop.
    // An index outside the list highlights no item.
    m_selected = index;
    update();
}

QFont SwitchButton::itemFont() const
{
    return FontConfigs::font(ThemeHelper::currentTheme().bodySmall.size);
}

QList<int> SwitchButton::itemWidths(int padding) const
{
    const QFontMetrics fm(itemFont());
    QList<int> widths;
    for (const QString& item : m_items)
        widths.append(fm.horizontalAdvance(item) + 2 * padding);
    return widths;
}

QSize SwitchButton::pillSize(int padding) const
{
    if (m_items.isEmpty())
        return {0, 0};
    int width = 0;
    for (int w : itemWidths(padding))
        width += w;
    const int height = QFontMetrics(itemFont()).height() + 2 * kItemPaddingV;
    return {width + 2 * kPillInset, height + 2 * kPillInset};
}

// Two texts of 40 and 60 need 172 at full padding: 100 of text, 64 of side space and 8 of inset.
// At a width of 140 the spare is 140 - 8 - 100 = 32, shared by 4 sides, so 8 each. The division
// rounds down so the items do not outgrow the box; below the least padding the pill does run over.
int SwitchButton::padding() const
{
    if (m_items.isEmpty() || width() >= pillSize(kItemPaddingH).width())
        return kItemPaddingH;
    const int texts = pillSize(0).width() - 2 * kPillInset;
    const int spare = width() - 2 * kPillInset - texts;
    return std::clamp(spare / int(2 * m_items.size()), kItemPaddingMin, kItemPaddingH);
}

QSize SwitchButton::sizeHint() const
{
    return pillSize(kItemPaddingH);
}

QSize SwitchButton::minimumSizeHint() const
{
    return pillSize(kItemPaddingMin);
}

QRect SwitchButton::itemRect(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    const int pad = padding();
    const QSize content = pillSize(pad);
    const QList<int> widths = itemWidths(pad);
    // In a box narrower than the pill this offset is negative, so the overflow is shared by both
    // sides.
    int x = (width() - content.width()) / 2 + kPillInset;
    for (int i = 0; i < index; ++i)
        x += widths.at(i);
    const int y = (height() - content.height()) / 2 + kPillInset;
    return {x, y, widths.at(index), content.height() - 2 * kPillInset};
}

int SwitchButton::itemAt(const QPoint& point) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (itemRect(i).contains(point))
            return i;
    return -1;
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    if (m_items.isEmpty())
        return;
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize content = pillSize(padding());
    const QRectF pill(QPointF((width() - content.width()) / 2.0, (height() - content.height()) / 2.0),
                      QSizeF(content));
    painter.fillPath(CornerRadii::all(kCorner).path(pill), theme.scaffoldBackground);
    painter.setFont(itemFont());
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect r = itemRect(i);
        const bool selected = i == m_selected;
        if (selected)
            painter.fillPath(CornerRadii::all(kCorner).path(QRectF(r)), theme.cardColor);
        painter.setPen(selected ? theme.bodyLarge.color : theme.titleSmall.color);
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_items.at(i));
    }
    if (hasFocus()) {
        painter.setPen(QPen(theme.scheme.primary, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by half its pen width, which keeps the whole stroke inside the pill.
        painter.drawPath(CornerRadii::all(kCorner).path(pill.adjusted(0.75, 0.75, -0.75, -0.75)));
    }
}

void SwitchButton::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_items.size());
    int target = -1;
    if (event->key() == Qt::Key_Left && m_selected > 0)
        target = m_selected - 1;
    else if (event->key() == Qt::Key_Right && m_selected + 1 < count)
        target = m_selected + 1;
    else if (event->key() == Qt::Key_Space && count > 0)
        target = (m_selected + 1) % count;
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right && event->key() != Qt::Key_Space) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The three handled keys are accepted even when there is no target, as with Left on the first
    // item, so they do not travel on to the parent.
    event->accept();
    if (target >= 0 && m_onChanged)
        m_onChanged(target);
}

void SwitchButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int index = itemAt(event->position().toPoint());
        if (index >= 0 && m_onChanged)
            m_onChanged(index);
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
