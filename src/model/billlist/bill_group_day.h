#pragma once

#include "model/billlist/abs_bill_group.h"

namespace zv {

/// The bills of one local calendar day.
class BillGroupDay final : public AbsBillGroup
{
public:
    qint64 time = 0; // epoch seconds of the bill that opened the group
    bool showYear = false;

    BillGroupDay(qint64 time, bool showYear) : time(time), showYear(showYear) {}

    /// "03.07 Today", "2024.03.07 周四": the date, then today, yesterday, the
    /// day before yesterday or the weekday.
    QString getTitle() const override;

protected:
    /// "d2024_3_7"
    QString buildCollapseKey() const override;
};

} // namespace zv
