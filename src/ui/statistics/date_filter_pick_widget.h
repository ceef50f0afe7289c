#pragma once

#include "model/filter/date_filter.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace zv {

class BookFilter;
class MonthSwitchArrowButton;
class TapSurface;

/// A period row: a previous arrow, the period's title (with the month's
/// range under it for ledgers sharing a custom month start) that opens a
/// period chooser, and a next arrow. The arrows show only for a year or a
/// month. Every new period goes to `onChanged`; the row keeps nothing, its
/// owner rebuilds it with the new period.
///
/// No arrow step goes below the year 0 or past `latestDate` (a month whose
/// first day starts after it), and the choosers end at its year; `canChange`
/// (true for previous) is asked before an arrow step, never before a chooser.
class DateFilterPickWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateFilterPickWidget)

public:
    using OnChanged = std::function<void(const DateFilter&)>;
    using CanChange = std::function<bool(bool previous)>;

    DateFilterPickWidget(const DateFilter& dateFilter, const BookFilter* bookFilter, OnChanged onChanged,
                         bool expand, std::optional<QDateTime> latestDate = std::nullopt,
                         CanChange canChange = {}, QWidget* parent = nullptr);

    /// The period an arrow step gives; none when the step is not allowed.
    static std::optional<DateFilter> stepped(const DateFilter& date, bool previous,
                                             const std::optional<QDateTime>& latestDate);
    /// The last year of the year chooser and of the month chooser.
    static int yearChooserLastYear(const std::optional<QDateTime>& latestDate);
    static int monthChooserLastYear(const std::optional<QDateTime>& latestDate);
    /// The line under a month's title; none unless the ledgers share a custom month start.
    static std::optional<QString> rangeLine(const DateFilter& date, const BookFilter* books);

    /// An arrow step (see `stepped`), after `canChange`.
    void step(bool previous);
    /// Opens the chooser of the period.
    void choose();

    QString title() const;
    /// Empty without the range line.
    QString rangeText() const;
    MonthSwitchArrowButton* previousArrow() const { return m_previous; }
    MonthSwitchArrowButton* nextArrow() const { return m_next; }
    TapSurface* label() const { return m_label; }

private:
    DateFilter m_date;
    OnChanged m_onChanged;
    std::optional<QDateTime> m_latest;
    CanChange m_canChange;
    MonthSwitchArrowButton* m_previous = nullptr;
    MonthSwitchArrowButton* m_next = nullptr;
    TapSurface* m_label = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_range = nullptr;
};

} // namespace zv
