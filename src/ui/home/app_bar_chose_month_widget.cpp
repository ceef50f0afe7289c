/*
 * Shows a period as a clickable title and opens the month chooser on a mouse click or a key press.
 * Both inputs lead to one method, which copies the parameters into the sheet's callback; the
 * choice then reaches the owner through a static function. Hover and keyboard focus are two flags
 * set by the event handlers, each followed by a repaint that draws or drops a shade. The title's
 * text is set at construction, and a theme change renews only its style and the arrow.
 */
#include "ui/home/app_bar_chose_month_widget.h"

#include "core/date_utils.h"
#include "i18n/s.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/exclude_semantics.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/picker/zv_month_picker.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zv {

AppBarChoseMonthWidget::AppBarChoseMonthWidget(Params params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(S::a11y_current_month());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->setSpacing(2);
    m_title = new PlainLabel(titleText(m_params), this);
    const ThemeData& theme = ThemeHelper::currentTheme();
    applyTextStyle(m_title, TextStyle{theme.appBarForeground, theme.titleLarge.size + 1, QFont::Bold});
    excludeSemantics(m_title);
    auto* arrow = new ArrowIndicatorRightWidget(20, theme.appBarForeground, false, this);
    excludeSemantics(arrow);
    row->addWidget(m_title);
    row->addWidget(arrow);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The title and the arrow were given the colours of the theme they were
    // made in.
    new ThemeChangeWatcher(this, [this, row, arrow]() mutable {
        // The lambda is mutable because it keeps its own pointer to the arrow now in the row,
        // which the next theme change has to replace.
        const ThemeData& now = ThemeHelper::currentTheme();
        applyTextStyle(m_title, TextStyle{now.appBarForeground, now.titleLarge.size + 1, QFont::Bold});
        auto* fresh = new ArrowIndicatorRightWidget(20, now.appBarForeground, false, this);
        excludeSemantics(fresh);
        // replaceWidget hands back the layout item that held the old arrow, and the caller must
        // delete it; the arrow widget is not part of that item and is deleted on its own.
        delete row->replaceWidget(arrow, fresh);
        delete arrow;
        arrow = fresh;
        // A child made after its parent became visible starts out hidden.
        arrow->show();
    });
}

QString AppBarChoseMonthWidget::titleText(const Params& params)
{
    if (params.titleBuilder) {
        if (std::optional<QString> own = params.titleBuilder(params.year, params.month))
            return *own;
    }
    return QString::number(params.year) + QLatin1Char('-') + twoDigits(params.month);
}

QString AppBarChoseMonthWidget::title() const
{
    return m_title->text();
}

void AppBarChoseMonthWidget::open()
{
    // The chooser reports after its sheet closed; by then the owner may have
    // rebuilt this control, so the report works on a copy of the fields.
    const Params params = m_params;
    openSheet(this, [params](QWidget*) {
        return buildChooseMonthSheet(
            params.year, params.month, [params](const DateFilter& chosen) { report(params, chosen); },
            params.fullYearText, std::nullopt, params.showRangeConfig);
    });
}

// Static, so it needs no living control. Both filters are made from year and month alone, so
// nothing else in the chosen filter is passed on. Choosing the shown month again is reported too,
// and without a callback the choice is dropped.
void AppBarChoseMonthWidget::report(const Params& params, const DateFilter& chosen)
{
    if (params.onChanged)
        params.onChanged(DateFilter::create(params.year, params.month),
                         DateFilter::create(chosen.year, chosen.month));
}

void AppBarChoseMonthWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position is checked: pressing, dragging out and releasing opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        open();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void AppBarChoseMonthWidget::keyPressEvent(QKeyEvent* event)
{
    // Key_Return is the main key and Key_Enter the one on the keypad; both act like a click, as
    // does the space bar.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AppBarChoseMonthWidget::paintEvent(QPaintEvent*)
{
    // Focus gained by a click draws nothing, so the shade goes when the pointer leaves. The widget
    // paints before its children, which puts the shade beneath the title and the arrow.
    if (!m_hovered && !(hasFocus() && m_keyboardFocus))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor shade = ThemeHelper::currentTheme().scheme.onSurface;
    shade.setAlphaF(0.06F);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, shade);
}

// Focus that comes back for another reason, such as the window becoming active again, clears the
// flag, so the shade does not return with it.
void AppBarChoseMonthWidget::focusInEvent(QFocusEvent* event)
{
    // Only focus that came from the keyboard is shown.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QWidget::focusInEvent(event);
    update();
}

void AppBarChoseMonthWidget::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QWidget::focusOutEvent(event);
    update();
}

void AppBarChoseMonthWidget::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void AppBarChoseMonthWidget::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace zv
