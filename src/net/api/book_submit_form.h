#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zv {

/// The book map that `book/submit` sends in "v": a new book carries no
/// "bookid"; "cover" and "range" are always present, null when unset;
/// "type" only when a book type is chosen.
struct BookSubmitForm
{
    QString name;                 // sent trimmed
    std::optional<QString> cover; // the chosen cover
    std::optional<int> type;      // the chosen book type's `type`
    std::optional<qint64> bookId; // only for an existing book
    int monthStartDay = 1;        // the day on which the book's month starts

    QJsonObject toJson() const;
};

} // namespace zv
