/*
 * Draws a row of text tabs by hand and turns a left click into a tab index. Layout runs from the
 * label widths through padding() and tabWidth() to tabRect(), which painting and hit testing both
 * read, so a tap lands on the tab that is drawn there. A tap only calls the callback; the
 * highlight moves when setCurrentIndex() is called. The entry is held by reference and read at
 * each paint, so it must outlive the widget.
 */
#include "ui/bill/submit/submit_bill_tab_widget.h"

#include "ui/bill/submit/bill_editor_state.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

SubmitBillTabWidget::SubmitBillTabWidget(const QStringList& titles, int currentIndex, BillEditorState& entry,
                                         std::function<void(int)> onTap, QWidget* parent)
    : QWidget(parent), m_titles(titles), m_current(currentIndex), m_entry(entry), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("submit_bill_tabs"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The labels are painted and not child widgets, so assistive tools get their text from here.
    setAccessibleName(m_titles.join(QLatin1Char(' ')));
    connect(&m_entry, &BillEditorState::billTypeChanged, this, [this] { update(); });
}

// An index that is out of range or already current changes nothing. The tap callback is not called
// from here, so a tap that leads back to this method cannot loop.
void SubmitBillTabWidget::setCurrentIndex(int index)
{
    if (index == m_current || index < 0 || index >= count())
        return;
    m_current = index;
    update();
}

// Measuring and painting share this font; a different one in either would shift the bar and tap
// areas away from the labels.
QFont SubmitBillTabWidget::tabFont() const
{
    QFont f = FontConfigs::font(16);
    f.setBold(true);
    return f;
}

int SubmitBillTabWidget::textWidth() const
{
    const QFontMetrics fm(tabFont());
    int sum = 0;
    for (const QString& title : m_titles)
        sum += fm.horizontalAdvance(title);
    return sum;
}

int SubmitBillTabWidget::padding() const
{
    // Narrow windows squeeze the space around the labels, never the labels.
    if (count() == 0)
        return kTabPadding;
    // With three labels of 180 in total, a width of 240 leaves 60 / 6 = 10 on each side of a
    // label; 300 gives 20, cut to 14, and 190 gives 1, raised to 4.
    const int spare = (width() - textWidth()) / (2 * count());
    return std::clamp(spare, kMinTabPadding, kTabPadding);
}

int SubmitBillTabWidget::tabWidth(int index) const
{
    return QFontMetrics(tabFont()).horizontalAdvance(m_titles.at(index)) + 2 * padding();
}

QRect SubmitBillTabWidget::tabRect(int index) const
{
    int total = 0;
    for (int i = 0; i < count(); ++i)
        total += tabWidth(i);
    // A row wider than the widget starts at 0, so the overflow is on the right and the first tab
    // stays in view.
    int x = std::max(0, (width() - total) / 2);
    for (int i = 0; i < index; ++i)
        x += tabWidth(i);
    return {x, 0, index >= 0 && index < count() ? tabWidth(index) : 0, height()};
}

QSize SubmitBillTabWidget::sizeHint() const
{
    // Uses the fixed padding because padding() depends on the current width, which the layout
    // derives from this hint.
    return {textWidth() + 2 * kTabPadding * int(count()), 44};
}

QSize SubmitBillTabWidget::minimumSizeHint() const
{
    return {textWidth() + 2 * kMinTabPadding * int(count()), 44};
}

void SubmitBillTabWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor selected = getBillColor(m_entry.billType());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(tabFont());
    const QFontMetrics fm(tabFont());
    for (int i = 0; i < count(); ++i) {
        const QRect box = tabRect(i);
        p.setPen(i == m_current ? selected : theme.disabledColor);
        p.drawText(box, Qt::AlignCenter, m_titles.at(i));
        if (i == m_current) {
            const int labelWidth = fm.horizontalAdvance(m_titles.at(i));
            // At a height of 44, bottom() is 43, so the bar starts at 38 and ends at 41.
            const QRectF bar(box.center().x() - labelWidth / 2.0, box.bottom() - kIndicatorHeight - 2, labelWidth,
                             kIndicatorHeight);
            p.setPen(Qt::NoPen);
            p.setBrush(selected);
            p.drawRoundedRect(bar, 1.5, 1.5);
        }
    }
}

void SubmitBillTabWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(event->position().toPoint())) {
            if (m_onTap)
                m_onTap(i);
            return;
        }
    }
}

} // namespace zv
