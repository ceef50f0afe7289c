/*
 * Shows the period's totals as a card of tappable cells, with a toggle for the longer list and a
 * share entry below. Statistics pass through buildCells, which fixes order, text and tap action;
 * rebuild() makes widgets for the cells on show, and layoutGrid() places them by hand from the
 * window's size. A tap goes to tapCell, which opens a tip, a sheet or a page using the shared
 * selection as it then stands. New figures come in through refresh(), while the collapsed state is
 * kept in the widget.
 */
#include "ui/statistics/stat_top_items_widget.h"

#include "core/format_money.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/bill/list/bill_list_by_bill_flag.h"
#include "ui/bill/list/bill_list_by_refund_diff.h"
#include "ui/bill/list/bill_list_by_transfee_sheet.h"
#include "ui/bill/list/bill_list_by_type_sheet.h"
#include "ui/kit/card_decoration.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/named_pages.h"
#include "ui/share/share_card_entry_widget.h"
#include "ui/statistics/common_stat_header_widget.h"
#include "ui/statistics/stat_chevron.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/statistics/stat_top_items_cell_widget.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zv {

namespace {

// Used twice: as the number of cells left when collapsed, and as the limit up to which a tablet
// keeps two columns.
constexpr int kCollapsedCells = 4;

QString line(const QString& label, const QString& value)
{
    return label + S::common_colon() + value;
}

} // namespace

StatTopItemsWidget::StatTopItemsWidget(StatPageState& selection, TimeRangeStatistics statistics, QWidget* parent)
    : QWidget(parent), m_selection(selection), m_statistics(std::move(statistics))
{
    setObjectName(QStringLiteral("stat_top_items"));
    auto* column = new QVBoxLayout(this);
    // 12 above the card, 12 inside on every side.
    column->setContentsMargins(12, 24, 12, 12);
    column->setSpacing(0);
    column->addWidget(new CommonStatHeaderWidget(S::stat_title_preview(), this));
    column->addSpacing(8);
    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("stat_top_items_grid"));
    column->addWidget(m_grid);

    m_toggle = new TapSurface(this);
    m_toggle->setObjectName(QStringLiteral("stat_top_items_toggle"));
    // Lets the card drawn by paintEvent show through behind the chevron.
    m_toggle->setFill(Qt::transparent);
    m_toggle->setOnTap([this] { setCollapsed(!m_collapsed); });
    m_toggle->setCursor(Qt::PointingHandCursor);
    auto* toggleRow = new QHBoxLayout(m_toggle);
    toggleRow->setContentsMargins(24, 4, 24, 4);
    column->addWidget(m_toggle);

    m_shareSlot = new QWidget(this);
    m_shareSlot->setObjectName(QStringLiteral("stat_share_slot"));
    auto* slotLayout = new QVBoxLayout(m_shareSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_shareEntry = new ShareCardEntryWidget(m_selection, m_shareSlot);
    slotLayout->addWidget(m_shareEntry);
    column->addWidget(m_shareSlot);

    // A new period alone only repaints. The cells still hold the old statistics until refresh()
    // brings the new ones.
    connect(&m_selection, &StatPageState::dateFilterChanged, this, [this] { update(); });
    rebuild();
}

QString StatTopItemsWidget::getValue(double amount)
{
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCommonCurrencySign();
    return formatMoney(amount, options);
}

