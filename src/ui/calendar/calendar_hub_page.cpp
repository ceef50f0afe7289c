/*
 * Shows a month of bills as a grid, with the month's income, spending and balance below it and the
 * selected day's bills under those. A light page with just the title is shown first; a timer then
 * builds the real body and tells the state it is loaded. From there CalendarHubState holds the
 * selection and the data, and its changed signal runs rebuild, which writes them into the widgets.
 * Day taps, page turns and choices call the state instead of changing the widgets themselves. Bill
 * events ask the state for a refresh.
 */
#include "ui/calendar/calendar_hub_page.h"

#include "core/clock.h"
#include "core/date_time_extension.h"
#include "core/date_utils.h"
#include "core/format_money.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/range_bill_list_day.h"
#include "model/filter/date_filter.h"
#include "net/currency_helper.h"
#include "ui/bill/bill_group_header_widget.h"
#include "ui/bill/bill_item.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/calendar/calendar_hub_state.h"
#include "ui/calendar/calendar_month_grid.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/lazy_load_empty_page.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/fab_button.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/picker/month_switch_arrow_button.h"
#include "ui/kit/picker/zv_month_picker.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int kHubSide = 16;
// Blank space under the last row, so that it can be scrolled clear of the floating add button.
constexpr int kHubFabSpace = 96;

/// A card of the calendar view: the kit's card background with only its top
/// or only its bottom corners rounded.
class CalendarHubCard final : public QWidget
{
public:
    CalendarHubCard(bool top, QWidget* parent) : QWidget(parent), m_top(top) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        (m_top ? buildCardBgRoundTop() : buildCardBgRoundBottom()).paint(painter, QRectF(rect()));
    }

private:
    bool m_top;
};

QString hubMoney(double value)
{
    // The sign is asked for at each call, so a rebuild writes the sums with the one in use at that
    // time.
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCommonCurrencySign();
    return formatMoney(value, options);
}

QSizeF hubWindowSize(const QWidget* widget)
{
    // Measures the whole window, so the result does not depend on how much of it the widget fills.
    // For a widget without a parent, window() is the widget itself.
    const QWidget* window = widget->window();
    return window ? QSizeF(window->size()) : QSizeF(widget->size());
}

} // namespace

CalendarHubPage::CalendarHubPage(Key key, int year, int month, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QString::fromLatin1(kPageName));
    // The state exists from the start, although the widgets that show it come later; initState
    // connects the two.
    m_state = new CalendarHubState(year, month, this);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    LazyLoadEmptyPage::Options options;
    options.title = S::calendar_hub_title();
    options.centerTitle = true;
    // Fills the page under the same title until buildBody takes it out.
    m_lazy = new LazyLoadEmptyPage(options, this);
    m_root->addWidget(m_lazy);
}

CalendarHubPage::~CalendarHubPage() = default;

namespace {

// One value shared by all pages of the process. It is read in initState, so a change affects pages
// that start afterwards and not a timer already running.
int g_startDelayMs = CalendarHubPage::kLazyStartMs;

} // namespace

void CalendarHubPage::setStartDelayMs(int ms)
{
    g_startDelayMs = ms;
}

int CalendarHubPage::startDelayMs()
{
    return g_startDelayMs;
}

void CalendarHubPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kCalendarHub, [](const QVariantMap& args) {
        // An absent argument reads as 0, so year 0 and month 0 can reach the state from here.
        return BasePage::create<CalendarHubPage>(args.value(QStringLiteral("year")).toInt(),
                                                 args.value(QStringLiteral("month")).toInt());
    });
    GotoPages::setOpener(GotoPage::CalendarHub, [](QWidget* context, const GotoPageArgs& args) {
        gotoPage(context, BasePage::create<CalendarHubPage>(args.year, args.month));
    });
}

BasePage::EventHandlers CalendarHubPage::initEventBus()
{
    // The body is built before setLoaded runs, so events that come earlier have nothing on screen
    // to refresh and are dropped.
    const auto reload = [this](const QVariant&) {
        if (m_state->isLoaded())
            m_state->autoRefresh();
    };
    // A sync, a new bill, an edit and a deletion can all alter the sums and the day's rows, so
    // they share one handler.
    return {{QStringLiteral("bill.on_sync_success"), reload},
            {QStringLiteral("bill.add"), reload},
            {QStringLiteral("bill.edit"), reload},
            {QStringLiteral("bill.delete"), reload}};
}

