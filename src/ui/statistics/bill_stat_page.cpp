/*
 * Builds the statistics page: app bar, period bar, a scrolling list of cards and rows, a filter
 * panel on wider windows and a floating busy pill. The page state owns the selection and the
 * statistics; when it reports a change, the summary is refreshed and rebuildList() asks the
 * statistics for the number of rows and has buildRow() make the one for each position. The
 * summary, chart card and member card can survive a rebuild, other rows are made anew. Presenter
 * signals drive the busy pill apart from the list. Taps on rows open further pages by name, with
 * arguments taken from the current selection.
 */
#include "ui/statistics/bill_stat_page.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "model/book_member.h"
#include "model/stat/member_stat.h"
#include "model/stat/day_stat.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/amount_fit_group.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/rounded_card.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/statistics/bill_stat_page_state.h"
#include "ui/statistics/category_pie_chart_wrapper.h"
#include "ui/statistics/daily_chart_wrapper.h"
#include "ui/statistics/member_pie_chart_wrapper.h"
#include "ui/statistics/month_chart_wrapper.h"
#include "ui/statistics/year_chart_wrapper.h"
#include "ui/statistics/category_stat_widget.h"
#include "ui/statistics/daily_stat_detail_header_layout.h"
#include "ui/statistics/filter/bill_stat_filter_list.h"
#include "ui/statistics/filter/stat_filter_action_button_for_mobile.h"
#include "ui/statistics/stat_date_filter_pick_widget.h"
#include "ui/statistics/stat_detail_row_widget.h"
#include "ui/statistics/stat_title_widget2.h"
#include "ui/statistics/stat_top_items_widget.h"
#include "ui/namedpages/named_pages.h"
#include "ui/sync/sync_ing_action_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

QList<BookMember> membersOf(const BookMemberFilter& filter)
{
    return filter.members();
}


} // namespace