// The order matters, since a collapsed grid shows just the first four. Spending, income and
// balance are fixed; the average follows if there is one. Without it the next amount moves up:
// with a transfer of 200, the fourth cell is the transfer.
QList<StatTopItemsWidget::Cell> StatTopItemsWidget::buildCells(const TimeRangeStatistics& statistics)
{
    const StatSet& t = statistics.stat;
    QList<Cell> cells;
    // The cell opens a tip only if one of these parts is above 0, as the tip would otherwise add
    // little to the total. These are the same four parts expenseTips lists, so keep the two in
    // step.
    const bool expenseParts = t.baoxiaoSpend > 0 || t.transferFee > 0 || t.zhaiwuLixiSpend > 0 || t.refundSpend > 0;
    cells.append({S::spend(), getValue(t.totalSpend()), expenseParts ? Tap::ExpenseTips : Tap::None});
    const bool incomeParts = t.baoxiaoIncome > 0 || t.refundIncome > 0 || t.zhaiwuLixiIncome > 0;
    cells.append({S::income(), getValue(t.totalIncome()), incomeParts ? Tap::IncomeTips : Tap::None});
    cells.append({S::balance(), getValue(t.jieYu()), Tap::BalanceTips});
    if (const auto average = statistics.getAverageSpend())
        cells.append({average->getTitleStr(), getValue(average->stat.totalSpend()), Tap::AverageTips});
    const auto addAbove = [&cells](double value, const QString& label, Tap tap) {
        if (value > 0)
            cells.append({label, getValue(value), tap});
    };
    addAbove(t.transfer, S::tranfser(), Tap::Transfer);
    addAbove(t.creditHuanKuan, S::credit_huankuan(), Tap::Repayment);
    addAbove(t.totalBaoXiao, S::baoxiao(), Tap::BaoxiaoPage);
    addAbove(t.baoxiaoIncome, S::baoxiao_income(), Tap::BaoxiaoIncomePage);
    addAbove(t.baoxiaoSpend, S::baoxiao_spend(), Tap::BaoxiaoSpendPage);
    addAbove(t.transferFee, S::fee(), Tap::Fee);
    addAbove(t.coupon, S::coupon_short(), Tap::Coupon);
    addAbove(t.refund, S::refund_title(), Tap::Refund);
    addAbove(t.refundIncome, S::refund_income_title(), Tap::RefundIncome);
    addAbove(t.refundSpend, S::refund_spend_title(), Tap::RefundSpend);
    // Tested against 0 rather than for being above it, so a negative flag total also gets its
    // cell, unlike the amounts added through addAbove.
    if (t.totalFlagCount() != 0)
        cells.append({S::bill_flag_not_count_short(), getValue(t.totalFlagCount()), Tap::FlagNotCount});
    if (t.totalFlagBudget() != 0)
        cells.append({S::bill_flag_not_budget_short(), getValue(t.totalFlagBudget()), Tap::FlagNotBudget});
    // A count, not money, so it bypasses getValue and carries no currency sign.
    if (t.imageCount > 0)
        cells.append({S::image(), QString::number(t.imageCount), Tap::None});
    return cells;
}

// Gives the column count and the width-to-height ratio of a cell. The tablet test comes first and
// is the only branch that looks at the number of cells: 4 cells give 2 columns, 5 give 4, with
// flatter cells in landscape.
StatTopItemsWidget::Shape StatTopItemsWidget::shapeFor(const QSizeF& window, int cellCount)
{
    if (Responsive::isTablet(window)) {
        if (cellCount <= kCollapsedCells)
            return {2, 3.0};
        return {4, Responsive::isLandscape(window) ? 2.5 : 1.5};
    }
    if (Responsive::isDesktop(window))
        return {4, 3.0};
    return {2, 3.0};
}

// The total and the pure amount are always listed; a part gets a line only above 0. With a
// transferFee of 5 and the other parts at 0, the text has three lines.
QString StatTopItemsWidget::expenseTips(const StatSet& t)
{
    QStringList lines{line(S::total_spend(), getValue(t.totalSpend())), line(S::total_pure_spend(), getValue(t.pureSpend))};
    const auto addAbove = [&lines](double value, const QString& label) {
        if (value > 0)
            lines << line(label, getValue(value));
    };
    addAbove(t.transferFee, S::fee());
    addAbove(t.baoxiaoSpend, S::baoxiao_spend());
    addAbove(t.refundSpend, S::refund_spend_title());
    addAbove(t.zhaiwuLixiSpend, S::zhaiwu_lixi_outcome());
    return lines.join(QLatin1Char('\n'));
}

