#pragma once

#include "db/db_result.h"
#include "model/bill.h"
#include "model/category.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zv {

class BillDao;

/// Completes the bills of one list reading: each bill gets the refund bills
/// and reimbursement records its extension names and, when asked, its
/// category and that category's parent.
///
/// A sub-bill that the list holds is taken from it; the others are read with
/// one `id IN (...)` statement, and the categories with one more (plus one
/// for parents not read yet), so a month costs a handful of statements
/// whatever its length. Both are kept for the next listing while the
/// database is unchanged (KeptReadings). Each bill receives what reading its sub-bills one by
/// one in list order gives: a refund bill or reimbursement record that comes
/// earlier in the list (or the bill itself) is the copy read for the list,
/// without category; any other sub-bill is the row read by id, with its
/// category.
class BillListAssembler final
{
public:
    using Filter = std::function<bool(const Bill&)>;
    /// Categories by id as read (null for an id without a row).
    using Categories = QHash<qint64, std::shared_ptr<const Category>>;

    struct Options
    {
        bool withCategory = true;
        /// Sees each bill with its sub-bills, before its category; false drops it.
        Filter filter;
        bool loadParentCategory = false;
        bool loadSubBaoxiaoBills = true;
        /// When given, the categories read by earlier readings of the same
        /// run (a long period read a month at a time): used, and added to,
        /// instead of reading them again for every part.
        Categories* categories = nullptr;
    };

    explicit BillListAssembler(Options options)
        : m_options(std::move(options)), m_categories(m_options.categories ? *m_options.categories : m_own)
    {
    }

    /// The bills in their order, completed and filtered.
    DbResult<QList<Bill>> assemble(QList<Bill> bills);
    /// Reads the bills of `ids` through `dao` and completes them in the
    /// order of `ids` (so that sub-bills resolve as in a list reading); an
    /// id without a row is left out.
    DbResult<QList<Bill>> readInOrder(const BillDao& dao, const QList<qint64>& ids);
    /// The same for the bills of `list` from position `from` on, in place:
    /// those before it are left as they are.
    DbResult<void> assembleTail(QList<Bill>& list, qsizetype from);
    /// The same for a list of shared bills, completed in place (a list read
    /// only to be grouped for a page is read straight into shared bills).
    DbResult<void> assembleShared(QList<std::shared_ptr<Bill>>& list);
    /// Gives one bill read outside a list its category and, when asked, that
    /// category's parent, as a list reading gives them (categories not read
    /// yet are read now); its sub-bills are not read and the filter is not asked.
    DbResult<void> completeCategory(Bill& bill);

private:
    /// Completes the bills of a list of bills or of shared bills from
    /// `from` on, dropping in place those the filter refuses.
    template <typename List> DbResult<void> assembleFrom(List& list, qsizetype from);
    /// Gives every bill its sub-bills (and the categories of those read by
    /// id); which bills the filter keeps.
    DbResult<std::vector<bool>> completeSubBills(const std::vector<Bill*>& bills);
    /// Gives the kept bills their categories (and parents when asked).
    DbResult<void> completeCategories(const std::vector<Bill*>& bills);
    /// The category id a bill is given a category for, if any.
    std::optional<qint64> categoryId(const Bill& b) const;
    /// Gives the bill its category (read before), if it is given one.
    void giveCategory(Bill& b) const;
    /// The parent id a bill given its category is given a parent for, if any.
    std::optional<qint64> parentId(const Bill& b) const;
    /// Reads the categories of those ids that were not read yet; a missing
    /// one is remembered as none.
    DbResult<void> loadCategories(const QList<qint64>& ids);
    std::shared_ptr<const Category> category(qint64 id) const { return m_categories.value(id); }

    Options m_options;
    /// Whether this reading may use and fill KeptReadings.
    bool m_keeping = false;
    Categories m_own;
    Categories& m_categories;
};

} // namespace zv
