/*
 * Lays the home budgets out as a grid of text cells and paints the card, row fills and rules
 * behind them. A change signal from the home state leads to rebuild, which turns the budgets into
 * row data and first tries to write it into the cells shown; only when the rows do not match does
 * it delete the table and make another. Resizing adapts the columns to the width through
 * fitColumns. Painting reads the cells' geometry, so the lines follow whatever the layout decided.
 * The cell list mirrors the grid, header first, and must be renewed together with the table.
 */
#include "ui/home/budget/budget_category_list_table_widget.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/budget/budget_set_v2.h"
#include "model/home/home_state.h"
#include "ui/home/budget/budget_category_bills.h"
#include "ui/home/budget/budget_table_cell.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

namespace {

// The header texts and the row texts must both hold this many entries, since the loops below index
// them up to it without a check.
constexpr int kTableColumns = 5;
constexpr int kCountColumn = 1;
constexpr int kHeaderPointSize = 14;
constexpr int kRowPointSize = 12;

QStringList budgetRowTexts(const QString& first, const UserBudget& b)
{
    // The last text is limit minus use and turns negative on overspending: 500 with 620 used gives
    // -120.
    return {first, QString::number(b.count), formatMoney(b.money), formatMoney(b.used),
            formatMoney(Decimal::sub(b.money, b.used))};
}

} // namespace

QStringList BudgetCategoryListTableWidget::headerTexts()
{
    return {S::category(), S::budget_table_bill_count(), S::budget_manage_title_short(), S::spend_real(),
            S::asset_money_diff_bill_value()};
}

QList<BudgetTableRowData> BudgetCategoryListTableWidget::buildRows(const QList<UserBudget>& budgets)
{
    QList<BudgetTableRowData> rows;
    std::optional<UserBudget> total;
    for (const UserBudget& b : budgets) {
        // The total is held back so that it ends up last wherever it stood in the list. Should
        // there be two, the later one replaces the earlier.
        if (b.isTotal()) {
            total = b;
            continue;
        }
        const QString name = b.category && b.category->name ? *b.category->name : QStringLiteral("-");
        rows.append({budgetRowTexts(name, b), Decimal::sub(b.money, b.used) <= 0, false, b});
    }
    // The total row carries no budget, which is what leaves it without a tap action.
    if (total)
        rows.append({budgetRowTexts(S::budget_total(), *total), Decimal::sub(total->money, total->used) <= 0,
                     true, std::nullopt});
    return rows;
}

void BudgetCategoryListTableWidget::onTabRow(QWidget* context, const UserBudget& budget)
{
    // The month is read at the moment of the tap, not when the row was built.
    BudgetCategoryBills::open(context, budget, HomeState::instance().homeMonth());
}

BudgetCategoryListTableWidget::BudgetCategoryListTableWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BudgetCategoryListTableWidget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 12);
    HomeState& state = HomeState::instance();
    state.watchHomeBudgetData(this);
    connect(&state, &HomeState::homeBudgetDataChanged, this, &BudgetCategoryListTableWidget::rebuild);
    // The signal reports changes only, so budgets already loaded need this first call to be shown.
    rebuild();
}

BudgetCategoryListTableWidget::~BudgetCategoryListTableWidget()
{
    disconnect(&HomeState::instance(), nullptr, this, nullptr);
    HomeState::instance().unwatchHomeBudgetData(this);
}

BudgetTableCell* BudgetCategoryListTableWidget::cell(int row, int column) const
{
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_cells.at(row).size())
        return nullptr;
    return m_cells.at(row).at(column);
}

namespace {

QColor rowTextColor(const BudgetTableRowData& row, int column)
{
    // Only the difference column can take the spending colour. It does so at exactly 0 as well,
    // because the flag is set for differences of 0 or less.
    return column == kTableColumns - 1 && row.differenceUsedUp ? getBillColor(0)
                                                                : ThemeHelper::currentTheme().bodyLarge.color;
}

std::function<void()> rowTapAction(BudgetCategoryListTableWidget* table, const BudgetTableRowData& row)
{
    if (!row.budget)
        return {};
    // The action captures a copy, because the row data belongs to a list that is gone once the
    // table has been filled.
    const UserBudget budget = *row.budget;
    return [table, budget] { BudgetCategoryListTableWidget::onTabRow(table, budget); };
}

} // namespace

