#pragma once

#include "ui/home/mainbilllist/calendar_value_item_builder.h"

#include <QFont>

namespace zv {

/// A day's spending ("-") over its income ("+"), each only when above 0, in
/// small type without a currency sign and without decimals for whole
/// amounts; in the amount colours of their bill types, or both in the
/// theme's secondary colour when the day is selected.
class CalendarValueItemBuilderDetails final : public CalendarValueItemBuilder
{
public:
    static constexpr int kPointSize = 9;

    QList<Line> lines(const BillGroupDay* group, bool selected) const override;
    static QFont font();
};

} // namespace zv