BillStatPage::BillStatPage(Key key, std::optional<DateFilter> period, QWidget* parent)
    : BasePage(key, parent), m_state(new BillStatPageState(period, this))
{
    setObjectName(QStringLiteral("bill_stat_page"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    StatPageState& selection = m_state->selection();
    m_title = new StatTitleWidget2(selection);
    ZVAppBar::Params bar;
    bar.titleWidget = m_title;
    bar.centerTitle = true;
    bar.withDivider = false;
    bar.tapScrollToTop = true;
    // The callback is handed to another widget and may be called late, so it checks a weak pointer
    // before touching the page.
    QPointer<BillStatPage> self(this);
    m_filterButton = new StatFilterActionButtonForMobile(
        selection, [self](const DateFilter& date, const BookFilter& books, const BookMemberFilter& members) {
            if (self)
                self->m_state->selection().applyFilters(date, &books, &members);
        });
    // Stays hidden until arrange() has decided by the window size between this button and the side
    // panel.
    m_filterButton->hide();
    bar.actions = {m_filterButton, new SyncIngActionButton};
    m_appBar = new ZVAppBar(bar, this);
    column->addWidget(m_appBar);

    m_periodBar = new StatDateFilterPickWidget(selection, this);
    column->addWidget(m_periodBar);

    // The busy pill floats over the foot of the list instead of taking a row:
    // showing it, its progress and hiding it then repaint only the pill, not
    // the whole page laid out again while a long load runs. Its outline sets
    // it apart from the cards beneath.
    auto* busyOutline = new RoundedCard(
        CornerRadii::all(16), [] { return ThemeHelper::currentTheme().dividerColor; }, this);
    // The one-pixel margin is what makes the outline visible: the outer card in the divider colour
    // shows around the inner one, whose radius of 15 instead of 16 keeps the corners parallel.
    busyOutline->layout()->setContentsMargins(1, 1, 1, 1);
    m_busyBar = busyOutline;
    m_busyBar->setObjectName(QStringLiteral("stat_busy_bar"));
    auto* busyCard =
        new RoundedCard(CornerRadii::all(15), [] { return ThemeHelper::currentTheme().cardColor; });
    busyOutline->setContent(busyCard);
    auto* busyContent = new QWidget;
    auto* busyRow = new QHBoxLayout(busyContent);
    busyRow->setContentsMargins(12, 4, 12, 4);
    m_spinner = new ActivityIndicator(18, QColor(), busyContent);
    busyRow->addWidget(m_spinner);
    m_progress = new QLabel(busyContent);
    m_progress->setObjectName(QStringLiteral("stat_progress"));
    applyTextStyle(m_progress, buildHintTextStyle());
    busyRow->addWidget(m_progress);
    m_cancel = new QPushButton(S::common_cancel(), busyContent);
    m_cancel->setObjectName(QStringLiteral("stat_cancel"));
    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_state->presenter().cancel(); });
    busyRow->addWidget(m_cancel);
    busyCard->setContent(busyContent);
    m_busyBar->hide();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    body->setSpacing(12);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("stat_list"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("stat_list_content"));
    m_list = new QVBoxLayout(m_content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    m_scroll->setWidget(m_content);
    QPalette listPalette = m_scroll->viewport()->palette();
    listPalette.setColor(QPalette::Window, theme.scaffoldBackground);
    m_scroll->viewport()->setPalette(listPalette);
    m_content->setPalette(listPalette);
    // List and panel share the width 7 to 3, within the limits arrange() sets on the panel. Of
    // 1000 pixels the panel would get about 300; of 1200 it would get 360, but a desktop window
    // caps it at 350.
    body->addWidget(m_scroll, 7);
    // The filter panel goes here.
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("stat_filter_panel_slot"));
    auto* panelColumn = new QVBoxLayout(m_panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_panel, 3);
    column->addLayout(body, 1);

    // Made once and given to the list by buildRow() at the summary position; rebuildList() never
    // deletes it.
    m_top = new StatTopItemsWidget(selection, m_state->statistics(), m_content);

    connect(m_state, &BillStatPageState::changed, this, [this] {
        // The summary is kept across rebuilds and rebuildList() does not feed it, so it has to
        // receive the new statistics here.
        m_top->refresh(m_state->statistics());
        rebuildList();
    });
    connect(&selection, &StatPageState::selectionChanged, this, &BillStatPage::updateHint);
    connect(&selection, &StatPageState::dateFilterChanged, this, &BillStatPage::updateHint);
    StatPresenterImpl& presenter = m_state->presenter();
    connect(&presenter, &StatPresenterImpl::busyChanged, this, &BillStatPage::updateBusy);
    connect(&presenter, &StatPresenterImpl::finished, this, &BillStatPage::updateBusy);
    connect(&presenter, &StatPresenterImpl::progressChanged, this, [this](int done, int total) {
        // The counts are stored first because updateBusy() and placeBusyBar() read them from the
        // members.
        m_progressDone = done;
        m_progressTotal = total;
        updateBusy();
    });

    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left), this);
    // The shortcuts work while the focus is on the page or inside it, which is why the page itself
    // accepts focus below.
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [this] { m_periodBar->step(true); });
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] { m_periodBar->step(false); });
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    reload->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QShortcut::activated, this, [this] { m_state->refresh(); });
    setFocusPolicy(Qt::StrongFocus);

    new WindowSizeWatcher(this, [this] { arrange(); });
    // Comes last because it needs the list layout, the summary and the state. It lays out the
    // statistics as they are before the first load, which initState() puts off.
    rebuildList();
}

BillStatPage::~BillStatPage() = default;

void BillStatPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kBillStat, [](const QVariantMap& args) -> QWidget* {
        std::optional<DateFilter> period;
        const QVariant filter = args.value(QStringLiteral("filter"));
        // A missing argument yields an invalid variant, which cannot be converted, so the page is
        // then made without a period.
        if (filter.canConvert<DateFilter>())
            period = filter.value<DateFilter>();
        return BasePage::create<BillStatPage>(period);
    });
}

bool BillStatPage::isCompact(const QSizeF& window)
{
    // A phone counts as compact in portrait only; turned to landscape it can get the side panel.
    return (Responsive::isMobile(window) && !Responsive::isLandscape(window)) || Responsive::isSmallTablet(window);
}

std::optional<QPair<int, int>> BillStatPage::panelWidths(const QSizeF& window)
{
    // The pair holds the panel's minimum and maximum width, and no value means no panel. The order
    // decides where classes overlap: desktop is tested before compact, and compact before tablet.
    // A landscape phone that matches none of them ends at 200 to 300.
    if (Responsive::isDesktop(window))
        return QPair<int, int>(250, 350);
    if (isCompact(window))
        return std::nullopt;
    if (Responsive::isTablet(window))
        return QPair<int, int>(200, 320);
    return QPair<int, int>(200, 300);
}

