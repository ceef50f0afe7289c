#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zv {

/// Tables kept beside the bill table and derived from it alone, with the
/// triggers that keep them in step with every write of a bill, whichever
/// code or connection makes it:
///
/// - the kept statistics: "bill_stat_month" (a row per book, local month,
///   member, category and type: StatTotalsRow), "bill_stat_day" (a row per
///   book, local day and member: StatDayRow) and "bill_stat_dep" (the
///   sub-bills each kept bill's figures read), and "bill_stat_account" (a row
///   per book, local month, account a bill names and member: what a month
///   list of that account adds up, AccountMonthFold);
/// - "bill_stat_dirty": the (book, UTC day) of every bill written since its
///   month was last counted, and of every bill whose sub-bill was written.
///   The triggers add these in the writing transaction; a month with such a
///   day is read from its bills until it is counted again
///   (BillDerivedUpkeep), so the kept rows of every other month always equal
///   a count of their bills;
/// - "bill_remark_fts": the remarks of three characters or more in an FTS5
///   table with the trigram tokenizer, for keyword searches;
/// - "bill_derived_meta": the format of these tables, the base currency and
///   local time zone the statistics were counted in, and how far the first
///   filling of both has come.
///
/// The schema version of the file is not changed by them: a file without
/// them gets them at its next opening, and a file of another format of them
/// has them made again.
class BillDerivedSchema final
{
public:
    /// The format of the tables and triggers; a file holding another one has
    /// them dropped and made again empty. The kept rows' figures are one
    /// value each (StatSetBlob), by their place in StatSet::fields(): a
    /// change of those fields is a new format.
    static constexpr int kFormat = 3;
    /// The version of the triggers alone: a file of the same format with
    /// other triggers gets them replaced, its tables kept.
    /// Version 3 marks a bill's day when its accounts change, which the
    /// account rows read: a file of an earlier version has them counted
    /// from scratch.
    static constexpr int kTriggers = 3;

    static const char* const kMetaTable;
    static const char* const kMonthTable;
    static const char* const kDayTable;
    static const char* const kDirtyTable;
    static const char* const kDependencyTable;
    static const char* const kAccountTable;
    static const char* const kFtsTable;

    /// Meta keys.
    static const char* const kFormatKey;
    /// The base currency and time zone the statistics were counted in.
    static const char* const kCurrencyKey;
    static const char* const kZoneKey;
    /// The last bill id whose day was marked while every day is being
    /// marked for a new count; "done" once every bill was.
    static const char* const kStatFillKey;
    /// The last bill id whose remark was put into the word index while it
    /// is being filled; "done" once every bill's was.
    static const char* const kFtsFillKey;
    static const char* const kDone;
    static const char* const kTriggersKey;
    /// Present only inside a transaction that writes many bills at once
    /// (BillDerivedBulk): the insert triggers leave those rows to it.
    static const char* const kBulkKey;

    /// Makes the tables and triggers when the file lacks them or holds
    /// another format (inside the opening's transaction). In a new file
    /// (no bills yet) both are complete at once; an existing file's are
    /// filled by BillDerivedUpkeep. Failures are logged; the statistics and
    /// the search then read the bills.
    static void ensure(QSqlDatabase& db, bool newFile);

    /// The statements that make everything, in order (tests).
    static QStringList createSqls();
    /// The statements that make the account rows' table and index.
    static QStringList accountTableSqls();
    /// The statements that make the triggers, in order.
    static QStringList triggerSqls();
    /// The names of the tables, the word index first among them.
    static QStringList tableNames();
};

} // namespace zv
