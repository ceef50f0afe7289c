/*
 * Builds the two halves of the month chooser from a MonthPickerState and keeps their cells in line
 * with it. Taps are passed to the state, which holds the selection and makes the filters; the
 * cells show what refresh() writes into them. A year tap ends in refresh(), a month or whole-year
 * tap in report(), and the range entry in the function registered through setOpenBookEditor().
 * That function is shared by all choosers, and while none is registered the range entry just
 * closes the sheet.
 */
#include "ui/kit/picker/zv_month_picker.h"

#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/scroll_behavior_adaptive.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/picker/zv_date_picker_item_widget.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zv {

namespace {

// A function-local static is created on first use, so setOpenBookEditor() works however early in
// start-up it runs. Returning a reference lets the setter and onRangeTapped() share the one
// instance.
ZVMonthPicker::OpenBookEditor& openBookEditor()
{
    static ZVMonthPicker::OpenBookEditor open;
    return open;
}

} // namespace

void ZVMonthPicker::setOpenBookEditor(OpenBookEditor open)
{
    openBookEditor() = std::move(open);
}

namespace {

constexpr int kYearCellGap = 12;
constexpr int kColumnGap = 8;
constexpr int kSidePadding = 12;

/// A 1-pixel line in the divider colour across the other direction.
QWidget* line(Qt::Orientation along, QWidget* parent)
{
    auto* w = new QWidget(parent);
    if (along == Qt::Vertical)
        w->setFixedWidth(1);
    else
        w->setFixedHeight(1);
    // A plain child QWidget paints its palette's Window colour only with this switched on; without
    // it the line would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ThemeHelper::currentTheme().dividerColor);
    w->setPalette(p);
    return w;
}

} // namespace

ZVMonthPicker::ZVMonthPicker(const MonthPickerParams& params, OnChanged onChanged, QWidget* parent)
    : QWidget(parent), m_state(params), m_onChanged(std::move(onChanged))
{
    setFixedHeight(m_state.totalHeight());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The year column has to be built before the month area: buildMonthArea() ends with refresh(),
    // which walks the year cells as well.
    row->addWidget(buildYearColumn(), 1);
    row->addWidget(line(Qt::Vertical, this));
    row->addWidget(buildMonthArea(), 2);
}

QWidget* ZVMonthPicker::buildYearColumn()
{
    // Has no parent yet; setWidget() below hands the list over to the scroll area.
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(kColumnGap, kYearCellGap, kColumnGap, kYearCellGap);
    column->setSpacing(kYearCellGap);
    for (int year : m_state.years()) {
        auto* cell = new ZVDatePickerItemWidget(
            {.text = QString::number(year), .isSelected = year == m_state.selectedYear()},
            [this, year] { onYearTapped(year); }, list);
        // refresh() reads this property back to match the cell with the selected year.
        cell->setProperty("year", year);
        m_yearCells.append(cell);
        column->addWidget(cell);
    }
    m_yearScroll = new QScrollArea(this);
    m_yearScroll->setObjectName(QStringLiteral("yearColumn"));
    m_yearScroll->setFrameShape(QFrame::NoFrame);
    m_yearScroll->setWidgetResizable(true);
    m_yearScroll->setWidget(list);
    ScrollBehaviorAdaptive::apply(m_yearScroll, Qt::Vertical);
    m_yearScroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches on the background fill of the widget it is given.
    list->setAutoFillBackground(false);
    // Opens at the newest years.
    m_yearScroll->verticalScrollBar()->setValue(0);
    return m_yearScroll;
}