QString StatTopItemsWidget::incomeTips(const StatSet& t)
{
    QStringList lines{line(S::total_income(), getValue(t.totalIncome())),
                      line(S::total_pure_income(), getValue(t.pureIncome))};
    const auto addAbove = [&lines](double value, const QString& label) {
        if (value > 0)
            lines << line(label, getValue(value));
    };
    addAbove(t.baoxiaoIncome, S::baoxiao_income());
    addAbove(t.refundIncome, S::refund_income_title());
    addAbove(t.zhaiwuLixiIncome, S::zhaiwu_lixi_income());
    return lines.join(QLatin1Char('\n'));
}

// The last line spells out the sum. For an income of 500, spending of 320 and a jieYu() of 180 it
// reads 500 - 320 = 180, each figure formatted as money. The result is taken from the set, not
// subtracted here.
QString StatTopItemsWidget::balanceTips(const StatSet& t)
{
    const QString formula = getValue(t.totalIncome()) + QStringLiteral(" - ") + getValue(t.totalSpend()) +
                            QStringLiteral(" = ") + getValue(t.jieYu());
    return QStringList{line(S::total_income(), getValue(t.totalIncome())),
                       line(S::total_spend(), getValue(t.totalSpend())), line(S::balance(), formula)}
        .join(QLatin1Char('\n'));
}

// Gives no text when there is no average or no known grouping, and tapCell then opens nothing. The
// first grouping that holds, tried as day, month, year, names the count.
std::optional<QString> StatTopItemsWidget::averageTips(const TimeRangeStatistics& statistics)
{
    const auto average = statistics.getAverageSpend();
    if (!average)
        return std::nullopt;
    QString countLabel;
    if (statistics.hasTimeGroupOfDay())
        countLabel = S::day_count();
    else if (statistics.hasTimeGroupOfMonth())
        countLabel = S::month_count();
    else if (statistics.hasTimeGroupOfYear())
        countLabel = S::year_count();
    else
        return std::nullopt;
    // The period count can be fractional, so it is rounded for display: 30.6 reads as 31. The
    // average itself is not recomputed from the rounded count.
    const QString count = QString::number(static_cast<qint64>(std::llround(average->periodCount)));
    return QStringList{line(countLabel, count), line(S::total_spend(), getValue(statistics.getTotalSpend())),
                       line(average->getTitleStr(), getValue(average->stat.totalSpend()))}
        .join(QLatin1Char('\n'));
}

// The collapsed state is left alone, so a list the user has opened stays open across a reload.
void StatTopItemsWidget::refresh(const TimeRangeStatistics& statistics)
{
    m_statistics = statistics;
    rebuild();
}

void StatTopItemsWidget::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    rebuild();
}