QAbstractScrollArea* BillStatPage::primaryScrollArea() const
{
    return m_scroll;
}

BasePage::EventHandlers BillStatPage::initEventBus()
{
    // The event's payload is ignored: an edit, a deletion or a sync can each change any figure, so
    // everything is loaded again.
    const auto reload = [this](const QVariant&) { m_state->refresh(); };
    return {
        {QStringLiteral("bill.edit"), reload},
        {QStringLiteral("bill.delete"), reload},
        {QStringLiteral("bill.on_sync_success"), reload},
    };
}

// The page is the timer's context object, so the pending call is dropped if the page is destroyed
// before it fires.
void BillStatPage::initState()
{
    // The first load runs after the first frame.
    QTimer::singleShot(0, this, [this] { m_state->refresh(); });
}

void BillStatPage::arrange()
{
    // Measures the top-level window, not the page, so that the size classes apply to the whole
    // window. Exactly one of the panel slot and the filter button is enabled for display
    // afterwards.
    const QSizeF size = window()->size();
    const std::optional<QPair<int, int>> widths = panelWidths(size);
    m_panel->setVisible(bool(widths));
    m_filterButton->setVisible(!widths);
    if (widths) {
        m_panel->setMinimumWidth(widths->first);
        m_panel->setMaximumWidth(widths->second);
        // A panel made anew starts from the page's current choices.
        if (!m_filterPanel) {
            m_filterPanel = new BillStatFilterList(m_state->selection(), true, m_panel);
            m_panel->layout()->addWidget(m_filterPanel);
        }
    } else if (m_filterPanel) {
        m_filterPanel->hide();
        m_filterPanel->deleteLater();
        // Cleared at once because the panel lives on until the event loop deletes it. If the
        // window grew again before that, the check above would otherwise find the old panel and
        // make no new one.
        m_filterPanel.clear();
    }
}

void BillStatPage::updateBusy()
{
    StatPresenterImpl& presenter = m_state->presenter();
    const bool busy = presenter.isBusy() && presenter.isLoading();
    // The count needs a known total, whereas the cancel button below appears as soon as the
    // presenter shows progress, even while the total is still 0.
    const bool progress = busy && presenter.showsProgress() && m_progressTotal > 0;
    m_progress->setVisible(progress);
    m_cancel->setVisible(busy && presenter.showsProgress());
    if (progress)
        m_progress->setText(S::stat_loading_progress().arg(m_progressDone).arg(m_progressTotal));
    if (busy) {
        // Placed after the label and button have been shown or hidden and the text set, since the
        // pill's size depends on them.
        placeBusyBar();
        m_busyBar->raise();
    }
    m_busyBar->setVisible(busy);
    // Clears the counts at the end of a load, so the next one does not open with the old figures,
    // such as 12 of 12.
    if (!presenter.isLoading()) {
        m_progressDone = 0;
        m_progressTotal = 0;
    }
}

void BillStatPage::placeBusyBar()
{
    if (m_progressTotal > 0) {
        // As wide as its widest count, so the pill does not twitch as the
        // count grows.
        const QString widest = S::stat_loading_progress().arg(m_progressTotal).arg(m_progressTotal);
        m_progress->setMinimumWidth(m_progress->fontMetrics().horizontalAdvance(widest));
    }
    m_busyBar->adjustSize();
    // The pill is a child of the page, not of the scroll area, so the list's rectangle is first
    // brought into page coordinates.
    const QRect list(m_scroll->mapTo(this, QPoint(0, 0)), m_scroll->size());
    const QSize size = m_busyBar->size().boundedTo(list.size());
    // Centred, 16 pixels above the foot of the list, but never above its top. For a list from y
    // 100 with height 500, bottom() is 599 and a pill 40 high starts at 543. If the list is only
    // 40 high, the sum gives 83 and the top of 100 is used.
    m_busyBar->setGeometry(QRect(QPoint(list.center().x() - size.width() / 2,
                                        std::max(list.top(), list.bottom() - 16 - size.height())),
                                 size));
}

