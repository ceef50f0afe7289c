#pragma once

#include "db/table_def.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zv {

/// The schema of the local database at version 913: the 19 tables with
/// their declared columns, the statements that create them, the column
/// additions of the upgrade steps and the indexes that keep month lists of a
/// large book from scanning the whole bill table.
///
/// The table definitions are also the allow-list of column names that the
/// data-access objects may put into SQL text.
class DbSchema final
{
public:
    static constexpr int kCurrentVersion = 913;

    /// The 19 tables in the order a new file creates them.
    static const QList<TableDef>& tables();
    /// The table of that name, or nullptr.
    static const TableDef* table(const QString& name);

    /// CREATE TABLE IF NOT EXISTS statement of a table.
    static QString createSql(const TableDef& table);
    /// CREATE TABLE IF NOT EXISTS statement of the named table (empty for an unknown name).
    static QString createSql(const QString& tableName);

    static QString createBillSql() { return createSql(QStringLiteral("user_bill")); }
    static QString createCategorySql() { return createSql(QStringLiteral("category")); }
    static QString createCategoryIconSql() { return createSql(QStringLiteral("category_icon")); }
    static QString createAssetSQL() { return createSql(QStringLiteral("user_asset")); }
    static QString createCardSql() { return createSql(QStringLiteral("user_card")); }
    static QString createBookSql() { return createSql(QStringLiteral("user_book2")); }
    static QString createBookTypeSql() { return createSql(QStringLiteral("book_type")); }
    static QString createBudgetSql() { return createSql(QStringLiteral("user_budget")); }
    static QString createInstallmentSql() { return createSql(QStringLiteral("user_installment")); }
    static QString createRepeatTaskSql() { return createSql(QStringLiteral("user_repeattask")); }
    static QString createBookMemberSql() { return createSql(QStringLiteral("book_member")); }
    static QString createCurrencySql() { return createSql(QStringLiteral("currency3")); }
    static QString createUserLogSql() { return createSql(QStringLiteral("user_log")); }
    static QString createCommonQuestionTableSql() { return createSql(QStringLiteral("common_question")); }
    static QString createAssetSnapshotSql() { return createSql(QStringLiteral("asset_snapshot")); }

    /// ALTER TABLE ... ADD COLUMN statement; a missing default is written as NULL.
    static QString buildAppendColumn(const QString& table, const QString& column, const QString& type,
                                     const std::optional<QString>& defaultValue = std::nullopt);

    /// The indexes of the bill table, run at every opening: CREATE INDEX IF
    /// NOT EXISTS of each, and DROP INDEX IF EXISTS of those it replaced.
    static QStringList indexSqls();
};

} // namespace zv
