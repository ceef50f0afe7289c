#pragma once

#include "db/base_dao.h"
#include "db/bill_bulk_deletion.h"
#include "db/bill_list_assembler.h"
#include "db/pushed_rows.h"
#include "model/bill.h"
#include "model/book.h"
#include "model/book_config.h"
#include "model/category.h"
#include "model/sync_data_set.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

namespace zv {

class BookFilter;
class DateFilter;
class ImageFilter;
class KeywordFilter;
class MoneyFilter;
class SourceFilter;
class TypesFilter;

/// Which reimbursable bills a reimbursement list shows.
enum class BXFilterType
{
    not_,    // not reimbursed yet
    onlyHas, // reimbursed
    all,
};

/// Optional parts of BillDao::listByTime.
struct BillTimeListOptions
{
    /// Only bills filed directly under this category when above 0.
    qint64 categoryId = -1;
    std::function<bool(const Bill&)> filter;
    bool loadParentCategory = false;
    /// Only this member's bills of a shared book (ignored for book -1).
    std::optional<QString> memberId;
    /// Replaces the bill order when not empty.
    QList<OrderByCol> order;
    bool sortByTimeDesc = true;
    /// Categories kept across the readings of one run (see
    /// BillListAssembler::Options::categories); none: read for this listing.
    BillListAssembler::Categories* categories = nullptr;
};

/// Data-access object of the bill table "user_bill". Bills are written on the
/// device first, so the table is also the queue of the push: status 2 (new or
/// changed) and 0 (deleted) rows of the signed-in user or of no user wait for
/// it, except type 22.
///
/// Bills are read newest first (time, then pack id, then id) with their
/// refund bills and reimbursement records and, when asked, their categories.
/// Every operation answers a DbResult; a database error reaches the caller.
class BillDao final : public BaseDao<Bill>
{
public:
    /// Conditions of a bill query with the values bound to their "?" marks.
    struct Conditions
    {
        QStringList wheres;
        QVariantList args;

        void add(const QString& condition, const QVariantList& values = {})
        {
            wheres << condition;
            args << values;
        }
    };

    using TimeListOptions = BillTimeListOptions;

    BillDao() : BaseDao(QStringLiteral("user_bill")) {}

    /// time, packid, id: all ascending when asc, else all descending.
    static QList<OrderByCol> billOrderCols(bool asc = false);
    /// The order text of the default (newest first) bill order.
    static QString buildOrderCols();

    /// The bills of the rows, in row order, with their refund bills,
    /// reimbursement records (unless loadSubBaoxiaoBills is false) and, with
    /// withCategory, their categories (and parents with loadParentCategory).
    /// A filter drops the bills it answers false for. See BillListAssembler.
    DbResult<QList<Bill>> _listFromDB(const QList<QVariantMap>& rows, bool withCategory,
                                      const Filter& filter = {}, bool loadParentCategory = false,
                                      bool loadSubBaoxiaoBills = true) const;
    /// Reads the rows straight from the query's columns (BillRowReader);
    /// a row it does not accept goes through parseFromDB.
    DbResult<QList<Bill>> readRecords(RowSource& rows, const Filter& filter = {}) const override;

    /// The bill, with its category when asked and it names one.
    DbResult<std::optional<Bill>> findById(qint64 id, bool withCategory = false) const;
    /// At most limit bills waiting for the push, newest first, with their
    /// sub-bills but without categories. With `unreadable`, a row that cannot
    /// be read as a bill is left out (and left as it is in the table) and
    /// listed there, instead of failing the whole reading; it still counts
    /// toward the limit. With `pushed`, the row of each bill read is kept
    /// there for the write-back of the reply.
    /// Bills of the books in `leftBooks` (books the user left or deleted)
    /// are not read.
    DbResult<QList<Bill>> listUnSync(const QString& userId, int limit,
                                     QList<SkippedRow>* unreadable = nullptr, PushedRows* pushed = nullptr,
                                     const QList<qint64>& leftBooks = {}) const;
    /// The statement listUnSync runs (its plan is checked by the tests).
    /// Binds per arm: status, user, pack type, the left books as a JSON
    /// array; then the limit.
    static QString unSyncSql();
    /// How many bills wait for the push in each of the books (those with none are left out).
    DbResult<QMap<qint64, int>> countUnSyncByBooks(const QString& userId, const QList<qint64>& bookIds) const;

