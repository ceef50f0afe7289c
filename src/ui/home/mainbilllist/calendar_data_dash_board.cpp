/*
 * Shows the home month as a calendar card and keeps it in step with HomeState. The arrows and the
 * chooser only write the home month there; the change comes back as a signal and reload() then
 * rebuilds the header if the month differs, loads the day groups and hands them to the grid. The
 * grid reports bare day numbers, to which the card adds its year and month before calling the
 * owner's callbacks. The selection is a day number held by the card and passed along with each
 * grid update.
 */
#include "ui/home/mainbilllist/calendar_data_dash_board.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "db/bill_dao.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/home_page_data_list.h"
#include "model/billlist/range_bill_list_day.h"
#include "model/filter/book_filter.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "ui/home/app_bar_chose_month_widget.h"
#include "ui/home/mainbilllist/calendar_day_grid.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QDate>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

/// The card background behind the calendar.
class CardFrame final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        buildCardBg().paint(painter, QRectF(rect()));
    }
};

// The radius of 18 is half the side of 36, which makes the button round. The arrow colour is fixed
// when the button is made, so a theme change needs new buttons.
QToolButton* monthButton(Qt::ArrowType arrow, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(36, 36);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, ThemeHelper::currentTheme().hintColor);
    button->setPalette(palette);
    button->setStyleSheet(QStringLiteral("QToolButton { border-radius: 18px; }"));
    return button;
}

} // namespace

CalendarDataDashBoard::CalendarDataDashBoard(DayCallback onDayClick, DayCallback onDayDoubleClick, QWidget* parent)
    : QWidget(parent), m_onDayClick(std::move(onDayClick)), m_onDayDoubleClick(std::move(onDayDoubleClick))
{
    setObjectName(QStringLiteral("CalendarDataDashBoard"));
    HomeState& state = HomeState::instance();
    const DateFilter month = state.homeMonth();
    const QDate today = Clock::instance().now().date();
    // Today is selected only when the card opens on the current month; otherwise the selection
    // stays at its initial day 1.
    if (month.year == today.year() && month.month == today.month())
        m_selectedDay = today.day();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new CardFrame(this);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(8, 8, 8, 10);
    column->setSpacing(6);

    m_header = new QWidget(card);
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_header);

    auto* weekdays = new QHBoxLayout;
    // The same gap as the grid's, with equal stretch for each label, keeps the names centred above
    // their columns.
    weekdays->setSpacing(CalendarDayGrid::kSpacing);
    const QStringList names = getWeeks();
    const TextStyle& small = ThemeHelper::currentTheme().bodySmall;
    QList<QLabel*> weekdayLabels;
    for (const QString& name : names) {
        auto* label = new QLabel(name, card);
        label->setAlignment(Qt::AlignCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, small.color);
        label->setPalette(palette);
        label->setFont(FontConfigs::font(small.size));
        weekdays->addWidget(label, 1);
        weekdayLabels << label;
    }
    column->addLayout(weekdays);
    // The month's controls and the weekdays were given the colours of the
    // theme they were made in.
    new ThemeChangeWatcher(this, [this, weekdayLabels] {
        const QColor color = ThemeHelper::currentTheme().bodySmall.color;
        for (QLabel* label : weekdayLabels) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, color);
            label->setPalette(palette);
        }
        // Both are 0 until a month has been taken from the home state, and the header is not built
        // for that.
        if (m_year >= 1 && m_month >= 1)
            buildHeader();
    });

    m_grid = new CalendarDayGrid([this](int day) { clickDay(day); }, [this](int day) { doubleClickDay(day); },
                                 card);
    column->addWidget(m_grid);

    new WindowSizeWatcher(this, [this] { m_grid->setAspectRatio(cellAspectRatio(window()->width())); });
    // Gives the grid its ratio now, without waiting for the window to be resized.
    m_grid->setAspectRatio(cellAspectRatio(window()->width()));

    // Registers the card as a reader of the home data; the destructor must undo it with the same
    // pointer. The reload() at the end comes after the connections, so nothing set before them is
    // missed.
    state.watchHomeData(this);
    connect(&state, &HomeState::homeMonthChanged, this, [this] { reload(); });
    connect(&state, &HomeState::homeDataChanged, this, [this] { reload(); });
    reload();
}

