/*
 * Keeps an ordered selection of books and signals changed once the list has its new content, so a
 * listener reading it back sees the result. Lookups go through indexOf, which compares book ids
 * alone.
 */
#include "model/filter/book_filter.h"

#include <QStringList>

namespace zv {

BookFilter::BookFilter(const std::optional<Book>& book, QObject* parent) : QObject(parent)
{
    // No listener can be connected during construction, so the signal sent by this call goes
    // unheard.
    addBook(book);
}

qsizetype BookFilter::indexOf(qint64 bookId) const
{
    for (qsizetype i = 0; i < m_books.size(); ++i) {
        if (m_books[i].bookid == bookId)
            return i;
    }
    return -1;
}

bool BookFilter::addBook(const std::optional<Book>& book)
{
    if (!book || contains(book->bookid))
        return false;
    m_books.append(*book);
    Q_EMIT changed();
    return true;
}

bool BookFilter::contains(qint64 bookId) const
{
    return indexOf(bookId) >= 0;
}

qint64 BookFilter::firstId() const
{
    return m_books.isEmpty() ? kNoBook : m_books.first().bookid;
}

bool BookFilter::singleSelect(const Book& book)
{
    if (contains(book.bookid))
        return false;
    m_books = {book};
    Q_EMIT changed();
    return true;
}

void BookFilter::toggle(const Book& book)
{
    const qsizetype i = indexOf(book.bookid);
    if (i >= 0)
        m_books.removeAt(i);
    else
        m_books.append(book);
    Q_EMIT changed();
}

void BookFilter::addAll(const QList<Book>& books)
{
    m_books = books;
    Q_EMIT changed();
}

void BookFilter::copy(const BookFilter& other, bool notify)
{
    // With notify false the list changes silently, and views stay on the old selection until a
    // later signal.
    m_books = other.m_books;
    if (notify)
        Q_EMIT changed();
}

QSet<qint64> BookFilter::ids() const
{
    QSet<qint64> out;
    for (const Book& b : m_books)
        out.insert(b.bookid);
    return out;
}

std::optional<BookConfig> BookFilter::getBookConfig() const
{
    if (m_books.isEmpty() || !m_books.first().config)
        return std::nullopt;
    const BookConfig& first = *m_books.first().config;
    for (qsizetype i = 1; i < m_books.size(); ++i) {
        const auto& config = m_books[i].config;
        // A book without a configuration counts as having no range, so it agrees with a first book
        // whose range is unset but not with one whose range is set.
        const std::optional<QString> range = config ? config->range : std::nullopt;
        if (range != first.range)
            return std::nullopt;
    }
    // Only the range was compared, so anything else in the result speaks for the first book alone.
    return first;
}

QString BookFilter::getKey() const
{
    return QStringLiteral("books");
}

QString BookFilter::getValue() const
{
    QStringList parts;
    for (const Book& b : m_books)
        parts << QString::number(b.bookid);
    return parts.join(QLatin1Char(','));
}

} // namespace zv