    /// Writes the bills and the categories they carry (the first object met
    /// for each category id), in one transaction.
    DbResult<void> saveAll(const QList<Bill>& bills) const;
    /// saveAll with the bills' rows already made (`Bill::toDbValues`, in
    /// the bills' order), as a thread that read them made them; rows that
    /// do not match the bills in number are made again here.
    DbResult<void> saveAll(const QList<Bill>& bills, const QList<QVariantList>& rows) const;
    /// One page of a pull: changed bills replace their rows (with their
    /// categories), deleted ids go, then the page's categories are saved,
    /// all in one transaction: nothing of a failed page stays. `changeRows`
    /// are the changed bills' rows when already made (saveAll).
    DbResult<void> savePullResult(const std::optional<QList<Bill>>& changes,
                                  const std::optional<QList<qint64>>& deletes,
                                  const std::optional<QList<Category>>& categories,
                                  const QList<QVariantList>& changeRows = {}) const;
    /// Writes back a push reply, in one transaction. `pushed` are the rows of
    /// the batch as listUnSync read them: a bill is marked synchronised only
    /// when it went out as changed and its row still holds exactly what was
    /// read, so a bill edited or deleted while the push was in flight stays
    /// queued. A conflicting bill moves to a fresh id (keeping status 2) and
    /// takes the references of its refund bills, reimbursement records and
    /// source bill with it. Nothing happens without a reply. The answer is the
    /// ids of the bills marked synchronised.
    DbResult<QList<qint64>> saveSyncResultV1(const std::optional<SyncDataSet>& set, const PushedRows& pushed) const;
    /// Deletes the user's reimbursement records of the given bills; true.
    DbResult<bool> deleteBaoxiaoEdBills(const QString& userId, const QList<Bill>& bills) const;
    /// Deletes a ledger's bills with startSec <= time < endSec (for book -1
    /// only the user's); the number deleted. Nothing is queued for the push.
    DbResult<int> clearBook(const QString& userId, qint64 bookId, qint64 startSec, qint64 endSec) const;
    /// The bills clearBook deletes, for a deletion in steps.
    static BillBulkDeletion::Selection clearBookSelection(const QString& userId, qint64 bookId,
                                                          qint64 startSec, qint64 endSec);
    /// The bills of a ledger still waiting for the push (changed or deleted),
    /// the user's and those recorded while signed out.
    DbResult<int> countUnSyncOfBook(const QString& userId, qint64 bookId) const;
    /// Deletes a ledger's synchronised rows (status 1) of every time (for
    /// book -1 only the user's); rows waiting for the push stay. The number
    /// deleted.
    DbResult<int> clearSyncedBook(const QString& userId, qint64 bookId) const;
    /// The bills clearSyncedBook deletes, for a deletion in steps.
    static BillBulkDeletion::Selection clearSyncedBookSelection(const QString& userId, qint64 bookId);
    /// Deletes the rows of a shared book that other members recorded, of any
    /// status: what a member who left the book no longer sees. The user's
    /// own rows (and those recorded while signed out) stay. The number
    /// deleted; nothing for the default book.
    DbResult<int> deleteOthersOfBook(const QString& userId, qint64 bookId) const;
    /// Deletes the user's rows of an import batch; nothing for packId <= 0.
    DbResult<void> deleteImportList(const QString& userId, qint64 packId) const;
    /// Deletes the user's synchronised rows (status 1), so a full pull can
    /// bring them back; rows waiting for upload and other users' rows stay.
    /// The number deleted.
    DbResult<int> deleteSyncedData(const QString& userId) const;
    /// The bills deleteSyncedData deletes, for a deletion in steps.
    static BillBulkDeletion::Selection syncedDataSelection(const QString& userId);

    // Queries (bill_query.cpp). Period bounds are inclusive on both ends.