QWidget* ZVMonthPicker::buildMonthArea()
{
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_state.showsRangeEntry()) {
        m_rangeEntry = new TapSurface(area);
        m_rangeEntry->setObjectName(QStringLiteral("rangeEntry"));
        m_rangeEntry->setFill(QColor(Qt::transparent));
        m_rangeEntry->setFixedHeight(MonthPickerState::kRowHeight);
        m_rangeEntry->setCursor(Qt::PointingHandCursor);
        m_rangeEntry->setOnTap([this] { onRangeTapped(); });
        auto* entryRow = new QHBoxLayout(m_rangeEntry);
        entryRow->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
        entryRow->setSpacing(4);
        entryRow->addStretch();
        m_rangeLabel = new PlainLabel(m_rangeEntry);
        entryRow->addWidget(m_rangeLabel);
        entryRow->addWidget(buildArrowIndicator(std::nullopt, m_rangeEntry));
        entryRow->addStretch();
        column->addWidget(m_rangeEntry);
        column->addWidget(line(Qt::Horizontal, area));
    }
    auto* grid = new QGridLayout;
    grid->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    grid->setHorizontalSpacing(kColumnGap);
    grid->setVerticalSpacing(0);
    for (int month = 1; month <= 12; ++month) {
        auto* cell = new ZVDatePickerItemWidget(
            {.text = MonthPickerState::monthLabel(month)}, [this, month] { onMonthTapped(month); }, area);
        m_monthCells.append(cell);
        // Two months to a row, read across: March lands in row 1, column 0, and December in row 5,
        // column 1.
        grid->addWidget(cell, (month - 1) / 2, (month - 1) % 2);
    }
    // Appended after December, so this cell has index 12 in m_monthCells, which refresh() takes
    // for the whole year. It sits in row 6, below the six rows of months.
    if (m_state.hasFullYearCell()) {
        auto* cell = new ZVDatePickerItemWidget(
            {.text = *m_state.params().fullYearText}, [this] { onFullYearTapped(); }, area);
        cell->setObjectName(QStringLiteral("fullYearCell"));
        m_monthCells.append(cell);
        grid->addWidget(cell, 6, 0);
    }
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowMinimumHeight(r, MonthPickerState::kRowHeight);
    column->addLayout(grid);
    column->addStretch();
    // The month cells were made unselected and the range label without text; this fills in both
    // from the state.
    refresh();
    return area;
}

// The text that refresh() last put on the label; empty when the chooser has no range entry.
QString ZVMonthPicker::rangeText() const
{
    return m_rangeLabel ? m_rangeLabel->text() : QString();
}

QSize ZVMonthPicker::sizeHint() const
{
    return {420, m_state.totalHeight()};
}

// The state takes the new year first and refresh() then reads it back, so that year cells, month
// cells and range text stay in step.
void ZVMonthPicker::onYearTapped(int year)
{
    m_state.selectYear(year);
    refresh();
}

void ZVMonthPicker::onMonthTapped(int month)
{
    report(m_state.monthChoice(month));
}

void ZVMonthPicker::onFullYearTapped()
{
    report(m_state.fullYearChoice());
}

// The window is fetched while the chooser still sits in it, and the QPointer turns null should
// closing the sheet destroy that window. After closeSheet() no member is touched, so the chooser
// may be gone by then.
void ZVMonthPicker::onRangeTapped()
{
    // The editor opens over the window once the sheet is gone.
    QPointer<QWidget> host = window();
    closeSheet(this);
    if (host && openBookEditor())
        openBookEditor()(host);
}

void ZVMonthPicker::report(const DateFilter& filter)
{
    // The callback may open another sheet, or outlive this chooser.
    const OnChanged onChanged = m_onChanged;
    // From here on no member is read, only the local copy of the callback, so it can still be
    // called if closing the sheet destroys the chooser.
    closeSheet(this);
    if (onChanged)
        onChanged(filter);
}

void ZVMonthPicker::refresh()
{
    for (ZVDatePickerItemWidget* cell : std::as_const(m_yearCells))
        cell->setSelected(cell->property("year").toInt() == m_state.selectedYear());
    for (int i = 0; i < m_monthCells.size(); ++i)
        m_monthCells[i]->setSelected(i < 12 ? m_state.isMonthSelected(i + 1) : m_state.isFullYearSelected());
    if (m_rangeLabel)
        m_rangeLabel->setText(m_state.rangeText());
}

ZVMonthPicker* buildChooseMonthSheet(int year, int month, ZVMonthPicker::OnChanged onChanged,
                                     std::optional<QString> fullYearText, std::optional<int> lastYear,
                                     bool showRangeConfig)
{
    // Made without a parent, so the caller has to hand it to an owner, such as the sheet.
    return new ZVMonthPicker({.year = year,
                              .month = month,
                              .fullYearText = std::move(fullYearText),
                              .lastYear = lastYear,
                              .showRangeConfig = showRangeConfig},
                             std::move(onChanged));
}

} // namespace zv
