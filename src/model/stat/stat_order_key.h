#pragma once

#include "model/bill.h"

#include <compare>

namespace zv {

/// Where a bill stands in the bill order (time, then pack id, then id): a
/// list read newest first meets the larger key first. Kept totals carry the
/// keys of their newest and oldest bills, so statistics made of totals and
/// bills put their entries in the order a walk over the bills gives.
struct StatOrderKey
{
    qint64 time = 0;
    qint64 packId = 0;
    qint64 id = 0;

    static StatOrderKey of(const Bill& bill) { return {bill.time, bill.packId, bill.id}; }

    auto operator<=>(const StatOrderKey&) const = default;
};

} // namespace zv
