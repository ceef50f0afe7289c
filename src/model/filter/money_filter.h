#pragma once

#include "model/filter/base_filter.h"

namespace zv {

/// An amount range. A negative bound (-1) means no bound. Key "moneyrange",
/// value "min,max" with each bound as its shortest decimal text with a
/// fraction part ("12.5,-1.0").
class MoneyFilter final : public BaseFilter<QString>
{
public:
    double min = -1;
    double max = -1;

    MoneyFilter() = default;

    /// Removes both bounds.
    void clear();

    QString getKey() const override;
    QString getValue() const override;
};

} // namespace zv
