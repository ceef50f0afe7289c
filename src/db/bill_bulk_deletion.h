#pragma once

#include "db/db_result.h"
#include "db/step_transaction.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace zv {

/// A large delete of bills (a book cleared over years, every synchronised
/// bill of a user) in steps that share one transaction, so that a caller can
/// serve its event loop between them. Nothing is visible to another
/// connection before `commit()`; an error, or an object destroyed before its
/// commit (the window closed meanwhile), rolls every step back.
///
/// Each step takes the oldest `kBillsPerStep` bills that are left (and the
/// others of the last one's second); the last step, when fewer are left,
/// takes everything the selection still names, bills without a time too.
class BillBulkDeletion final
{
public:
    static constexpr int kBillsPerStep = 4000;

    /// Which bills go: `where` is a condition on user_bill written by the
    /// code (never outside text), with `?` for each of `args`. Conditions
    /// that lead with an indexed column followed by time keep every step on
    /// that index.
    struct Selection
    {
        QString where;
        QVariantList args;
    };

    explicit BillBulkDeletion(Selection selection);
    ~BillBulkDeletion();
    BillBulkDeletion(BillBulkDeletion&&) noexcept;
    BillBulkDeletion& operator=(BillBulkDeletion&&) noexcept;

    /// Begins the transaction and finds the time span, for the progress.
    DbResult<void> begin();
    /// Deletes the next slice; an error rolls everything back and ends the deletion.
    DbResult<void> step();
    bool atEnd() const { return m_began && m_finished; }
    /// How far the steps are through the selection's time span, 0 to 100.
    int percent() const;
    /// Bills deleted so far.
    int deleted() const { return m_deleted; }
    /// Commits once every step ran; the number of bills deleted.
    DbResult<void> commit();

    /// Begins, runs every step and commits: the number of bills deleted.
    DbResult<int> runToEnd();

    /// The statements of a step, for checks of their query plans: the time
    /// of the bill at an offset from the oldest (or newest), and the delete.
    QString boundSql(bool newest = false) const;
    QString deleteSql(bool bounded) const;

private:
    DbResult<void> fail(const QString& why);
    DbResult<std::optional<qint64>> timeAt(bool newest, int offset) const;

    Selection m_selection;
    StepTransaction m_tx;
    std::optional<qint64> m_first;
    std::optional<qint64> m_last;
    std::optional<qint64> m_reached;
    int m_deleted = 0;
    bool m_began = false;
    bool m_finished = false;
};

} // namespace zv
