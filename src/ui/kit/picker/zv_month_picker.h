#pragma once

#include "ui/kit/picker/month_picker_state.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;

namespace zv {

class TapSurface;
class ZVDatePickerItemWidget;

/// The month chooser: a year column beside a grid of months (and, when
/// asked, a whole-year cell and the current book's month-range entry).
/// Tapping a year only selects it; tapping a month or the whole year closes
/// the sheet around the chooser, then hands the filter to `onChanged`, so
/// the callback may open another sheet. The range entry closes the sheet
/// and opens the editor of the current book.
class ZVMonthPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVMonthPicker)

public:
    using OnChanged = std::function<void(const DateFilter&)>;
    /// Opens the editor of the current book over `host`; filled at start-up
    /// by the book screens, which the kit does not know.
    using OpenBookEditor = std::function<void(QWidget* host)>;
    static void setOpenBookEditor(OpenBookEditor open);

    ZVMonthPicker(const MonthPickerParams& params, OnChanged onChanged, QWidget* parent = nullptr);

    const MonthPickerState& state() const { return m_state; }
    QScrollArea* yearColumn() const { return m_yearScroll; }
    /// The year cells, newest first.
    QList<ZVDatePickerItemWidget*> yearCells() const { return m_yearCells; }
    /// The twelve month cells, then the whole-year cell when there is one.
    QList<ZVDatePickerItemWidget*> monthCells() const { return m_monthCells; }
    /// Null without the range entry.
    TapSurface* rangeEntry() const { return m_rangeEntry; }
    QString rangeText() const;

    QSize sizeHint() const override;

private:
    QWidget* buildYearColumn();
    QWidget* buildMonthArea();
    void onYearTapped(int year);
    void onMonthTapped(int month);
    void onFullYearTapped();
    void onRangeTapped();
    void refresh();
    /// Closes the sheet around the chooser, then reports.
    void report(const DateFilter& filter);

    MonthPickerState m_state;
    OnChanged m_onChanged;
    QScrollArea* m_yearScroll = nullptr;
    QList<ZVDatePickerItemWidget*> m_yearCells;
    QList<ZVDatePickerItemWidget*> m_monthCells;
    TapSurface* m_rangeEntry = nullptr;
    QLabel* m_rangeLabel = nullptr;
};

/// The month chooser for `year` and `month` (0 or less: the whole year),
/// to be shown with `showSheet`.
ZVMonthPicker* buildChooseMonthSheet(int year, int month, ZVMonthPicker::OnChanged onChanged,
                                     std::optional<QString> fullYearText = std::nullopt,
                                     std::optional<int> lastYear = std::nullopt,
                                     bool showRangeConfig = false);

} // namespace zv