CalendarDataDashBoard::~CalendarDataDashBoard()
{
    // The last reader leaving tells the listeners; this one is going.
    disconnect(&HomeState::instance(), nullptr, this, nullptr);
    HomeState::instance().unwatchHomeData(this);
}

// Wider windows get flatter cells. The comparisons are strict, so 930 gives 0.75, both 960 and
// 1100 give 0.85, 1300 gives 1.0 and 1500 gives 1.1. The upper limits must be tested from the
// largest down, or 1600 would already match the 1100 step.
double CalendarDataDashBoard::cellAspectRatio(int windowWidth)
{
    if (windowWidth < 930)
        return 0.7;
    if (windowWidth < 960)
        return 0.75;
    if (windowWidth > 1500)
        return 1.35;
    if (windowWidth > 1300)
        return 1.1;
    if (windowWidth > 1100)
        return 1.0;
    return 0.85;
}

// Qt numbers the weekdays from Monday as 1 to Sunday as 7, so a month starting on a Wednesday has
// 3 - 1 = 2 blanks. The date must be valid; reload() leaves early for a year or month below 1.
int CalendarDataDashBoard::leadingBlanks(int year, int month)
{
    return QDate(year, month, 1).dayOfWeek() - 1;
}

namespace {

/// The day groups of `rows` that fall in the month, by day of the month.
CalendarDataDashBoard::DayMap daysOfMonth(const QList<BillListRow>& rows, int year, int month)
{
    CalendarDataDashBoard::DayMap days;
    for (const BillListRow& row : rows) {
        auto group = std::dynamic_pointer_cast<BillGroupDay>(row.group);
        // Rows whose group is not a day group are passed over.
        if (!group)
            continue;
        const QDate date = QDateTime::fromSecsSinceEpoch(group->time).date();
        // The home list of a whole month holds only that month's days.
        if (date.year() == year && date.month() == month)
            days.insert(date.day(), group);
    }
    return days;
}

/// Whether the list groups by day exactly as the card does: by local day,
/// in the base currency, for no account, every group whole.
const RangeBillListDay* groupedAsTheCard(const AbsRangeBillList* list)
{
    // A null list fails this cast as well, so callers need not test for it.
    const auto* byDay = dynamic_cast<const RangeBillListDay*>(list);
    if (!byDay || byDay->showYear || byDay->asset || byDay->currency || byDay->collapseEnabled ||
        byDay->readsByMonth())
        return nullptr;
    return byDay;
}

} // namespace

CalendarDataDashBoard::DayMap CalendarDataDashBoard::loadMonth(int year, int month,
                                                             const HomePageDataList* homeData)
{
    const Book& book = BookManager::instance().currentBook();
    const bool ownMonths = book.config && book.config->range && !book.config->range->isEmpty();
    QList<Bill> bills;
    // Three sources, cheapest first: the groups the home list already has, a regrouping of its
    // bills, or a database read when the book has its own month range. Without home data the bills
    // stay empty and so does the result.
    if (!ownMonths) {
        // The month list made these very groups from the same bills a moment
        // ago; grouping a copy of every bill again cost each saved bill's
        // repaint some milliseconds. The groups are only read here.
        if (const RangeBillListDay* byDay = homeData ? groupedAsTheCard(homeData->list.get()) : nullptr)
            return daysOfMonth(byDay->rows, year, month);
        if (homeData && homeData->list) {
            // Copies, since grouping marks its bills; the list below takes them
            // over rather than copying them again.
            bills.reserve(homeData->list->bills.size());
            for (const auto& b : homeData->list->bills)
                bills << *b;
        }
    } else {
        // The book's month is not the calendar's: read the calendar month.
        BookFilter books(book);
        DbResult<QList<Bill>> read =
            BillDao().listByTime(AccountManager::instance().userId(), books, DateFilter::create(year, month));
        // A failed read is only logged; the card then shows the month with no amounts.
        if (!read)
            qWarning() << "calendar month not loaded:" << read.error();
        else
            bills = read.value();
    }
    // The list lives only for this call; the shared pointers in the returned map keep its groups
    // alive.
    RangeBillListDay list(false);
    list.refresh(std::move(bills));
    return daysOfMonth(list.rows, year, month);
}