// Runs after a change of figures or of the collapsed state. It replaces the cell widgets instead
// of updating them, because the set of cells can differ from one period to the next.
void StatTopItemsWidget::rebuild()
{
    ShareCardParams params;
    const DateFilter& period = m_selection.dateFilter();
    // A period without a positive year is passed on as -1.
    params.year = period.year > 0 ? period.year : -1;
    params.statistics = m_statistics;
    params.bookIds = m_selection.bookFilter().ids();
    m_shareEntry->setParams(std::move(params));

    m_cells = buildCells(m_statistics);
    // The cells are deleted on the spot, so the list must be emptied before layoutGrid walks it
    // again.
    qDeleteAll(m_cellWidgets);
    m_cellWidgets.clear();
    // With 9 cells, a collapsed grid makes 4 widgets and an open one 9; with 3 cells both make 3.
    const int shown = m_collapsed ? qMin(kCollapsedCells, int(m_cells.size())) : int(m_cells.size());
    for (int i = 0; i < shown; ++i) {
        const Cell& cell = m_cells.at(i);
        std::function<void()> onTap;
        if (cell.tap != Tap::None)
            onTap = [this, tap = cell.tap] { tapCell(tap); };
        auto* w = new StatTopItemsCellWidget(cell.label, cell.value, onTap, m_grid);
        w->setObjectName(QStringLiteral("stat_cell_%1").arg(i));
        // Qt leaves a child hidden when it is added to a parent that is already visible, so cells
        // made on a later rebuild need this call.
        w->show();
        m_cellWidgets.append(w);
    }
    // Counts the full list, not the cells on show; otherwise the toggle would vanish on collapsing
    // and the list could not be opened again.
    const bool hasToggle = m_cells.size() > kCollapsedCells;
    m_toggle->setVisible(hasToggle);
    if (QLayout* row = m_toggle->layout()) {
        // Taking an item from a layout deletes neither the item nor its widget, so both are
        // deleted here. The stretches have no widget, and deleting null does nothing. The toggle
        // itself stays, since its own tap may be what is running.
        while (QLayoutItem* item = row->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // The cast relies on the constructor having given the toggle a QHBoxLayout; change both
        // together.
        auto* box = static_cast<QHBoxLayout*>(row);
        box->addStretch(1);
        box->addWidget(new StatChevron(m_collapsed, ThemeHelper::currentTheme().hintColor, 22, m_toggle));
        box->addStretch(1);
    }
    layoutGrid();
}

// Can be called at any time and as often as needed: it works only from current sizes and the
// existing cell widgets, and creates nothing.
void StatTopItemsWidget::layoutGrid()
{
    const QSizeF window = this->window() ? QSizeF(this->window()->size()) : QSizeF(size());
    // The tablet rule counts every cell, shown or not.
    m_shape = shapeFor(window, int(m_cells.size()));
    // While the grid has no width, this widget's own is used less the 12 px margins on both sides:
    // 360 gives 336.
    const int width = m_grid->width() > 0 ? m_grid->width() : qMax(0, this->width() - 24);
    const double cellW = double(width) / m_shape.columns;
    // Rounded up to whole pixels, so rows sit at exact multiples. A width of 336 in 2 columns
    // gives cells of 168, and a ratio of 3 makes them 56 high.
    const double cellH = std::ceil(cellW / m_shape.aspect);
    // Division rounded up: 9 cells in 4 columns give (9 + 3) / 4 = 3 rows, and no cells give 0.
    const int rows = (int(m_cellWidgets.size()) + m_shape.columns - 1) / m_shape.columns;
    for (int i = 0; i < m_cellWidgets.size(); ++i) {
        const int r = i / m_shape.columns;
        const int c = i % m_shape.columns;
        // Both edges are rounded, rather than the width, so neighbours meet without a gap or
        // overlap. A width of 350 in 4 columns has edges at 0, 88, 175, 263 and 350, so the cells
        // are 88, 87, 88 and 87 wide.
        const int x = int(std::round(c * cellW));
        const int nextX = int(std::round((c + 1) * cellW));
        m_cellWidgets.at(i)->setGeometry(x, int(r * cellH), nextX - x, int(cellH));
    }
    // The cells are in no layout, so the outer column learns the grid's height only from this. The
    // layout request it causes leads back here through event(), but the same height set again
    // changes nothing and the cycle ends.
    m_grid->setFixedHeight(int(rows * cellH));
}

void StatTopItemsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutGrid();
}

bool StatTopItemsWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The first layout runs in the constructor, when the window and the grid may not have their
    // final sizes. These events place the cells again once the sizes are known, even if this
    // widget itself was not resized.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        layoutGrid();
    return handled;
}

void StatTopItemsWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The top 12 px stay unpainted as the gap above the card: a widget 300 high gets a card 288
    // high.
    buildCardBg().paint(painter, QRectF(rect()).adjusted(0, 12, 0, 0));
}

void StatTopItemsWidget::showTips(const QString& text)
{
    DialogReactOptions options;
    options.withCancel = false;
    options.confirmText = S::common_close();
    openDialogReact(this, S::common_tips(), text, options);
}

