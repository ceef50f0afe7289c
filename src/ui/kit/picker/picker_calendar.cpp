#include "ui/kit/picker/picker_calendar.h"

#include "core/clock.h"
#include "core/user_api_configs.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QSpinBox>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>

namespace zv {

namespace {

constexpr int kCircleInset = 3;
constexpr int kChevronSize = 22;
constexpr int kMinCellWidth = 32;
constexpr int kMinCellHeight = 24;
constexpr int kMinHeight = 320;

} // namespace

PickerCalendar::PickerCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setLocale(QLocale());
    // Weeks start on the user's first day of the week, as on the home
    // calendar, not on the locale's.
    setFirstDayOfWeek(Qt::DayOfWeek(UserApiConfigs::getWeekStart()));
    // Typed digits would open the calendar's own date editor; a day is
    // chosen by clicking it or by Enter on the highlighted day.
    setDateEditEnabled(false);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // The table's own minimum cell width would make seven columns of Chinese
    // day names wider than a phone; the height leaves room for round days.
    if (auto* view = qobject_cast<QTableView*>(focusProxy())) {
        view->horizontalHeader()->setMinimumSectionSize(kMinCellWidth);
        view->verticalHeader()->setMinimumSectionSize(kMinCellHeight);
    }
    setMinimumHeight(kMinHeight);
    applyTheme();
    // The day names' format and the header's palette hold colours of the theme they were set in.
    new ThemeChangeWatcher(this, [this] { applyTheme(); });

    connect(this, &QCalendarWidget::clicked, this, &PickerCalendar::dayChosen);
    // The calendar's activated signal also fires on the second click of a
    // double click, after the first already chose; Enter is taken here.
    if (QWidget* view = focusProxy())
        view->installEventFilter(this);
    m_yearEdit = findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (m_yearEdit)
        m_yearEdit->installEventFilter(this);
    // The calendar closes its year field and then turns to that year's page
    // in one go, so a page change right after the field closed on another
    // year is a year choice.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this](int year, int) {
        if (!m_yearPicked)
            return;
        m_yearPicked = false;
        Q_EMIT yearChosen(year);
    });
}

void PickerCalendar::applyTheme()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor text = theme.bodyMedium.color;
    QPalette palette = this->palette();
    // The calendar shows on whatever its sheet or dialog is drawn in; the
    // chosen day draws its own circle (paintCell), so no selection box.
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    setPalette(palette);
    // Under the application's style sheet the palette does not reach the
    // calendar's table on its own.
    if (auto* view = qobject_cast<QTableView*>(focusProxy())) {
        view->setPalette(palette);
        view->viewport()->setPalette(palette);
    }

    // The month and year header likewise, not on the selection colour the
    // calendar gives it by default.
    if (auto* navigation = findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette bar = navigation->palette();
        bar.setColor(QPalette::Highlight, Qt::transparent);
        bar.setColor(QPalette::HighlightedText, text);
        bar.setColor(QPalette::ButtonText, text);
        navigation->setPalette(bar);
    }
    // Plain chevrons in the text colour instead of the style's icons.
    for (const auto& [name, chevron] :
         {std::pair{"qt_calendar_prevmonth", u"\u2039"}, std::pair{"qt_calendar_nextmonth", u"\u203A"}}) {
        if (auto* button = findChild<QToolButton*>(QLatin1String(name))) {
            button->setIcon(QIcon());
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setText(QString::fromUtf16(chevron));
            button->setFont(FontConfigs::font(kChevronSize));
        }
    }

    // The cells take their background from the application's palette unless
    // their formats say otherwise. Weekends like the other days; the day
    // names in the hint colour.
    QTextCharFormat day;
    day.setBackground(Qt::transparent);
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        setWeekdayTextFormat(Qt::DayOfWeek(d), day);
    QTextCharFormat header = day;
    header.setForeground(theme.hintColor);
    setHeaderTextFormat(header);
}

void PickerCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    const bool chosen = date == selectedDate();
    // Today's ring only where the day can be picked on this page.
    const bool today = date == Clock::instance().now().date() && date.month() == monthShown() &&
                       date >= minimumDate() && date <= maximumDate();
    if (!chosen && !today) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const int side = std::min(rect.width(), rect.height()) - 2 * kCircleInset;
    const QRectF circle(rect.center().x() - side / 2.0 + 0.5, rect.center().y() - side / 2.0 + 0.5, side,
                        side);
    QFont font = painter->font();
    if (chosen) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme.scheme.secondary);
        painter->drawEllipse(circle);
        painter->setPen(theme.scheme.onSecondary);
        font.setBold(true);
    } else {
        painter->setPen(QPen(theme.scheme.secondary, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(circle);
    }
    painter->setFont(font);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

bool PickerCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_yearEdit) {
        if (event->type() == QEvent::Show) {
            m_yearAtEditStart = yearShown();
            m_yearPicked = false;
        } else if (event->type() == QEvent::Hide) {
            m_yearPicked = static_cast<QSpinBox*>(m_yearEdit)->value() != m_yearAtEditStart;
        }
        return QCalendarWidget::eventFilter(watched, event);
    }
    if (watched == focusProxy() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT dayChosen(selectedDate());
            return true;
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

} // namespace zv