bool BudgetCategoryListTableWidget::updateInPlace(const QList<BudgetTableRowData>& rows)
{
    // The extra one is the header, which has no entry in `rows`; row r therefore sits at m_cells
    // index r + 1.
    if (!m_table || m_cells.size() != rows.size() + 1)
        return false;
    // All rows are compared before any cell is touched, so a false return leaves the table as it
    // was.
    for (int r = 0; r < rows.size(); ++r) {
        // A total row is bold: it stays where it was, or the table is built anew.
        if (m_cells.at(r + 1).first()->font().bold() != rows.at(r).isTotal)
            return false;
    }
    for (int r = 0; r < rows.size(); ++r) {
        const BudgetTableRowData& row = rows.at(r);
        const std::function<void()> onTap = rowTapAction(this, row);
        for (int c = 0; c < kTableColumns; ++c) {
            BudgetTableCell* cell = m_cells.at(r + 1).at(c);
            if (cell->text() != row.texts.at(c))
                cell->setText(row.texts.at(c));
            const QColor color = rowTextColor(row, c);
            if (cell->palette().color(QPalette::WindowText) != color) {
                QPalette palette = cell->palette();
                palette.setColor(QPalette::WindowText, color);
                palette.setColor(QPalette::Text, color);
                palette.setColor(QPalette::ButtonText, color);
                cell->setPalette(palette);
            }
            // The action is replaced even when text and colour are unchanged: the old one holds
            // the previous budget and would open its category, for instance after two rows changed
            // places.
            cell->setTapAction(onTap);
        }
    }
    // m_hasTotal needs no update here, since the bold rows were found to match the total rows.
    return true;
}

