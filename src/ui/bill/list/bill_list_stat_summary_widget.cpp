/*
 * Draws the summary card of a bill list and lays it out by hand, without a layout for the cells.
 * The constructor turns the figures into header labels and one cell widget per total; after that
 * only geometry and colours change. The height depends on the width and on the window: `gridFor`
 * picks columns and ratio, `gridHeight` turns them into pixels, and `heightForWidth` and
 * `placeCells` both build on these, so the two must stay in step. A card without bills stops early
 * in the constructor, and the size, placing and painting code then tests `m_shown` before touching
 * the child widgets.
 */
#include "ui/bill/list/bill_list_stat_summary_widget.h"

#include "core/format_money.h"
#include "core/responsive_ext.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "model/billlist/abs_range_bill_list.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/statistics/stat_top_items_cell_widget.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <cmath>
#include <QPainter>

namespace zv {

namespace {

constexpr int kTopSpace = 12;
constexpr int kPadding = 12;
constexpr int kDividerBox = 24;
constexpr int kSortIconSize = 20;
constexpr double kCorner = 8;

// A type that is missing from the map counts as 0, which `getCountTitle` then shows as a plain
// title without brackets.
int countOf(const BillListStatSummaryWidget::Figures& figures, int type)
{
    return figures.typeCounts.value(type, 0);
}

} // namespace

BillListStatSummaryWidget::Figures BillListStatSummaryWidget::figuresOf(const AbsRangeBillList& list)
{
    return Figures{list.stat, list.typeCountMap, list.billCount()};
}

// A null list becomes default figures with a count of 0, so it takes the same empty-box path as a
// list without bills. The temporary figures live until the delegated constructor returns, which is
// long enough because nothing keeps a reference to them.
BillListStatSummaryWidget::BillListStatSummaryWidget(const QString& title, const AbsRangeBillList* list,
                                                     bool showCounts, std::function<void()> onSort,
                                                     SortIconButton::Direction sortIcon, QWidget* parent)
    : BillListStatSummaryWidget(title, list ? figuresOf(*list) : Figures{}, showCounts, std::move(onSort),
                                sortIcon, parent)
{
}

BillListStatSummaryWidget::BillListStatSummaryWidget(const QString& title, const Figures& figures,
                                                     bool showCounts, std::function<void()> onSort,
                                                     SortIconButton::Direction sortIcon, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bill_list_stat_summary"));
    const Figures* list = &figures;
    m_shown = figures.count > 0;
    // Returning here leaves the header, count, sort button and grid pointers null and drops
    // `onSort`. Callers of `countLabel` and `sortButton` must therefore check `isShown` first, and
    // new code that uses these children needs the same `m_shown` test.
    if (!m_shown) {
        setFixedHeight(0);
        return;
    }
    const ThemeData& theme = ThemeHelper::currentTheme();

    m_header = new QWidget(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* titleLabel = new PlainLabel(title, m_header);
    titleLabel->setObjectName(QStringLiteral("summary_title"));
    applyTextStyle(titleLabel, TextStyle{theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold});
    // The stretch of 1 gives the title all spare width, which pushes the count and the sort button
    // to the right edge.
    row->addWidget(titleLabel, 1);
    m_count = new PlainLabel(countText(int(list->count)), m_header);
    m_count->setObjectName(QStringLiteral("summary_count"));
    applyTextStyle(m_count, theme.bodySmall);
    row->addWidget(m_count);
    m_sort = new SortIconButton(sortIcon, kSortIconSize, m_header);
    // The callback is moved into the connection, so the parameter must not be used after this. It
    // may be empty, and calling an empty `std::function` throws, hence the test.
    connect(m_sort, &QAbstractButton::clicked, this, [onSort = std::move(onSort)] {
        if (onSort)
            onSort();
    });
    row->addWidget(m_sort);

    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("summary_grid"));
    // The cells are made once, here. Figures that change later do not reach the card; it has to be
    // built again.
    for (const Cell& cell : getSummaryText(*list, showCounts)) {
        auto* w = new StatTopItemsCellWidget(cell.title, cell.value, {}, m_grid);
        w->setObjectName(QStringLiteral("cell_") + cell.key);
        // A title ends in its count, "(1)": it shrinks to the cell before
        // the count is cut.
        w->titleLabel()->setShrinkToFit(true);
        m_cellWidgets << w;
    }
    auto* watcher = new WindowSizeWatcher(this, [this] { followWindow(); });
    Q_UNUSED(watcher)
    // The title and the count were given the colours of the theme they were
    // made in.
    new ThemeChangeWatcher(this, [this, titleLabel] {
        // Only the labels need this refresh, since `paintEvent` reads the theme anew each time it
        // draws the card and the divider.
        const ThemeData& now = ThemeHelper::currentTheme();
        applyTextStyle(titleLabel, TextStyle{now.bodyLarge.color, now.bodyLarge.size, QFont::Bold});
        applyTextStyle(m_count, now.bodySmall);
    });
    followWindow();
}

QString BillListStatSummaryWidget::countText(int count)
{
    return S::common_gong2() + countedText(count, S::common_bi_one(), S::common_bi()) + QLatin1Char(' ');
}

QString BillListStatSummaryWidget::getCountTitle(const QString& title, int count, bool showCounts)
{
    if (showCounts && count >= 1)
        return countedTitle(title, QString::number(count));
    return title;
}

QList<BillListStatSummaryWidget::Cell> BillListStatSummaryWidget::getSummaryText(const AbsRangeBillList& list,
                                                                                 bool showCounts)
{
    return getSummaryText(figuresOf(list), showCounts);
}

// Builds the cells in display order, which is also their order in the grid. The keys end up in the
// widgets' object names, such as "cell_spend", so renaming one changes what a lookup by name
// finds. The optional totals are tested with `> 0`, so a negative total is left out just like a
// zero one, while the balance is shown whatever its sign.
QList<BillListStatSummaryWidget::Cell> BillListStatSummaryWidget::getSummaryText(const Figures& list,
                                                                                 bool showCounts)
{
    const StatSet& stat = list.stat;
    QList<Cell> cells;
    auto money = [](double v) { return formatMoney(v); };
    cells << Cell{QStringLiteral("spend"), getCountTitle(S::spend(), countOf(list, Bill::kSpend), showCounts),
                  money(stat.totalSpend())};
    cells << Cell{QStringLiteral("income"),
                  getCountTitle(S::income(), countOf(list, Bill::kIncome), showCounts),
                  money(stat.totalIncome())};
    cells << Cell{QStringLiteral("balance"), S::balance(), money(stat.jieYu())};
    // Transfers and credit repayments share one cell, in both amount and count: 100 in 2 transfers
    // and 50 in 1 repayment give 150 with a count of 3.
    const double transfers = stat.transfer + stat.creditHuanKuan;
    if (transfers > 0)
        cells << Cell{QStringLiteral("transfer"),
                      getCountTitle(S::tranfser_or_credit_huankuan(),
                                    countOf(list, Bill::kTransfer) + countOf(list, Bill::kCreditRepay),
                                    showCounts),
                      money(transfers)};
    if (stat.totalBaoXiao > 0)
        cells << Cell{QStringLiteral("baoxiao"),
                      getCountTitle(S::baoxiao(), countOf(list, Bill::kBaoxiao), showCounts),
                      money(stat.totalBaoXiao)};
    if (stat.baoxiaoIncome > 0)
        cells << Cell{QStringLiteral("baoxiao_income"), S::baoxiao_income(), money(stat.baoxiaoIncome)};
    if (stat.baoxiaoSpend > 0)
        cells << Cell{QStringLiteral("baoxiao_spend"), S::baoxiao_spend(), money(stat.baoxiaoSpend)};
    if (stat.refund > 0)
        cells << Cell{QStringLiteral("refund"),
                      getCountTitle(S::refund(), countOf(list, Bill::kRefund), showCounts),
                      money(stat.refund)};
    if (stat.refundIncome > 0)
        cells << Cell{QStringLiteral("refund_income"), S::refund_income_title(), money(stat.refundIncome)};
    if (stat.refundSpend > 0)
        cells << Cell{QStringLiteral("refund_spend"), S::refund_spend_title(), money(stat.refundSpend)};
    if (stat.transferFee > 0)
        cells << Cell{QStringLiteral("fee"), S::fee(), money(stat.transferFee)};
    if (stat.coupon > 0)
        cells << Cell{QStringLiteral("coupon"), S::coupon(), money(stat.coupon)};
    if (stat.totalFlagCount() > 0)
        cells << Cell{QStringLiteral("not_count"), S::bill_flag_not_count_short(),
                      money(stat.totalFlagCount())};
    if (stat.totalFlagBudget() > 0)
        cells << Cell{QStringLiteral("not_budget"), S::bill_flag_not_budget_short(),
                      money(stat.totalFlagBudget())};
    // This value is a number of images, so it is written as a plain integer with a suffix and does
    // not go through `formatMoney`.
    if (stat.imageCount > 0)
        cells << Cell{QStringLiteral("image"), S::image(),
                      QString::number(stat.imageCount) + S::bill_image_count_suffix()};
    return cells;
}

// A change of window size can change the column count, and with it the height, even when the
// card's own width stays the same. `updateGeometry` makes the parent layout ask for the height
// again; `placeCells` then arranges the cells in the current size.
void BillListStatSummaryWidget::followWindow()
{
    updateGeometry();
    placeCells();
}

Pair<int, double> BillListStatSummaryWidget::gridFor(int width) const
{
    // The class of the room the list gives the card (with the page's side
    // margins it sits between): the window's, or a readable column's on a
    // wide window, where six cells would be cut.
    constexpr int kPageSides = 2 * 12;
    const Pair<int, double> grid =
        ResponsiveExt::getGridItemColumnAndRatio(ReadableColumn::roomFor(this, width + kPageSides));
    // `gridHeight` and `placeCells` divide by both values, so the column count is kept at 1 or
    // more and a ratio that is not positive is replaced by 3.
    return {qMax(1, grid.first), grid.second > 0 ? grid.second : 3.0};
}

// The top 12 pixels stay unpainted as a gap above the card. They belong to the widget, so
// `heightForWidth` has to count them too.
QRect BillListStatSummaryWidget::cardRect() const
{
    return rect().adjusted(0, kTopSpace, 0, 0);
}

// Takes the full card width and removes the padding itself. For a width of 360 with 2 columns and
// a ratio of 3, the inner width is 336 and a cell is 168 by 56; 7 cells need (7 + 2 - 1) / 2 = 4
// rows, so the grid is 224 high.
int BillListStatSummaryWidget::gridHeight(int width) const
{
    if (m_cellWidgets.isEmpty())
        return 0;
    const int inner = width - 2 * kPadding;
    const auto [columns, ratio] = gridFor(width);
    const int rows = int((m_cellWidgets.size() + columns - 1) / columns);
    const double cellHeight = double(inner) / columns / ratio;
    // Rounded up so that fractional cell heights do not cut the last row: two rows of 36.44 come
    // to 72.89 and get 73 pixels.
    return int(std::ceil(cellHeight * rows));
}

// Adds up the same vertical parts that `placeCells` stacks: gap, padding, header, divider box,
// grid, padding. With a header of 24 and a grid of 224 this is 12 + 12 + 24 + 24 + 224 + 12 = 308.
// A part changed in one method must be changed in the other.
int BillListStatSummaryWidget::heightForWidth(int width) const
{
    if (!m_shown)
        return 0;
    return kTopSpace + kPadding + m_header->sizeHint().height() + kDividerBox + gridHeight(width) + kPadding;
}

QSize BillListStatSummaryWidget::sizeHint() const
{
    if (!m_shown)
        return {0, 0};
    // The height needs some width to be worked out from, so 360 stands in while the widget has
    // none.
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

QSize BillListStatSummaryWidget::minimumSizeHint() const
{
    if (!m_shown)
        return {0, 0};
    // The minimum width of 0 lets a layout make the card as narrow as it likes. The height is
    // worked out for 200 pixels or more, which keeps the inner width positive even before the card
    // has been given a real size.
    return {0, heightForWidth(qMax(width(), 200))};
}

void BillListStatSummaryWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

void BillListStatSummaryWidget::placeCells()
{
    if (!m_shown)
        return;
    // Columns and ratio are stored together here, so `columns()` reports the grid as last placed,
    // not as it would be for a new width.
    const Pair<int, double> grid = gridFor(width());
    m_columns = grid.first;
    m_ratio = grid.second;
    const QRect card = cardRect();
    const int inner = card.width() - 2 * kPadding;
    const int headerH = m_header->sizeHint().height();
    m_header->setGeometry(card.left() + kPadding, card.top() + kPadding, inner, headerH);
    const int gridTop = card.top() + kPadding + headerH + kDividerBox;
    m_grid->setGeometry(card.left() + kPadding, gridTop, inner, gridHeight(width()));
    const double cellW = double(inner) / m_columns;
    const double cellH = cellW / m_ratio;
    for (int i = 0; i < m_cellWidgets.size(); ++i) {
        const int r = i / m_columns;
        const int c = i % m_columns;
        // Each cell is placed from its index and the unrounded cell size, so rounding errors do
        // not add up along a row. With 2 columns and cells of 168 by 56, index 5 is row 2, column
        // 1, and starts at (168, 112).
        m_cellWidgets[i]->setGeometry(QRectF(c * cellW, r * cellH, cellW, cellH).toRect());
        m_cellWidgets[i]->show();
    }
}

void BillListStatSummaryWidget::paintEvent(QPaintEvent*)
{
    if (!m_shown)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QRect card = cardRect();
    p.setPen(Qt::NoPen);
    p.setBrush(theme.cardColor);
    p.drawRoundedRect(QRectF(card), kCorner, kCorner);
    // The line runs through the middle of the divider box, with the same offsets as `placeCells`:
    // for a header of 24 this is 12 + 12 + 24 + 12 = 60. The added 0.5 centres the thin line on a
    // pixel row.
    const int dividerY = card.top() + kPadding + m_header->sizeHint().height() + kDividerBox / 2;
    p.setPen(QPen(theme.dividerColor, 0.5));
    p.drawLine(QPointF(card.left() + kPadding, dividerY + 0.5),
               QPointF(card.right() - kPadding, dividerY + 0.5));
}

} // namespace zv