void CalendarHubPage::initState()
{
    // Connected before the body exists: rebuild returns at once until then, and buildBody calls it
    // at its end to catch up.
    connect(m_state, &CalendarHubState::changed, this, &CalendarHubPage::rebuild);
    // The cell size follows the window, which can change without this page changing its own size.
    new WindowSizeWatcher(this, [this] { layoutGrid(); });
    // With the page as context, the timer's call is dropped if the page is destroyed first. The
    // body must be built before setLoaded, so that changes reported from there find their widgets.
    QTimer::singleShot(startDelayMs(), this, [this] {
        buildBody();
        m_state->setLoaded();
    });
}

void CalendarHubPage::buildBody()
{
    // Keeps a second call from building another body beside the first.
    if (m_body)
        return;
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_today = buildSimpleBarAction(
        this, [this] { m_state->backToToday(); },
        {.iconAsset = QStringLiteral("assets/icons/ic_location_pin.svg"), .tooltips = S::calendar_hub_title()});
    m_today->setObjectName(QStringLiteral("calendarToday"));
    auto* fade = new QGraphicsOpacityEffect(m_today);
    // The first opacity is set without an animation, and m_todayShown is set to match. The
    // fadeToday call at the end of rebuild then sees no difference and starts no fade.
    fade->setOpacity(m_state->isTodaySelected() ? 0.0 : 1.0);
    m_todayShown = !m_state->isTodaySelected();
    m_today->setGraphicsEffect(fade);
    m_weekStart = buildSimpleBarAction(
        this, [this] { showWeekStartPicker(); },
        {.iconAsset = QStringLiteral("assets/icons/ic_date_range.svg"), .tooltips = S::title_week_start()});
    m_weekStart->setObjectName(QStringLiteral("calendarWeekStart"));

    ZVAppBar::Params bar;
    bar.title = S::calendar_hub_title();
    bar.centerTitle = true;
    bar.actions = {m_today, m_weekStart};
    // The scroll area is made further down; the lambda reads the member when the bar is tapped.
    bar.onTap = [this] { commonScrollToTop(m_scroll); };
    m_appBar = new ZVAppBar(bar, m_body);
    column->addWidget(m_appBar);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the viewport, so there is nothing to scroll sideways and the
    // horizontal bar can stay off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(m_scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(buildGridCard());
    m_column->addWidget(buildSummary());
    m_dayBox = new QWidget(content);
    m_dayLayout = new QVBoxLayout(m_dayBox);
    m_dayLayout->setContentsMargins(0, 0, 0, 0);
    m_dayLayout->setSpacing(0);
    m_column->addWidget(m_dayBox);
    m_column->addSpacing(kHubFabSpace);
    // Takes up the spare height, so that short content stays at the top instead of being spread
    // out.
    m_column->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);

    // Deletion waits for the event loop. Until then the old page must be out of the layout and
    // hidden, or it would share the space with the new body.
    m_root->removeWidget(m_lazy);
    m_lazy->hide();
    m_lazy->deleteLater();
    m_lazy = nullptr;
    m_root->addWidget(m_body);

    // The guarded pointer turns the callback into a no-op once the page is gone. A new bill is
    // opened on the selected day rather than on today.
    QPointer<CalendarHubPage> self(this);
    m_fab = buildFabButton(
        [self] {
            if (self)
                SubmitBillPage::open(self, self->m_state->selectedDate());
        },
        {}, S::add_bill(), this);
    m_fab->setObjectName(QStringLiteral("calendarFab"));
    // Made after the page was shown, and in no layout: it shows itself.
    m_fab->show();
    // The button and the body are siblings, and the body fills the page, so the button has to lie
    // on top.
    m_fab->raise();
    layoutGrid();
    placeFab();
    // Fills the widgets for the first time, with what the state holds before it is marked as
    // loaded.
    rebuild();
}

