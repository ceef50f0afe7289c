#pragma once

#include "model/stat/time_group_stat.h"

#include <QString>

namespace zv {

/// One day of a statistics period.
class DayStat final : public TimeGroupStat
{
public:
    QString title;
    qint64 time = -1; // epoch seconds of the newest bill of the day; -1 for the average row

    DayStat() = default;
    DayStat(QString title, qint64 time) : title(std::move(title)), time(time) {}

    QString getTitleStr() const override;
};

} // namespace zv
