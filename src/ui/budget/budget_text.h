#pragma once

#include <QString>

namespace zv {

/// Texts of the budget controls that are built from pieces.
class BudgetText final
{
public:
    BudgetText() = delete;

    /// The pieces run together in Chinese ("14笔支出"); between two Latin
    /// pieces a blank keeps the words apart ("14 Transactions").
    static QString join(const QString& first, const QString& second);
};

} // namespace zv