void BillStatPage::resizeEvent(QResizeEvent* event)
{
    BasePage::resizeEvent(event);
    // A hidden pill needs no move, because updateBusy() places it each time before showing it.
    if (m_busyBar->isVisible())
        placeBusyBar();
}

void BillStatPage::updateHint()
{
    // Hides the label but leaves its row in the list, so the positions of the other rows do not
    // shift. The pointer is null when the list has no hint row.
    if (m_hint)
        m_hint->setVisible(m_state->showsRangeHint());
}

void BillStatPage::rebuildList()
{
    // The summary grid, the chart card and the member card stay (they keep
    // their own state); every other row goes.
    QList<QWidget*> kept{m_top};
    // A negative position means the new statistics have no such section; its card is then not kept
    // and is removed with the other rows.
    const TimeRangeStatistics& st = m_state->statistics();
    if (m_chartCard && st.getTimeChartPos() >= 0)
        kept << m_chartCard;
    if (m_memberCard && st.getMemberStatPos() >= 0)
        kept << m_memberCard;
    // Taking an item out of the layout hands it to the caller, while its widget still belongs to
    // its parent. That is why the item is deleted here directly and the widget separately. Kept
    // widgets just lose their place and are added again below; the stretch has no widget and
    // simply goes.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* row = item->widget(); row && !kept.contains(row)) {
            row->hide();
            // Deferred because a rebuild can start from a tap inside one of these rows, whose
            // handler is still running.
            row->deleteLater();
            // Forgetting the card makes chartRow() build a new one instead of reusing one that is
            // about to be deleted; the same goes for the member card.
            if (row == m_chartCard)
                m_chartCard.clear();
            if (row == m_memberCard)
                m_memberCard.clear();
        }
        delete item;
    }
    m_rows.clear();
    // The label was a child of the removed hint row; buildRow() sets the pointer again if there is
    // such a row.
    m_hint = nullptr;
    // The rows on their way out leave the old group with it.
    delete m_periodAmounts;
    // Has to exist before the loop, as buildRow() joins each period row to it.
    m_periodAmounts = new AmountFitGroup(this);
    const int count = m_state->statistics().getListCount(m_state->categoryKind());
    for (int pos = 0; pos < count; ++pos) {
        QWidget* row = buildRow(pos);
        m_list->addWidget(row);
        m_rows.append(row);
    }
    // The stretch went with the old items, so it is added anew; it keeps the rows together at the
    // top when they do not fill the view.
    m_list->addStretch(1);
    // The hint label is new after each rebuild and needs its visibility set.
    updateHint();
}

BillStatFilterList* BillStatPage::filterPanel() const
{
    return m_filterPanel;
}

BaseChartWrapper* BillStatPage::chartCard() const
{
    return m_chartCard;
}

MemberPieChartWrapper* BillStatPage::memberCard() const
{
    return m_memberCard;
}

QWidget* BillStatPage::chartRow()
{
    const TimeRangeStatistics& st = m_state->statistics();
    const StatPageState& selection = m_state->selection();
    BaseChartWrapper::Data data{selection.dateFilter(), selection.bookFilter().getBookConfig(), st.timeGroupStats};
    // 1 stands for days, 2 for months and 3 for everything else, so statistics without either of
    // the first two get the yearly card.
    const int grouping = st.hasTimeGroupOfDay() ? 1 : st.hasTimeGroupOfMonth() ? 2 : 3;
    // With the same grouping the card just takes the new data and keeps its series. Another
    // grouping needs another card class, so the old card is dropped even though rebuildList() kept
    // it.
    if (m_chartCard && grouping == m_chartGrouping) {
        m_chartCard->setData(std::move(data));
        m_chartCard->show();
        return m_chartCard;
    }
    if (m_chartCard) {
        m_chartCard->hide();
        m_chartCard->deleteLater();
    }
    // Daily and monthly cards open on spending if there is any, otherwise on income: a total spend
    // of 0 gives series 1. The yearly card ignores this and opens with both.
    const int initial = st.getTotalSpend() > 0 ? 0 : 1;
    if (grouping == 1)
        m_chartCard = new DailyChartWrapper(initial, std::move(data), m_content);
    else if (grouping == 2)
        m_chartCard = new MonthChartWrapper(initial, std::move(data), m_content);
    else
        m_chartCard = new YearChartWrapper(-1, std::move(data), m_content);
    m_chartGrouping = grouping;
    return m_chartCard;
}

