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

    bool operator==(const CardDataItem&) const = default;
};

} // namespace zv