    /// The conditions of an account's bills (`listByAsset`).
    static Conditions assetConditions(const QString& userId, qint64 assetId, qint64 startTimeInSec,
                                      qint64 endTimeInSec);
    /// The conditions of one book's bills in [startSec, endSec]: for book -1
    /// the user's, for any other book every member's (or memberId's).
    static Conditions timeConditions(const QString& userId, qint64 bookId, qint64 startSec, qint64 endSec,
                                     const std::optional<QString>& memberId = std::nullopt,
                                     qint64 categoryId = -1);
    /// The bills of each book of the filter in the period (under the book
    /// configuration when given), one book's list after the other, with categories.
    DbResult<QList<Bill>> listByTime(const QString& userId, const BookFilter& books, const DateFilter& date,
                                     const std::optional<BookConfig>& config = std::nullopt,
                                     const TimeListOptions& options = {}) const;
    /// listByTime of one book, appended in place to `into`: the bills
    /// already there are left as they are (and `into` as it was on a
    /// failure). A run that keeps the bills of many readings in one list
    /// spares moving each of them again.
    DbResult<void> appendByTime(QList<Bill>& into, const QString& userId, const Book& book,
                                const DateFilter& date,
                                const std::optional<BookConfig>& config = std::nullopt,
                                const TimeListOptions& options = {}) const;
    /// Every member's bills (not deleted) of a book with startSec <= time <=
    /// endSec, newest first, with their sub-bills and without categories:
    /// what kept statistics count (BillStatDao::recount).
    DbResult<QList<Bill>> listForTotals(qint64 bookId, qint64 startSec, qint64 endSec) const;
    DbResult<QList<Bill>> listByDay(const QString& userId, const DateFilter& date,
                                    const BookFilter& books) const;
    /// The book's bills of the period under the book's own month configuration.
    DbResult<QList<Bill>> listByMonth(const QString& userId, const Book& book, const DateFilter& date) const;
    /// listByMonth read straight into shared bills, for a page that keeps
    /// them so (the grouped home list): the same bills, without moving each
    /// one from the reading into its own block.
    DbResult<QList<std::shared_ptr<Bill>>> listSharedByMonth(const QString& userId, const Book& book,
                                                             const DateFilter& date) const;
    /// Those of the same listing's bills whose id is one of `ids`, read and
    /// completed alike, in the listing's order.
    DbResult<QList<std::shared_ptr<Bill>>> listSharedByMonth(const QString& userId, const Book& book,
                                                             const DateFilter& date,
                                                             const QList<qint64>& ids) const;
    DbResult<QList<Bill>> listByMember(const QString& userId, const QString& memberId, const DateFilter& date,
                                       const BookFilter& books) const;
    /// The bills of one category (and its sub-categories with withSubs) in
    /// the period, newest first.
    DbResult<QList<Bill>> listByCategory(const QString& userId, qint64 bookId, qint64 cateId,
                                         const DateFilter& date, const std::optional<BookConfig>& config,
                                         bool withSubs) const;
    /// The first second a whole-history account listing starts from: bills at
    /// time 0 or before are no part of an account's history.
    static constexpr qint64 kFirstBillSec = 1;
    /// The longest statement saveAll writes bills with: a page the service
    /// sends a pull.
    static constexpr qsizetype kBillsPerStatement = 500;
    /// The user's bills that touch the account, with startSec <= time (no
    /// lower bound for a negative startSec, -1) and time <= endSec (no upper
    /// bound unless endSec > 0). Both bounds are inclusive like every period
    /// here, so a bill at the first second of the period belongs to it.
    DbResult<QList<Bill>> listByAsset(const QString& userId, qint64 assetId,
                                      qint64 startTimeInSec = kFirstBillSec, qint64 endTimeInSec = 0) const;
    /// The time of the newest bill of every local month in which the user
    /// has bills that touch the account (time > 0, as `listByAsset`),
    /// newest month first.
    DbResult<QList<qint64>> assetMonthHeads(const QString& userId, qint64 assetId) const;
    /// Puts the account's new name into the descriptions of its bills: the
    /// account's own side of a transfer ("from->to"), the whole description
    /// of a bill of that account. True.
    DbResult<bool> changeAssetName(const QString& userId, qint64 assetId, const QString& oldName,
                                   const QString& newName) const;
    /// The user's bills of an import, reimbursement, recurring or
    /// installment batch (of one account when assetId is given).
    DbResult<QList<Bill>> listByPackId(const QString& userId, qint64 packId,
                                       std::optional<qint64> assetId = std::nullopt,
                                       bool sortByTimeDesc = true) const;
    /// Bills of the books matching the keyword (category names, amount,
    /// remark) and the filters; several books are merged by time. The local
    /// default book's categories are read under `categoryOwnerId` (the user
    /// id when none): signed out, they are kept under another owner than
    /// the bills. With a limit of 0 or more, only that many of the first
    /// bills (a first screen shown before the whole list).
    DbResult<QList<Bill>> search(const QString& userId, const QString& keyword, const DateFilter& date,
                                 const MoneyFilter* money, const TypesFilter& types, const BookFilter& books,
                                 const SourceFilter* source, const ImageFilter* images,
                                 bool withoutAccountOnly, bool withSubCategories, bool desc,
                                 const std::optional<QString>& categoryOwnerId = std::nullopt,
                                 int limit = -1) const;
    /// The synchronised reimbursable bills of a book in the mode, matching
    /// the keyword when a filter is given.
    DbResult<QList<Bill>> loadBaoxiao(const QString& userId, qint64 bookId, BXFilterType mode,
                                      const KeywordFilter* keyword = nullptr) const;
    /// The account of the newest bill of the category dated up to now, or -1.
    DbResult<qint64> findLastBillByCategory(const QString& userId, const Category& category) const;
    /// The source account of the book's newest transfer or repayment, or -1.
    DbResult<qint64> findLastBillOfTransfer(const QString& userId, qint64 bookId) const;
    /// The number of bills waiting for the push.
    DbResult<int> getUnSyncCount(const QString& userId) const;
    /// The book's rows of the period, deleted ones included: their count
    /// bounds timeConditions' and comes from the book's time index alone.
    static Conditions periodBound(const QString& userId, qint64 bookId, qint64 startSec, qint64 endSec);
    /// How many bills meet the conditions (built by this class's condition
    /// builders, never from outside text).
    DbResult<qint64> countWhere(const Conditions& where) const;
    /// The time of the oldest (or newest) bill meeting the conditions; none
    /// when no bill does.
    DbResult<std::optional<qint64>> edgeTime(const Conditions& where, bool oldest) const;
    /// The statement getUnSyncCount runs (its plan is checked by the tests).
    static QString unSyncCountSql();
    /// A keyword of this many characters or more is looked up in the word
    /// index of remarks when the index is complete; a shorter one scans.
    static constexpr int kWordIndexMinChars = 3;
    /// Whether the word index of remarks holds every bill.
    static bool remarkIndexReady();
    /// The conditions of a search in each book of the filter, in the
    /// filter's order (what `search` reads, an arm per book).
    DbResult<QList<Conditions>> searchArms(const QString& userId, const QString& keyword, const DateFilter& date,
                                           const MoneyFilter* money, const TypesFilter& types,
                                           const BookFilter& books, const SourceFilter* source,
                                           const ImageFilter* images, bool withoutAccountOnly,
                                           bool withSubCategories,
                                           const std::optional<QString>& categoryOwnerId = std::nullopt) const;
    /// The statement that reads those columns of the arms' rows, merged by
    /// SQLite in the bills' order.
    DbResult<QString> searchArmsSql(const QList<Conditions>& arms, const QString& columns, bool desc) const;
    /// The statement that reads several books' search conditions at once:
    /// an arm per book, merged by SQLite in the bills' order (its plan is
    /// checked by the tests).
    DbResult<QString> searchTogetherSql(const QList<Conditions>& books, bool desc, int limit = -1) const;

