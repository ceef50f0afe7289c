#pragma once

#include "model/category.h"
#include "model/filter/base_filter.h"

#include <QList>
#include <optional>

namespace zv {

/// One category as the subject of a page (the single statistics page).
/// Key "cates"; the filter is never sent as a value.
class CategoryFilter final : public BaseFilter<QString>
{
public:
    bool single = true;

    /// The only way to make one: a filter holding `category`.
    static CategoryFilter newSingle(const Category& category);

    /// Makes `category` the one held.
    void add(const Category& category);
    /// The category held, none when empty.
    std::optional<Category> getSingle() const;
    const QList<Category>& categories() const { return m_categories; }

    QString getKey() const override;
    /// The empty text: no query sends this filter.
    QString getValue() const override;

private:
    CategoryFilter() = default;

    QList<Category> m_categories; // at most one
};

} // namespace zv
