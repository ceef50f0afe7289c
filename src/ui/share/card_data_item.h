#pragma once

#include <QString>

namespace zv {

/// One figure of the yearly share card: its picture's asset path, the value
/// shown large and the title shown small under it.
struct CardDataItem
{
    QString icon;
    QString value;
    QString title;
    /// The value is an amount: shown whole on one line, shrinking if it must.
    bool amount = false;

    bool operator==(const CardDataItem&) const = default;
};

} // namespace zv