    /// Removes the user's import-batch rows that an earlier version marked
    /// with a status above 10086, on the given (opening) connection. The
    /// number of rows deleted.
    static DbResult<int> deleteWrongDeletedImportBills(QSqlDatabase& db, const QString& userId);

private:
    DbResult<QList<Bill>> queryBills(const Conditions& where, const QList<OrderByCol>& order,
                                     bool withCategory, const Filter& filter = {},
                                     bool loadParentCategory = false, bool loadSubBaoxiaoBills = true,
                                     BillListAssembler::Categories* categories = nullptr) const;
    /// The listing's bills, completed by a BillListAssembler with those
    /// options. With `skipped`, unreadable rows are left out and listed there.
    DbResult<QList<Bill>> readList(const QStringList& wheres, const QVariantList& args,
                                   const ListOptions& options, BillListAssembler::Options assembly,
                                   QList<SkippedRow>* skipped = nullptr) const;
    /// readList into shared bills; every bill is made in its own block as its
    /// row is read.
    DbResult<QList<std::shared_ptr<Bill>>> readSharedList(const QStringList& wheres, const QVariantList& args,
                                                          const ListOptions& options,
                                                          BillListAssembler::Options assembly) const;
    /// readList appending to `into` (left as it was on a failure).
    DbResult<void> appendList(QList<Bill>& into, const QStringList& wheres, const QVariantList& args,
                              const ListOptions& options, BillListAssembler::Options assembly) const;
    /// The conditions of one book's search.
    DbResult<Conditions> _searchConditions(const QString& userId, const QString& categoryOwnerId,
                                           qint64 bookId, const QString& keyword, const DateFilter& date,
                                           const MoneyFilter* money, const TypesFilter& types,
                                           const SourceFilter* source, const ImageFilter* images,
                                           bool withoutAccountOnly, bool withSubCategories) const;
    /// The bills of several books' conditions read with one statement that
    /// merges them by time; none when they have to be read book by book.
    DbResult<std::optional<QList<Bill>>> _searchTogether(const QList<Conditions>& books, bool desc,
                                                         int limit = -1) const;
    /// The keyword condition over category names, amount and remark; none
    /// when the keyword is empty.
    DbResult<std::optional<Conditions>> _buildSearchSQL(const QString& userId, qint64 bookId,
                                                        const QString& keyword, bool withSubCategories) const;
    /// The ids of the book's categories whose names hold the escaped keyword
    /// (with the sub-categories of a matching top-level one when asked).
    DbResult<QList<qint64>> _searchCategory(const QString& userId, qint64 bookId, const QString& escaped,
                                            bool withSubCategories) const;

    /// The confirmed bills whose rows still hold what `pushed` kept, read
    /// with one statement per run of keys.
    DbResult<QList<qint64>> unchangedSincePush(const QList<qint64>& confirmed,
                                               const PushedRows& pushed) const;
    /// Moves the row of a conflicting bill to a fresh id with its references;
    /// the new id, or none when the row is gone.
    DbResult<std::optional<qint64>> moveToFreshId(qint64 oldId) const;
};

} // namespace zv
