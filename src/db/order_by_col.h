#pragma once

#include <QString>

namespace zv {

/// One column of a query order.
struct OrderByCol
{
    QString column;
    bool asc = false;

    QString toString() const { return column + (asc ? QStringLiteral(" ASC") : QStringLiteral(" DESC")); }
};

} // namespace zv
