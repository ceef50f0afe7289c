#pragma once

#include "model/category.h"
#include "model/stat/base_stat.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace zv {

/// Spending or income of one category, with its sub-categories.
class CategoryStat final : public BaseStat
{
public:
    std::shared_ptr<const Category> category; // none: the category is unknown
    std::optional<QList<CategoryStat>> subList;
    double selfValue = 0; // booked on the category itself, not on a sub-category

    CategoryStat() = default;
    explicit CategoryStat(std::shared_ptr<const Category> category) : category(std::move(category)) {}

    /// The category's name; empty without a category or name.
    QString title() const;
    bool hasSubList() const { return subList && !subList->isEmpty(); }
    void addSelfValue(double value) { selfValue += value; }

    /// "cateName=<name> cateId=<id> value=<totalSpend>", for debug output.
    QString toString() const;
};

} // namespace zv
