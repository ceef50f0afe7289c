/*
 * Builds a grid of year cells from the newest listed year down and scrolls it to the selected one
 * when first shown. m_years and m_cells are filled in the same order, so an index into the first
 * fits the second; selectedCell() relies on that. The selection stays as it was given: a tap
 * computes a date with resultFor() and passes it on without marking the tapped cell.
 * showYearPicker() puts the chooser in a sheet and closes that sheet on a pick.
 */
#include "ui/kit/picker/zv_year_picker.h"

#include "core/clock.h"
#include "i18n/s.h"
#include "ui/kit/display/scroll_behavior_adaptive.h"
#include "ui/kit/picker/zv_date_picker_item_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

namespace {

constexpr int kColumnGap = 8;
constexpr int kSidePadding = 16;

} // namespace

ZVYearPicker::ZVYearPicker(const Params& params, std::function<void(const QDate&)> onChanged, QWidget* parent)
    : QWidget(parent), m_params(params), m_onChanged(std::move(onChanged))
{
    const QDate today = m_params.currentDate ? *m_params.currentDate : Clock::instance().now().date();
    const int firstYear = m_params.firstDate.year();
    const int lastYear = m_params.lastDate.year();
    for (int y = lastYear; y >= firstYear; --y)
        m_years.append(y);

    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    layout->setHorizontalSpacing(kColumnGap);
    layout->setVerticalSpacing(0);
    // 18 cells fill six rows of three, and six rows of 52 make up the box height of 312. Ten
    // listed years therefore get eight blank cells after them; if lastDate lies in an earlier year
    // than firstDate, no year is listed and all 18 are blank.
    const int count = std::max(int(m_years.size()), kMinCells);
    for (int i = 0; i < count; ++i) {
        ZVDatePickerItemWidget* cell = nullptr;
        if (i < m_years.size()) {
            const int year = m_years[i];
            cell = new ZVDatePickerItemWidget(
                {.text = QString::number(year),
                 .isSelected = year == m_params.selectedDate.year(),
                 .isDisabled = year < firstYear || year > lastYear,
                 .isCurrent = year == today.year()},
                [this, year] {
                    if (m_onChanged)
                        m_onChanged(resultFor(year));
                },
                grid);
        } else {
            cell = new ZVDatePickerItemWidget({.isDisabled = true}, {}, grid);
        }
        m_cells.append(cell);
        layout->addWidget(cell, i / kColumns, i % kColumns);
    }
    for (int r = 0; r < layout->rowCount(); ++r)
        layout->setRowMinimumHeight(r, kRowHeight);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(grid);
    ScrollBehaviorAdaptive::apply(m_scroll, Qt::Vertical);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns the grid's background fill on.
    grid->setAutoFillBackground(false);
    m_scroll->setFixedHeight(kBoxHeight);
    m_scroll->verticalScrollBar()->setValue(0);

    m_title = new PlainLabel(S::kit_select_year(), this);
    m_title->setObjectName(QStringLiteral("yearPickerTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_title, ThemeHelper::currentTheme().titleMedium);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_title);
    column->addWidget(m_scroll);
}

ZVDatePickerItemWidget* ZVYearPicker::selectedCell() const
{
    const int index = m_years.indexOf(m_params.selectedDate.year());
    return index < 0 ? nullptr : m_cells.value(index);
}

void ZVYearPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_scrolledToSelection)
        return;
    // Set before the timer fires, so a second show neither queues another scroll nor undoes the
    // user's own scrolling.
    m_scrolledToSelection = true;
    // Once laid out, the selected year sits in the middle of the box rather
    // than rows below the newest years.
    QTimer::singleShot(0, this, [this] {
        ZVDatePickerItemWidget* cell = selectedCell();
        if (!cell)
            return;
        // The sheet may not have laid the grid out yet: do it now, so the
        // cell's place is known.
        if (QLayout* own = layout())
            own->activate();
        // The outer layout goes first, since it gives the scroll area the width in which the grid
        // is then arranged.
        if (QWidget* grid = m_scroll->widget(); grid && grid->layout())
            grid->layout()->activate();
        // Whole rows above the selected one: the box starts at a row's top,
        // never in the middle of a row of years.
        const int top = cell->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
        // 312 / 52 is 6 rows and (6 - 1) / 2 gives 2, so the selected year comes third of the six
        // visible rows. For a year in the first two rows the difference is negative, and max()
        // keeps the box at the top.
        const int rowsAbove = (kBoxHeight / kRowHeight - 1) / 2;
        m_scroll->verticalScrollBar()->setValue(std::max(0, top - rowsAbove * kRowHeight));
    });
}

// The 1st exists in every month, so a selected 29 February 2024 and a pick of 2023 give 1 February
// 2023. selectedDate has to be valid: a null date has month 0, which makes the result invalid too.
QDate ZVYearPicker::resultFor(int year) const
{
    return QDate(year, m_params.selectedDate.month(), 1);
}

QSize ZVYearPicker::sizeHint() const
{
    // The 20 is the top margin of 12 plus the spacing of 8 between title and box.
    return {360, kBoxHeight + 20 + m_title->sizeHint().height()};
}

void showYearPicker(QWidget* context, std::function<void(const QDate&)> onChanged,
                    std::optional<QDate> lastDate, const QDate& selectedDate)
{
    // The chooser reads only the year of its limits, so the day and month of last do not matter:
    // in 2025 the default lists 2035 down to 1990.
    const QDate last = lastDate ? *lastDate : QDate(Clock::instance().now().date().year() + 10, 1, 1);
    openSheet(context, [=](QWidget* sheet) {
        // The pick callback holds this QPointer, which turns null once the sheet is destroyed, so
        // closeSheet() is not called on a sheet that is gone.
        QPointer<QWidget> sheetGuard = sheet;
        return new ZVYearPicker(
            {.firstDate = QDate(1990, 1, 1), .lastDate = last, .selectedDate = selectedDate},
            [sheetGuard, onChanged](const QDate& picked) {
                if (sheetGuard)
                    closeSheet(sheetGuard);
                if (onChanged)
                    onChanged(picked);
            });
    });
}

} // namespace zv
