#pragma once

#include "model/category.h"
#include "model/installment.h"
#include "model/stat/time_range_statistics.h"
#include "ui/share/card_data_item.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace zv {

class User;

/// The figures of one year's share card, made from a statistics result and
/// the signed-in user. Only `dataMode` changes after it is made: in mode 2
/// the two money totals are left off the card (the verdict still uses them).
class YearCardConfig final
{
public:
    static constexpr int kShowTotals = 1;
    static constexpr int kHideTotals = 2;

    /// The verdict on the year.
    struct Verdict
    {
        QString icon;
        QString name;
        QString hint;
    };

    int year = -1;
    double totalIncome = -1;
    double totalSpend = -1;
    int billCount = 0;
    std::shared_ptr<const Category> maxCategory;
    std::shared_ptr<const Category> minCategory;
    qint64 regTime = 0; // epoch seconds
    int usedDayCount = 0;
    int dataMode = kShowTotals;
    double maxSpend = 0;
    double minSpend = 0;
    int recordDayCount = 0;

    explicit YearCardConfig(int year = -1) : year(year) {}

    /// The card of a statistics result (sorted largest expense first) for
    /// the user's registration. Every spending bill with an expense above 0
    /// takes part in the largest and smallest expense; without one both are 0.
    static YearCardConfig fromTimeRangeStat(int year, const TimeRangeStatistics& statistics, User user);

    /// Raises `maxSpend` to the largest plan (principal plus fee, the first
    /// on ties) whose category belongs to one of the ledgers; plans without
    /// a category are skipped.
    void applyInstallments(const QList<Installment>& plans, const QSet<qint64>& bookIds);

    /// The items shown, in order.
    QList<CardDataItem> getItems() const;
    /// The verdict from the balance, whatever `dataMode` is.
    Verdict getType() const;
    /// An amount on the card: in millions above 1,000,000, else the money
    /// text, both without a currency sign.
    static QString beautyValue(double amount);
};

} // namespace zv