void StatTopItemsWidget::tapCell(Tap tap)
{
    const StatSet& t = m_statistics.stat;
    // Sheets take the selection as it is at the tap.
    const DateFilter date = m_selection.dateFilter();
    const BookFilter& books = m_selection.bookFilter();
    // An empty member choice is passed as null, meaning no limit by member. Otherwise the pointer
    // leads into the shared selection, not to a copy.
    const BookMemberFilter* members =
        m_selection.memberFilter().members().isEmpty() ? nullptr : &m_selection.memberFilter();
    const auto typeSheet = [&](const QString& title, int type) {
        // Title, date and type are captured by value because they are locals of this call, and the
        // builder may outlive it. Ledgers and members refer to the page's selection, which must
        // outlive the builder.
        openSheet(this, [=, &books](QWidget*) -> QWidget* {
            return BasePage::create<BillListByTypeSheet>(title, date, books, members, type);
        });
    };
    const auto flagSheet = [&](const QString& title, int tab) {
        // Bills with both flags belong to both totals. With 30 not budgeted, 50 not counted and 20
        // with both, the sheet gets 50 and 70.
        const double notBudget = t.totalFlagNotBudget + t.totalFlagBoth;
        const double notCount = t.totalFlagNotCount + t.totalFlagBoth;
        openSheet(this, [=, &books](QWidget*) -> QWidget* {
            BillFlagSheetNamed named;
            named.initTab = tab;
            return BasePage::create<BillListByBillFlag>(title, date, books, members, notBudget, notCount, named);
        });
    };
    // The two refund difference cells open the same sheet with the same filters; only the title
    // tells them apart.
    const auto refundDiff = [&](const QString& title) {
        openSheet(this, [=, &books](QWidget*) -> QWidget* {
            return BasePage::create<BillListByRefundDiff>(title, date, books, members);
        });
    };
    const auto feeSheet = [&](bool isFee) {
        openSheet(this, [=, &books](QWidget*) -> QWidget* {
            return BasePage::create<BillListByTransfeeSheet>(date, books, members, isFee);
        });
    };
    // Nothing follows the switch and it has no default, so a new kind of tap needs a case here or
    // its cell will look tappable and do nothing.
    switch (tap) {
    case Tap::None:
        return;
    case Tap::ExpenseTips:
        return showTips(expenseTips(t));
    case Tap::IncomeTips:
        return showTips(incomeTips(t));
    case Tap::BalanceTips:
        return showTips(balanceTips(t));
    case Tap::AverageTips:
        if (const std::optional<QString> text = averageTips(m_statistics))
            showTips(*text);
        return;
    case Tap::Transfer:
        return typeSheet(S::tranfser(), 2);
    case Tap::Repayment:
        // Repayments are not transfers: the sheet is titled as its cell.
        return typeSheet(S::credit_huankuan(), 3);
    case Tap::BaoxiaoPage:
    // The total and the spend cell lead to the same page with the same type; only the income cell
    // passes another one.
    case Tap::BaoxiaoSpendPage:
        NamedPages::open(this, PageNames::kBxManage, {{QStringLiteral("type"), 0}});
        return;
    case Tap::BaoxiaoIncomePage:
        NamedPages::open(this, PageNames::kBxManage, {{QStringLiteral("type"), 1}});
        return;
    case Tap::Fee:
        return feeSheet(true);
    case Tap::Coupon:
        return feeSheet(false);
    case Tap::Refund:
        return typeSheet(S::refund_title_records(), 20);
    case Tap::RefundIncome:
        return refundDiff(S::refund_income_title());
    case Tap::RefundSpend:
        return refundDiff(S::refund_spend_title());
    case Tap::FlagNotCount:
        return flagSheet(S::bill_flag_not_count_short(), 0);
    case Tap::FlagNotBudget:
        return flagSheet(S::bill_flag_not_budget_short(), 1);
    }
}

} // namespace zv