QWidget* CalendarHubPage::buildGridCard()
{
    // Made without a parent; buildBody adds it to the column, which hands it to the scrolled
    // content. The card from buildSummary gets its owner the same way.
    auto* card = new CalendarHubCard(true, nullptr);
    card->setObjectName(QStringLiteral("calendarGridCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(kHubSide, 0, kHubSide, 0);
    auto* previous = new MonthSwitchArrowButton(true, {}, card);
    previous->setObjectName(QStringLiteral("calendarPrevious"));
    auto* next = new MonthSwitchArrowButton(false, {}, card);
    next->setObjectName(QStringLiteral("calendarNext"));
    auto* titleButton = new QToolButton(card);
    titleButton->setObjectName(QStringLiteral("calendarTitle"));
    titleButton->setAutoRaise(true);
    titleButton->setCursor(Qt::PointingHandCursor);
    titleButton->setFocusPolicy(Qt::NoFocus);
    titleButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    auto* titleRow = new QHBoxLayout(titleButton);
    titleRow->setContentsMargins(8, 4, 8, 4);
    titleRow->setSpacing(2);
    m_title = new QLabel(titleButton);
    // The labels lie on top of the button, so they let the mouse through; otherwise clicks on the
    // text or the arrow would not reach it.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    applyThemedTextStyle(m_title, [](const ThemeData& theme) {
        return TextStyle{theme.bodyLarge.color, theme.bodyLarge.size, QFont::DemiBold};
    });
    titleRow->addWidget(m_title);
    auto* arrow = new QLabel(titleButton);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A quarter turn counterclockwise makes a drop-down arrow of the back arrow. The colour is
    // read at each run, as the watcher below calls this again on a theme change.
    const auto paintArrow = [arrow] {
        arrow->setPixmap(KitIcon::pixmap(KitIcon::Kind::Back, ThemeHelper::currentTheme().bodyLarge.color, 14,
                                         arrow->devicePixelRatioF())
                             .transformed(QTransform().rotate(-90)));
    };
    paintArrow();
    new ThemeChangeWatcher(arrow, paintArrow);
    titleRow->addWidget(arrow);
    titleButton->setMinimumHeight(MonthSwitchArrowButton::kSize);
    connect(titleButton, &QToolButton::clicked, this, [this] { showMonthChooser(); });
    m_titleButton = titleButton;
    header->addWidget(previous);
    header->addStretch(1);
    header->addWidget(titleButton);
    header->addStretch(1);
    header->addWidget(next);
    column->addLayout(header);

    // The grid runs from January twelve years back to January twelve years ahead: for a day in
    // 2025, from 2013-01-01 to 2037-01-01.
    const QDate today = Clock::instance().now().date();
    m_grid = new CalendarMonthGrid(QDate(today.year() - 12, 1, 1), QDate(today.year() + 12, 1, 1),
                                   m_state->selectedDate().date(), card);
    m_grid->setWeekStart(m_state->weekStart());
    // The grid gets a lookup instead of the bills, so rebuild hands it no data and just asks for a
    // repaint.
    m_grid->setGroupLookup([this](const QDate& day) -> std::shared_ptr<const BillGroupDay> {
        return m_state->groupOf(day);
    });
    m_grid->setOnDaySelected([this](const QDate& day) { m_state->tapDay(day); });
    m_grid->setOnPageChanged([this](const QDate& day) { m_state->pageChanged(day); });
    // The arrows turn the grid's page and leave the state alone; the state learns of page turns
    // through the callback set above.
    connect(previous, &QAbstractButton::clicked, m_grid, [this] { m_grid->previousPage(); });
    connect(next, &QAbstractButton::clicked, m_grid, [this] { m_grid->nextPage(); });
    // The hint stands in its own row over the grid, so it never hides a day
    // or its amounts; a desktop pointer clicks the arrows rather than swiping.
    const bool pointer = Responsive::isDesktop(hubWindowSize(this));
    m_guide = new QLabel(pointer ? S::calendar_hub_click_tips() : S::calendar_hub_slide_tips(), card);
    m_guide->setObjectName(QStringLiteral("calendarGuide"));
    m_guide->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cast holds because the guide was made as a QLabel just above.
    auto* guideLabel = static_cast<QLabel*>(m_guide);
    guideLabel->setAlignment(Qt::AlignCenter);
    guideLabel->setWordWrap(true);
    // Near-black over the light theme; the dark theme's own background over the dark one.
    const auto styleGuide = [guideLabel] {
        const ThemeData& theme = ThemeHelper::currentTheme();
        const QColor guideBg = theme.isDark() ? theme.scheme.background : QColor(0, 0, 0, 0xDD);
        // HexArgb keeps the alpha: black at 0xDD is written as #dd000000, where the default format
        // would drop it and give solid black.
        guideLabel->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 8px; "
                                                 "padding: 10px 16px; }")
                                      .arg(guideBg.name(QColor::HexArgb)));
    };
    styleGuide();
    new ThemeChangeWatcher(guideLabel, styleGuide);
    m_guide->setVisible(!m_state->guideSeen());
    column->addWidget(m_guide, 0, Qt::AlignHCenter);
    column->addSpacing(4);
    // layoutGrid gives the grid a fixed width of seven cells, so it is centred rather than
    // stretched over the card.
    column->addWidget(m_grid, 0, Qt::AlignHCenter);
    return card;
}

