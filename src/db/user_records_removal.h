#pragma once

#include "db/db_result.h"

#include <QString>

namespace zv {

/// What the device holds of a user whose account is gone: the user's rows
/// of every table (bills, accounts, cards, books, categories, budgets,
/// recurring bills, installment plans, logs, balance histories) and the
/// bills and members of the books the user had, other people's bills of a
/// shared book included. The rows of nobody signed in stay.
class UserRecordsRemoval final
{
public:
    UserRecordsRemoval() = delete;

    /// Removes them in one transaction; nothing for an empty user id.
    static DbResult<void> removeAll(const QString& userId);
};

} // namespace zv
