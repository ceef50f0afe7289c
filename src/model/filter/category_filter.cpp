/*
 * Holds one category at a time: newSingle builds the filter through add, and getSingle reads it
 * back.
 */
#include "model/filter/category_filter.h"

namespace zv {

CategoryFilter CategoryFilter::newSingle(const Category& category)
{
    CategoryFilter f;
    f.add(category);
    return f;
}

void CategoryFilter::add(const Category& category)
{
    // Assigns a new one-element list instead of appending, so the former category is dropped.
    m_categories = {category};
}

std::optional<Category> CategoryFilter::getSingle() const
{
    if (m_categories.isEmpty())
        return std::nullopt;
    return m_categories.first();
}

QString CategoryFilter::getKey() const
{
    return QStringLiteral("cates");
}

QString CategoryFilter::getValue() const
{
    return QString();
}

} // namespace zv
