#pragma once

#include "db/base_dao.h"
#include "model/category_icon.h"

namespace zv {

/// The catalogue of category icons in "category_icon", replaced as a whole
/// with the list the server sends.
class CategoryIconDao final : public BaseDao<CategoryIcon>
{
public:
    CategoryIconDao() : BaseDao(QStringLiteral("category_icon")) {}

    /// Every entry in the table's own order.
    DbResult<QList<CategoryIcon>> getAll() const { return listAll(); }
    /// Replaces the catalogue in one transaction: a failed save keeps the old one.
    DbResult<void> saveNewList(const QList<CategoryIcon>& icons) const { return saveAll(icons, true); }
};

} // namespace zv
