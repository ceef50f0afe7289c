#pragma once

#include <QString>
#include <optional>

namespace zv {

/// The explanation lines of the delete check, each "- " and its pieces
/// joined by single blanks.
namespace CategoryDeleteLines {

/// How many bills the category holds: the user's (`count`) and others' (`other`).
QString countLine(int count, int other);
/// What deleting does with them: `newName` is the chosen category (none
/// before a choice), `movesBook` whether it lies in another book.
QString optionLine(int count, int other, const QString& name, const std::optional<QString>& newName,
                   bool movesBook);
/// The line said when the bills go to another book.
QString moveBookLine();

} // namespace CategoryDeleteLines

} // namespace zv
