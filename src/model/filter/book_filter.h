#pragma once

#include "model/book.h"
#include "model/book_config.h"
#include "model/filter/base_filter.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <optional>

namespace zv {

/// The books a list or statistic covers, in the order they were chosen.
/// Views that show or edit the selection listen to `changed`, which is
/// emitted synchronously after each change made by the operations that say
/// so. Key "books", value the book ids joined by ",".
class BookFilter final : public QObject, public BaseFilter<QString>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookFilter)

public:
    /// Id answered by firstId() when no book is chosen.
    static constexpr qint64 kNoBook = -404;

    /// A filter holding `book` when one is given (as by addBook).
    explicit BookFilter(const std::optional<Book>& book = std::nullopt, QObject* parent = nullptr);

    const QList<Book>& books() const { return m_books; }

    /// Appends the book and notifies; false (and nothing changes) for none
    /// or a book already chosen (same id).
    bool addBook(const std::optional<Book>& book);
    bool contains(qint64 bookId) const;
    /// The id of the first chosen book, kNoBook when none is chosen.
    qint64 firstId() const;
    /// Makes the book the only one chosen and notifies; false (and nothing
    /// changes, other chosen books stay) when it is chosen already.
    bool singleSelect(const Book& book);
    /// Removes the book with the same id, or appends it; notifies.
    void toggle(const Book& book);
    /// Chooses exactly the given books, in their order; notifies.
    void addAll(const QList<Book>& books);
    /// Takes the other filter's books; notifies unless `notify` is false.
    void copy(const BookFilter& other, bool notify = true);
    QSet<qint64> ids() const;
    /// The configuration all chosen books share: the first book's, when
    /// every other book has the same month option; none otherwise, when
    /// the first book has none, or when no book is chosen. Month bounds
    /// computed with it are valid for all chosen books at once.
    std::optional<BookConfig> getBookConfig() const;

    QString getKey() const override;
    QString getValue() const override;

Q_SIGNALS:
    void changed();

private:
    qsizetype indexOf(qint64 bookId) const;

    QList<Book> m_books;
};

} // namespace zv
