#pragma once

#include "db/bill_list_assembler.h"
#include "db/db_result.h"
#include "model/bill.h"
#include "model/book.h"
#include "model/filter/date_filter.h"
#include "model/filter/types_filter.h"
#include "ui/export/export_account_names.h"
#include "ui/export/export_month.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zv {

class ExportReadAhead;

/// The bills of one export, a calendar month at a time in the file's order
/// (time, pack id and id, all ascending or all descending): a ledger of a
/// million bills is never held at once, and the writer can keep the window
/// painting or stop between months.
///
/// Every database error fails the step that met it; an export that met one
/// writes nothing.
///
/// With `readAhead` the months left are read by worker threads on
/// connections of their own (`ExportReadAhead`) while the caller takes them
/// in order; `nextReady` tells whether `next` would have to wait, and
/// `waitForNext` waits for it without blocking the event loop.
class ExportBillSource final
{
public:
    /// `assetIds` empty: every account; `types` none or all: every type.
    ExportBillSource(QString userId, Book book, const DateFilter& date, bool timeDesc,
                     std::optional<TypesFilter> types, QSet<qint64> assetIds);
    ~ExportBillSource();
    ExportBillSource(ExportBillSource&&) noexcept;
    ExportBillSource& operator=(ExportBillSource&&) noexcept;

    /// Whether the bill is of a chosen type and touches a chosen account.
    static bool keepBill(const Bill& bill, const std::optional<TypesFilter>& types, const QSet<qint64>& assetIds);

    /// Finds the months that hold the ledger's bills of the period and reads
    /// the names of the accounts the bills name by id.
    DbResult<void> plan();
    /// Counts the ledger's rows of the period for `rowBound`. It reads only
    /// what the source was made with, so it may run on another thread beside
    /// `plan` and the reading (the count of a large ledger takes a while).
    DbResult<void> countRows();
    /// The ledger's rows of the period, an upper bound of the bills exported
    /// (deleted rows, other types and accounts included); 0 until counted.
    qint64 rowBound() const { return m_rowBound; }
    bool atEnd() const { return !m_pending && m_done >= m_months.size(); }
    int stepCount() const { return static_cast<int>(m_months.size()); }
    int stepsDone() const { return m_done; }
    /// The kept bills of the next month (possibly none).
    DbResult<QList<Bill>> next();
    /// The next month, as its bills or, when read ahead with a text maker,
    /// as the rows' text made on the worker.
    DbResult<ExportMonth> nextMonth();
    /// Reads one more month unless a month with a kept bill is already held
    /// for `next`; once `probing` ends, `hasBills` tells whether the export
    /// has any bill. While reading ahead the month is taken from the
    /// workers (await `waitForNext` first, or it waits for it here).
    DbResult<void> probe();
    bool probing() const { return !m_pending && m_done < m_months.size(); }
    bool hasBills() const { return m_pending.has_value() || m_read > 0; }
    /// Every kept bill of the period at once, for small ledgers and checks.
    DbResult<QList<Bill>> readAll();
    /// Bills handed out by `next` so far.
    qint64 billsRead() const { return m_read; }

    /// Appends one bill's row to its month's text.
    using RowText = std::function<void(QByteArray& text, const Bill& bill)>;
    /// Makes the row maker of one month, used on one worker thread for that
    /// month alone (it may keep what the month's rows share); it may read
    /// nothing that another thread changes.
    using MonthText = std::function<RowText()>;
    /// The month's rows' text in the file's order, made by `text`.
    static QByteArray textOf(const QList<Bill>& bills, const MonthText& text);
    /// Has the months not read yet read ahead by `workers` threads (nothing
    /// when no month is left or the database is not open); with `text`,
    /// each month comes from `nextMonth` as its rows' text.
    void readAhead(int workers, MonthText text = {});
    /// Whether months are being read ahead.
    bool readingAhead() const { return m_ahead != nullptr; }
    /// Whether `next` has its month at hand.
    bool nextReady() const;
    /// Completes, from the event loop, once `next` has its month at hand.
    QCoro::Task<void> waitForNext();
    /// Ends the read-ahead: the workers finish their month and stop.
    void stopReadAhead();

private:
    /// What the export reads, apart from the months: copied to the workers.
    struct Selection
    {
        QString userId;
        Book book;
        bool timeDesc = true;
        std::optional<TypesFilter> types;
        QSet<qint64> assetIds;
        /// Read by `plan`; gives bills recorded in the app their account names.
        ExportAccountNames accountNames;
    };
    static DbResult<QList<Bill>> readMonth(const Selection& selection, const DateFilter& month,
                                           BillListAssembler::Categories* categories);
    /// The next month not taken yet, from the workers or read here.
    DbResult<ExportMonth> readNext();
    /// The month's rows' text. The rows are read in the order the table
    /// stores them and put in the file's order here (BillPeriodScan); a
    /// month with a row that needs the general reading is read as a list.
    static DbResult<QByteArray> readMonthText(const Selection& selection, const DateFilter& month,
                                              BillListAssembler::Categories* categories,
                                              const MonthText& text, qsizetype& count);

    Selection m_selection;
    DateFilter m_date;
    QList<DateFilter> m_months;
    int m_done = 0;
    /// A month with a kept bill found by `probe`, not handed out yet.
    std::optional<ExportMonth> m_pending;
    qint64 m_read = 0;
    qint64 m_rowBound = 0;
    std::unique_ptr<ExportReadAhead> m_ahead;
    /// The categories read by earlier months of this export: a category is
    /// read once, not once per month.
    std::shared_ptr<BillListAssembler::Categories> m_categories =
        std::make_shared<BillListAssembler::Categories>();
};

} // namespace zv