QWidget* BillStatPage::memberRow()
{
    // There is one kind of member card, so an existing one is always reused with new statistics.
    if (m_memberCard) {
        m_memberCard->setStatistics(m_state->statistics());
        m_memberCard->show();
        return m_memberCard;
    }
    m_memberCard = new MemberPieChartWrapper(
        m_state->statistics(), [this](const MemberStat& member) { onTapMember(member); }, m_content);
    return m_memberCard;
}

QWidget* BillStatPage::buildRow(int pos)
{
    // The first matching test wins. rebuildList() passes positions from 0 upwards, so a section
    // with a negative position is never matched by the plain comparisons below.
    const TimeRangeStatistics& st = m_state->statistics();
    const int kind = m_state->categoryKind();
    if (pos == TimeRangeStatistics::getHintPos()) {
        auto* box = new QWidget(m_content);
        box->setObjectName(QStringLiteral("stat_range_hint_row"));
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        m_hint = new QLabel(S::book_range_multiple_not_same(), box);
        m_hint->setObjectName(QStringLiteral("stat_range_hint"));
        m_hint->setWordWrap(true);
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->setContentsMargins(0, 12, 0, 0);
        applyTextStyle(m_hint, buildHintTextStyle());
        layout->addWidget(m_hint);
        return box;
    }
    if (pos == TimeRangeStatistics::getSummaryPos()) {
        m_top->show();
        return m_top;
    }
    if (pos == st.getTimeChartPos())
        return chartRow();
    if (pos == st.getMemberStatPos())
        return memberRow();
    if (pos == st.getCateHeaderPos(kind)) {
        // True when both lists exist and have entries; each is tested for presence before it is
        // asked whether it is empty.
        const bool both = st.spendCateStats && !st.spendCateStats->isEmpty() && st.incomeCateStats &&
                          !st.incomeCateStats->isEmpty();
        // A new kind rebuilds the list; the card goes later, not inside its tap.
        return new CategoryPieChartWrapper(
            both, kind, st, [this](int type) { m_state->setCategoryKind(type); }, m_content);
    }
    // The last test matters for a missing section: with a start of -1, each position from 0 up
    // would pass the first comparison.
    if (pos >= st.getCateStartPos(kind) && pos <= st.getCateEndPos(kind) && st.getCateStartPos(kind) >= 0) {
        const QList<CategoryStat> categories = m_state->shownCategories();
        // With a start of 5, position 7 is entry 2. The shown categories must cover the whole
        // range the statistics announce, because at() does not accept an index past the end.
        const int index = pos - st.getCateStartPos(kind);
        const CategoryStat& stat = categories.at(index);
        auto* row = new CategoryStatWidget(
            stat, kind, stat.getValue(), m_state->categoryTotal(), index, index == categories.size() - 1,
            [this](const CategoryStat& s, int colorIndex) { onClickCateStatLayout(s, colorIndex); }, m_content);
        row->setObjectName(QStringLiteral("stat_category_row"));
        return row;
    }
    if (pos == st.getTimeGroupHeaderPos(kind)) {
        // Daily is the fallback, and years are tested before months.
        QString title = S::stat_title_table_daily();
        if (st.hasTimeGroupOfYear())
            title = S::stat_title_table_annual();
        else if (st.hasTimeGroupOfMonth())
            title = S::stat_title_table_month();
        return new DailyStatDetailHeaderLayout(title, S::date(), m_content);
    }
    if (pos >= st.getTimeGroupStartPos(kind) && pos <= st.getTimeGroupEndPos(kind) &&
        st.getTimeGroupStartPos(kind) >= 0) {
        const int index = pos - st.getTimeGroupStartPos(kind);
        // Dereferenced without a check, so this relies on the statistics giving no period rows
        // when there is no list.
        const auto& entries = *st.timeGroupStats;
        const std::shared_ptr<TimeGroupStat> entry = entries.at(index);
        std::function<void()> onTap;
        // Rows for single days can be tapped; the average row, months and years get an empty
        // function. The time is copied, so the tap does not depend on the entry.
        if (const auto* day = dynamic_cast<const DayStat*>(entry.get()); day && !day->isAverage) {
            const qint64 time = day->time;
            onTap = [this, time] { showDay(time); };
        }
        auto* row = new StatDetailRowWidget(entry, onTap, index == entries.size() - 1, m_content);
        row->setObjectName(QStringLiteral("stat_period_row"));
        row->joinFitGroup(m_periodAmounts);
        return row;
    }
    if (pos == st.getLastMarginPos(kind)) {
        auto* margin = new QWidget(m_content);
        margin->setObjectName(QStringLiteral("stat_bottom_margin"));
        margin->setFixedHeight(kBottomMargin);
        return margin;
    }
    if (pos == st.getFooterPos(kind))
        return new ResponsiveListFooter(false, m_content);
    // A layout guard: no section above leaves such a place.
    auto* error = new QLabel(S::stat_row_error() + QStringLiteral(" pos=") + QString::number(pos), m_content);
    error->setObjectName(QStringLiteral("stat_row_error"));
    QPalette palette = error->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    error->setPalette(palette);
    return error;
}

