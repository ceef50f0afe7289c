#pragma once

#include "model/category_icon.h"

#include <QCoroTask>
#include <QList>

namespace zv {

/// The icon catalogue of the category editor: the local table
/// "category_icon" and the server's list that replaces it.
class CategoryIconPresenter final
{
public:
    /// Every entry of the table in its order; empty when none or unreadable.
    QList<CategoryIcon> getAll() const;
    /// Asks the server for the catalogue; on success the list replaces the
    /// table and comes back, otherwise none (the table stays as it was).
    QCoro::Task<std::optional<QList<CategoryIcon>>> refresh() const;
};

} // namespace zv
