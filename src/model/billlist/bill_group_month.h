#pragma once

#include "model/billlist/abs_bill_group.h"

#include <optional>

namespace zv {

/// The bills of one local calendar month.
class BillGroupMonth final : public AbsBillGroup
{
public:
    qint64 time = 0; // epoch seconds of the bill that opened the group

    explicit BillGroupMonth(qint64 time) : time(time) {}

    /// The month of `time`, formatted once and kept.
    QString getTitle() const override;

protected:
    /// "m" with the year, month and day of `time`: the key of a group changes
    /// when a newer bill opens it.
    QString buildCollapseKey() const override;

private:
    mutable std::optional<QString> m_title;
};

} // namespace zv