void BillStatPage::onClickCateStatLayout(const CategoryStat& stat, int index)
{
    // A category without subcategories opens its bills directly; otherwise a sheet lists the
    // subcategories first, and a tap there leads to the same bill list.
    if (!stat.hasSubList()) {
        showBillListByCategory(stat);
        return;
    }
    QPointer<BillStatPage> self(this);
    // Declared as this exact function type because it travels in a variant: the receiver has to
    // ask for the same type to get it out. The weak pointer covers a sheet that outlives the page.
    const std::function<void(const CategoryStat&, int)> onItemTap = [self](const CategoryStat& sub, int) {
        if (self)
            self->showBillListByCategory(sub);
    };
    NamedPages::open(this, PageNames::kSubCateStatListSheet,
                     {{QStringLiteral("stat"), QVariant::fromValue(stat)},
                      {QStringLiteral("colorIndex"), index},
                      {QStringLiteral("onItemTap"), QVariant::fromValue(onItemTap)}});
}

void BillStatPage::showBillListByCategory(const CategoryStat& stat)
{
    const StatPageState& selection = m_state->selection();
    QVariantMap args{{QStringLiteral("title"), S::bill_list_title()},
                     {QStringLiteral("filter"), QVariant::fromValue(selection.dateFilter())},
                     {QStringLiteral("members"), QVariant::fromValue(membersOf(selection.memberFilter()))},
                     {QStringLiteral("withSubCategories"), false}};
    // Configuration and category are added only when present, so the opened page has to cope with
    // their absence.
    if (const std::optional<BookConfig> config = selection.bookFilter().getBookConfig())
        args.insert(QStringLiteral("bookConfig"), QVariant::fromValue(*config));
    if (stat.category)
        args.insert(QStringLiteral("category"), QVariant::fromValue(*stat.category));
    NamedPages::open(this, PageNames::kBillListByCategorySheet, args);
}

void BillStatPage::onTapMember(const MemberStat& member)
{
    const StatPageState& selection = m_state->selection();
    // The member is tied to the first chosen ledger, while the full choice of ledgers travels
    // separately in the arguments.
    const BookMember who(selection.bookFilter().firstId(), member.userid, member.userName);
    NamedPages::open(this, PageNames::kBillListByMemberSheet,
                     {{QStringLiteral("title"), member.userName + S::member_stat_list_prefix()},
                      {QStringLiteral("member"), QVariant::fromValue(who)},
                      {QStringLiteral("filter"), QVariant::fromValue(selection.dateFilter())},
                      {QStringLiteral("books"), QVariant::fromValue(selection.bookFilter().books())}});
}

void BillStatPage::showDay(qint64 time)
{
    const StatPageState& selection = m_state->selection();
    // The page's period is replaced by the tapped day; ledgers and members still come from the
    // selection.
    DateFilter day;
    day.setSingleDayFilter(time);
    NamedPages::open(this, PageNames::kBillListByDay,
                     {{QStringLiteral("title"), S::bill_list_title()},
                      {QStringLiteral("filter"), QVariant::fromValue(day)},
                      {QStringLiteral("books"), QVariant::fromValue(selection.bookFilter().books())},
                      {QStringLiteral("members"), QVariant::fromValue(membersOf(selection.memberFilter()))}});
}

} // namespace zv