QWidget* CalendarHubPage::buildSummary()
{
    auto* wrap = new QWidget;
    auto* outer = new QVBoxLayout(wrap);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* card = new CalendarHubCard(false, wrap);
    card->setObjectName(QStringLiteral("calendarSummary"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(kHubSide, 12, kHubSide, 14);
    // The order is tied to rebuild, which writes income, spending and balance to the values at 0,
    // 1 and 2.
    const QStringList labels{S::month_income(), S::month_spend(), S::month_balance()};
    for (int i = 0; i < labels.size(); ++i) {
        auto* item = new QVBoxLayout;
        item->setSpacing(4);
        auto* label = new QLabel(labels.at(i), card);
        applyTextStyle(label, buildHintTextStyle());
        auto* value = new QLabel(card);
        value->setObjectName(QStringLiteral("calendarSummaryValue%1").arg(i));
        applyThemedTextStyle(value, [](const ThemeData& theme) {
            return TextStyle{theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold};
        });
        // A long amount would otherwise widen its column and the card; with its width ignored, the
        // three columns keep equal shares.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The outer columns line up with the sides of the card and the middle one with its centre.
        const Qt::Alignment align = i == 0 ? Qt::AlignLeft : (i == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        label->setAlignment(align);
        value->setAlignment(align);
        item->addWidget(label);
        item->addWidget(value);
        row->addLayout(item, 1);
        m_summary << value;
    }
    outer->addWidget(card);
    auto* line = new QWidget(wrap);
    line->setFixedHeight(1);
    // The colour is read when the line is built.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(ThemeHelper::currentTheme().dividerColor.name()));
    outer->addWidget(line);
    return wrap;
}

void CalendarHubPage::layoutGrid()
{
    // Resize events can arrive before the body is built, when there is no grid to size.
    if (!m_grid)
        return;
    const QSizeF window = hubWindowSize(this);
    const double cell = CalendarHubState::cellWidth(window.width());
    // The row height is the cell width divided by the ratio: a width of 50 and a ratio of 1.25
    // give a height of 40.
    m_grid->setCellSize(cell, cell / CalendarHubState::rowRatio(window));
    // Rounded up so that the last column is not cut: seven cells of 51.3 need 359.1, which becomes
    // 360.
    m_grid->setFixedWidth(int(std::ceil(7 * cell)));
}

void CalendarHubPage::rebuild()
{
    // The state can report a change before the timer has built the widgets; buildBody makes up for
    // it.
    if (!m_body)
        return;
    const QDateTime selected = m_state->selectedDate();
    // Written before the button is measured, because its smallest width follows the text.
    m_title->setText(DateTimeExtension::formattedYearMonth(selected));
    // A tool button does not size itself by its layout.
    m_titleButton->setMinimumSize(m_titleButton->layout()->sizeHint());
    m_grid->setWeekStart(m_state->weekStart());
    // Pushed to the grid on each rebuild, so a day chosen elsewhere, such as with the today button
    // or the month chooser, moves the grid as well.
    m_grid->setFocusedDay(selected.date());
    m_grid->update();
    // The first rebuild runs before setLoaded, so the state must supply a list, even an empty one,
    // from the time it is made.
    const auto list = m_state->monthList();
    m_summary.at(0)->setText(hubMoney(list->stat.totalIncome()));
    m_summary.at(1)->setText(hubMoney(list->stat.totalSpend()));
    m_summary.at(2)->setText(hubMoney(list->stat.jieYu()));
    m_guide->setHidden(m_state->guideSeen());
    rebuildDayRows();
    fadeToday();
}

void CalendarHubPage::rebuildDayRows()
{
    // The old rows leave the layout and are hidden at once, so they take no room beside the new
    // ones. Their deletion waits for the event loop, because a rebuild may have been set off from
    // within a row's own handler.
    for (QWidget* row : std::as_const(m_dayRows)) {
        m_dayLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_dayRows.clear();
    const QList<Bill>& bills = m_state->dayBills();
    // A day without bills gets no heading either.
    if (bills.isEmpty())
        return;
    const QString title = S::bill_list_title() + QLatin1Char(' ') + date2Short(m_state->selectedDate());
    QWidget* header = buildCommonGroup(title, QString(), {}, m_dayBox);
    // The heading counts as a row, so that the next rebuild removes it too: three bills make four
    // entries.
    m_dayRows << header;
    m_dayLayout->addWidget(header);
    for (int i = 0; i < bills.size(); ++i) {
        BillItemOptions options;
        options.showDate = true;
        QWidget* row = buildBillItemRow(i, bills.at(i), options, m_dayBox);
        m_dayRows << row;
        m_dayLayout->addWidget(row);
    }
}

void CalendarHubPage::fadeToday()
{
    const bool show = !m_state->isTodaySelected();
    // rebuild calls this after every change of the state, so a fade starts just when the button's
    // visibility really switches.
    if (!m_today || show == m_todayShown)
        return;
    m_todayShown = show;
    // buildBody installed this effect, so the cast to its type holds.
    auto* effect = static_cast<QGraphicsOpacityEffect*>(m_today->graphicsEffect());
    // No start value is set, so the fade begins at the present opacity. If the day changes back
    // when the button is at 0.4, it returns from 0.4 without a jump, and Qt stops the earlier
    // animation of the same property.
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(kTodayFadeMs);
    animation->setEndValue(show ? 1.0 : 0.0);
    // The animation deletes itself when it ends; as a child of the effect, it also goes when the
    // button is destroyed halfway.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

double CalendarHubPage::todayOpacity() const
{
    // Without a body there is no button, which is reported as fully faded. During a fade the value
    // lies between 0 and 1.
    if (!m_today)
        return 0;
    const auto* effect = static_cast<const QGraphicsOpacityEffect*>(m_today->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

QStringList CalendarHubPage::summaryTexts() const
{
    // The texts come in the order income, spending, balance; before the body is built the list is
    // empty.
    QStringList texts;
    for (const QLabel* label : m_summary)
        texts << label->text();
    return texts;
}

QList<QWidget*> CalendarHubPage::dayRows() const
{
    // The pointers hold until the next rebuild, which schedules these widgets for deletion.
    return m_dayRows;
}

void CalendarHubPage::showWeekStartPicker()
{
    QPointer<CalendarHubPage> self(this);
    // Builds one callback for each day number: 1 is Monday, 6 is Saturday and 7 is Sunday. The
    // guarded pointer covers a page that goes away while the dialog is open.
    const auto choose = [self](int day) {
        return [self, day] {
            if (self)
                self->m_state->setStartOfWeek(day);
        };
    };
    showSimpleChoiceDialog(this, S::title_week_start(), std::nullopt,
                           {{S::common_week_monday(), choose(1)},
                            {S::common_week_saturday(), choose(6)},
                            {S::common_week_sunday(), choose(7)}});
}

void CalendarHubPage::showMonthChooser()
{
    // Copied before the sheet opens, so the chooser starts on the month of the selected day
    // without reading the page again.
    const QDate shown = m_state->selectedDate().date();
    QPointer<CalendarHubPage> self(this);
    openSheet(this, [shown, self](QWidget*) {
        return buildChooseMonthSheet(shown.year(), shown.month(), [self](const DateFilter& chosen) {
            if (self)
                self->m_state->chooseMonth(chosen);
        });
    });
}

QAbstractScrollArea* CalendarHubPage::primaryScrollArea() const
{
    // The area is made in buildBody, so callers cannot count on it before that.
    return m_scroll;
}

// On a page 400 wide and 800 high, a button of 56 by 56 lands at 328, 728, which leaves the margin
// of 16 to the right and below.
void CalendarHubPage::placeFab()
{
    if (!m_fab)
        return;
    // At the lower end corner, on the button's own (fixed) size.
    m_fab->move(width() - m_fab->width() - kHubSide, height() - m_fab->height() - kHubSide);
}

void CalendarHubPage::resizeEvent(QResizeEvent* event)
{
    // The button belongs to no layout, so after the base class has handled the new size it has to
    // be placed by hand.
    BasePage::resizeEvent(event);
    layoutGrid();
    placeFab();
}

} // namespace zv
