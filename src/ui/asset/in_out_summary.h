#pragma once

#include <QList>
#include <QString>

namespace zv {

class StatSet;

/// The money that moved into and out of one account within a bill group, as
/// the group header and its summary pop-up show it.
struct InOutSummary
{
    struct Entry
    {
        QString label;
        double amount = 0;
    };

    /// Plain sums of the eight inflow and the eight outflow totals.
    double inflow = 0;
    double outflow = 0;
    /// The lines of the pop-up: only amounts above 0, and a section only
    /// when its sum is above 0. The interest lines show the group's interest
    /// totals, whichever account the money moved through.
    QList<Entry> inEntries;
    QList<Entry> outEntries;

    static InOutSummary of(const StatSet& stat);
};

} // namespace zv
