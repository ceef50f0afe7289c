#pragma once

#include "model/filter/date_filter.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QScrollArea;

namespace zv {

class PeriodHolder;
class ScrollEdgeFade;

/// A sideways strip of period chips, newest first: for each of the last
/// twelve years its whole-year chip, then its months from the current month
/// (this year) or December down to January. The chip whose year and month
/// equal the held period's is selected; picking another chip makes its
/// filter the held period. The strip follows the holder's changes.
class MonthSlider final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthSlider)

public:
    static constexpr int kHeight = 48;
    static constexpr int kYears = 12;

    explicit MonthSlider(PeriodHolder* period, QWidget* parent = nullptr);

    /// The chips' filters for a strip made on `today`.
    static QList<DateFilter> buildFilters(const QDate& today);
    /// Whether a chip shows as selected for the period.
    static bool isSelected(const DateFilter& chip, const DateFilter& period);
    /// The locale's year of a whole-year chip, year and month of a month chip.
    static QString chipLabel(const DateFilter& chip);

    const QList<DateFilter>& filters() const { return m_filters; }
    QList<QAbstractButton*> chips() const { return m_chips; }
    QScrollArea* strip() const { return m_scroll; }
    /// What a tap on chip `index` does.
    void pick(int index);
    /// The colour the strip lies on, which its cut edges fade into (the
    /// page's background unless set).
    void setBackdrop(std::function<QColor()> backdrop);
    /// The cue that more chips lie past an edge.
    ScrollEdgeFade* edgeFade() const { return m_fade; }

private:
    void refresh();

    QPointer<PeriodHolder> m_period;
    QList<DateFilter> m_filters;
    QList<QAbstractButton*> m_chips;
    QScrollArea* m_scroll = nullptr;
    ScrollEdgeFade* m_fade = nullptr;
    std::function<QColor()> m_backdrop;
};

} // namespace zv
