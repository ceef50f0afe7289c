#pragma once

#include "model/stat/time_group_stat.h"

#include <QString>

namespace zv {

/// One year of a statistics period.
class YearStat final : public TimeGroupStat
{
public:
    QString title;
    int year = -1; // the year; -1 for the average row

    YearStat() = default;
    YearStat(QString title, int year) : title(std::move(title)), year(year) {}

    QString getTitleStr() const override;
    /// "year=<year> <set>", for debug output.
    QString toString() const;
};

} // namespace zv