void CalendarDataDashBoard::reload()
{
    HomeState& state = HomeState::instance();
    const DateFilter month = state.homeMonth();
    // Rebuilding only for another month leaves the chooser and arrows alone when just the bills
    // have changed.
    if (month.year != m_year || month.month != m_month) {
        m_year = month.year;
        m_month = month.month;
        buildHeader();
    }
    // With no real month the grid gets zero cells and shrinks to no height, and the date
    // arithmetic below is never reached.
    if (m_year < 1 || m_month < 1) {
        m_days.clear();
        m_grid->setMonth(0, 0, {}, m_selectedDay);
        return;
    }
    // Held in a local for as long as loadMonth() reads through the raw pointer.
    const auto data = state.homeData();
    m_days = loadMonth(m_year, m_month, data.get());
    m_grid->setMonth(leadingBlanks(m_year, m_month), QDate(m_year, m_month, 1).daysInMonth(), m_days,
                     m_selectedDay);
}

void CalendarDataDashBoard::buildHeader()
{
    // The cast relies on the constructor having given m_header a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(m_header->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // The chooser that reported the change may still be in its handler.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item, and deleting it does not delete its widget, hence
        // the separate deleteLater() above. The stretches have no widget.
        delete item;
    }
    const int year = m_year;
    const int month = m_month;
    m_previous = monthButton(Qt::LeftArrow, QStringLiteral("CalendarPreviousMonth"), m_header);
    // The handlers carry the month they were built for, which holds because each new month
    // rebuilds the header. January steps back to month 12 of the year before.
    connect(m_previous, &QToolButton::clicked, this, [year, month] {
        month == 1 ? changeMonth(year - 1, 12) : changeMonth(year, month - 1);
    });
    m_next = monthButton(Qt::RightArrow, QStringLiteral("CalendarNextMonth"), m_header);
    connect(m_next, &QToolButton::clicked, this, [year, month] {
        month == 12 ? changeMonth(year + 1, 1) : changeMonth(year, month + 1);
    });
    AppBarChoseMonthWidget::Params params;
    params.year = year;
    params.month = month;
    params.showRangeConfig = true;
    params.onChanged = [](const DateFilter&, const DateFilter& chosen) {
        HomeState::instance().setHomeMonth(chosen);
    };
    m_chooser = new AppBarChoseMonthWidget(std::move(params), m_header);
    row->addWidget(m_previous);
    row->addStretch(1);
    row->addWidget(m_chooser);
    row->addStretch(1);
    row->addWidget(m_next);
}

// Touches no card: whichever cards are alive redraw when the home state reports the new month.
void CalendarDataDashBoard::changeMonth(int year, int month)
{
    HomeState::instance().setHomeMonth(DateFilter::create(year, month));
}

void CalendarDataDashBoard::toggle(int day)
{
    // Choosing the selected day again sets -1, which matches no cell since days start at 1: with
    // 15 selected, 15 clears it and 16 moves it.
    m_selectedDay = m_selectedDay == day ? -1 : day;
    // Blanks, day count and groups are unchanged, so the grid repaints without changing its
    // height.
    m_grid->setMonth(m_grid->blanks(), QDate(m_year, m_month, 1).daysInMonth(), m_days, m_selectedDay);
}

void CalendarDataDashBoard::clickDay(int day)
{
    // Toggled before the report, so a callback that asks selectedDay() sees the new state, -1 when
    // the click cleared the day.
    toggle(day);
    if (m_onDayClick)
        m_onDayClick(m_year, m_month, day);
}

void CalendarDataDashBoard::doubleClickDay(int day)
{
    // The grid does not report the first click of a double click, so the day is toggled once here
    // rather than set and cleared again.
    toggle(day);
    if (m_onDayDoubleClick)
        m_onDayDoubleClick(m_year, m_month, day);
}

} // namespace zv
