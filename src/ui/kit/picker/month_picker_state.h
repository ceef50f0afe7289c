#pragma once

#include "model/filter/date_filter.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// What the month chooser is opened with.
struct MonthPickerParams
{
    /// The year selected when the chooser opens.
    int year = 0;
    /// The month selected when it opens, 1 to 12; 0 or less: the whole year.
    int month = 0;
    /// The label of a thirteenth cell that chooses the whole year; none: no such cell.
    std::optional<QString> fullYearText{};
    /// The newest year offered; none: the current year + 2.
    std::optional<int> lastYear{};
    /// Show the current book's month-range entry above the months.
    bool showRangeConfig = false;
};

/// The logic of the month chooser: the years it offers, the year selected
/// now, which cell is selected and what a cell hands back.
class MonthPickerState final
{
public:
    static constexpr int kMinYear = 1990;
    static constexpr int kRowHeight = 52;
    static constexpr int kMonthRows = 6;

    explicit MonthPickerState(MonthPickerParams params);

    const MonthPickerParams& params() const { return m_params; }
    int minYear() const { return kMinYear; }
    int maxYear() const { return m_maxYear; }
    /// From maxYear down to 1990, newest first.
    QList<int> years() const;

    int selectedYear() const { return m_selectedYear; }
    /// Selecting a year reports nothing.
    void selectYear(int year) { m_selectedYear = year; }

    bool hasFullYearCell() const { return m_params.fullYearText.has_value(); }
    bool showsRangeEntry() const { return m_params.showRangeConfig; }
    /// 52 × (6 month rows, + 1 with the whole-year cell, + 1 with the range entry).
    int totalHeight() const;

    /// Only in the year the chooser opened with.
    bool isMonthSelected(int month) const;
    bool isFullYearSelected() const;

    /// The month filter of the selected year and the month.
    DateFilter monthChoice(int month) const;
    /// The year filter of the selected year.
    DateFilter fullYearChoice() const;

    /// A month cell's label: the number followed by the month word of the language.
    static QString monthLabel(int month);
    /// The range entry's text for the selected year: the current book's
    /// month span in its short form when its months start on a later day
    /// than the 1st, else "Custom Start Date".
    QString rangeText() const;

private:
    MonthPickerParams m_params;
    int m_maxYear;
    int m_selectedYear;
};

} // namespace zv
