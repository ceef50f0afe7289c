#pragma once

#include <QString>

namespace zv::server {

class BillSyncServer;
class CategoryListService;

/// After a book merge, the moved bills still name categories of the source
/// book, which the target does not list: the categories they use move into
/// the target (merged by kind and name with the target's own) and the bills
/// are changed to name the target's categories, so that they reach the
/// devices by the next pull.
class MergedBookCategories final
{
public:
    MergedBookCategories() = delete;

    static void move(CategoryListService& categories, BillSyncServer& bills, const QString& userId,
                     qint64 sourceBookId, qint64 targetBookId);
};

} // namespace zv::server
