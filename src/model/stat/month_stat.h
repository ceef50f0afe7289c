#pragma once

#include "model/stat/time_group_stat.h"

#include <QString>

namespace zv {

/// One month of a statistics period.
class MonthStat final : public TimeGroupStat
{
public:
    QString title;
    int month = -1; // 1 to 12; -1 for the average row

    MonthStat() = default;
    MonthStat(QString title, int month) : title(std::move(title)), month(month) {}

    QString getTitleStr() const override;
    /// "month=<month> <set>", for debug output.
    QString toString() const;
};

} // namespace zv