void BudgetCategoryListTableWidget::rebuild()
{
    const auto shown = HomeState::instance().homeBudgetData();
    if (shown && !shown->list().isEmpty() && updateInPlace(buildRows(shown->list())))
        return;
    // The cells are children of the table and go with it, so the pointers in m_cells have to be
    // cleared at once.
    delete m_table;
    m_table = nullptr;
    m_cells.clear();
    m_hasTotal = false;
    const auto set = HomeState::instance().homeBudgetData();
    if (!set || set->list().isEmpty()) {
        setFixedHeight(0);
        return;
    }
    m_table = new QWidget(this);
    m_table->setObjectName(QStringLiteral("BudgetTable"));
    auto* grid = new QGridLayout(m_table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    const ThemeData& theme = ThemeHelper::currentTheme();
    const auto alignment = [](int column) { return column == 0 ? Qt::AlignHCenter : Qt::AlignRight; };
    const auto styled = [&](BudgetTableCell* cell, int size, bool bold, const QColor& color) {
        applyTextStyle(cell, TextStyle{color, size, bold ? QFont::Bold : QFont::Normal});
        return cell;
    };

    // Words give way on a phone (headings and names wrap); amounts never do.
    QList<BudgetTableCell*> header;
    const QStringList titles = headerTexts();
    for (int c = 0; c < kTableColumns; ++c) {
        auto* cell = styled(new BudgetTableCell(titles[c], alignment(c), {}, m_table), kHeaderPointSize, true,
                            theme.bodyLarge.color);
        cell->setWordWrap(true);
        header.append(cell);
    }
    m_cells.append(header);

    for (const BudgetTableRowData& row : buildRows(set->list())) {
        QList<BudgetTableCell*> cells;
        const std::function<void()> onTap = rowTapAction(this, row);
        m_hasTotal = m_hasTotal || row.isTotal;
        for (int c = 0; c < kTableColumns; ++c) {
            const QColor color = rowTextColor(row, c);
            auto* cell =
                styled(new BudgetTableCell(row.texts[c], alignment(c), onTap, m_table), kRowPointSize, row.isTotal, color);
            cell->setWordWrap(c == 0);
            cells.append(cell);
        }
        m_cells.append(cells);
    }
    for (int r = 0; r < m_cells.size(); ++r) {
        for (int c = 0; c < kTableColumns; ++c)
            grid->addWidget(m_cells[r][c], r, c);
    }
    // The stretch shares are 3:2:2:2:2, so the name column gets 300 of 1100 pixels where the
    // cells' own sizes allow it.
    for (int c = 0; c < kTableColumns; ++c)
        grid->setColumnStretch(c, c == 0 ? 3 : 2);
    // The count column asks for no width of its own: a table it made wider
    // than the phone would never become narrow enough to let it go.
    for (const QList<BudgetTableCell*>& row : std::as_const(m_cells))
        row.at(kCountColumn)->setSizePolicy(QSizePolicy::Ignored, row.at(kCountColumn)->sizePolicy().verticalPolicy());
    fitColumns();
    layout()->addWidget(m_table);
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    m_table->show();
}

void BudgetCategoryListTableWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

void BudgetCategoryListTableWidget::fitColumns()
{
    // Resizing also happens without a table, as when rebuild sets the height to 0. The cell list
    // is then empty, and taking its first row below would be invalid.
    if (!m_table)
        return;
    const bool narrow = width() < kNarrowWidth;
    // On a phone the cells keep less space at their sides and the headings
    // come down to the rows' size, so that the amounts keep their columns
    // whole inside the window.
    const int side = narrow ? 4 : 8;
    for (const QList<BudgetTableCell*>& row : std::as_const(m_cells)) {
        row.at(kCountColumn)->setVisible(!narrow);
        for (BudgetTableCell* cell : row)
            cell->setContentsMargins(side, 6, side, 6);
    }
    for (BudgetTableCell* heading : std::as_const(m_cells.first())) {
        QFont font = heading->font();
        font.setPointSize(narrow ? kRowPointSize : kHeaderPointSize);
        heading->setFont(font);
    }
    // Hiding the cells does not clear the column's stretch; at 0 it claims no share of the width,
    // and the wide layout restores the 2 set by rebuild.
    if (auto* grid = qobject_cast<QGridLayout*>(m_table->layout()))
        grid->setColumnStretch(kCountColumn, narrow ? 0 : 2);
}

void BudgetCategoryListTableWidget::paintEvent(QPaintEvent*)
{
    if (!m_table)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData& theme = ThemeHelper::currentTheme();
    buildCardBgRoundBottom().paint(painter, QRectF(rect()));

    const QRectF table = QRectF(m_table->geometry());
    QPainterPath outline;
    outline.addRoundedRect(table.adjusted(0.25, 0.25, -0.25, -0.25), 12, 12);
    painter.save();
    // The clip rounds the outer corners of the header and total fills to match the outline. It is
    // lifted before the lines are drawn, so the outline keeps its full stroke.
    painter.setClipPath(outline);
    const auto rowRect = [&](int r) {
        // Cell geometry is relative to the table, while the painter works in this widget's
        // coordinates, hence the shift by the table's position. The first cell gives the row's top
        // and height, and the table its width.
        const QRect first = m_cells[r].first()->geometry().translated(m_table->pos());
        return QRectF(table.left(), first.top(), table.width(), first.height());
    };
    painter.fillRect(rowRect(0), theme.dividerColor);
    if (m_hasTotal) {
        // buildRows puts the total last, so the last row is the one to tint.
        QColor total = theme.dividerColor;
        total.setAlphaF(0.3);
        painter.fillRect(rowRect(int(m_cells.size()) - 1), total);
    }
    painter.restore();

    painter.setPen(QPen(theme.dividerColor, 1));
    for (int r = 1; r < m_cells.size(); ++r) {
        const double y = rowRect(r).top();
        painter.drawLine(QPointF(table.left(), y), QPointF(table.right(), y));
    }
    for (int c = 1; c < kTableColumns; ++c) {
        // A hidden count column gets no rule, as the layout no longer places its cells and their
        // geometry may be out of date.
        if (m_cells[0][c]->isHidden())
            continue;
        const double x = m_cells[0][c]->geometry().translated(m_table->pos()).left();
        painter.drawLine(QPointF(x, table.top()), QPointF(x, table.bottom()));
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

} // namespace zv
