#pragma once

#include "model/book.h"
#include "ui/book/detail/book_work_state.h"

#include <QCoroTask>
#include <QDate>
#include <optional>

namespace zv {

/// The logic of clearing a book's bills of a range of days: the chosen
/// book (only one the signed-in user owns), the first and last day, the
/// checks before the typed-back code, and the clearing itself: the server
/// first (`data/clearbook`, from 00:00:00 of the first day to 23:59:59 of
/// the last), then on its success the local bills of those days, the event
/// "bill.main_refresh_local" and one "ClearBook" entry of the user log.
/// Nothing is sent while nobody is signed in.
class ClearBookState final : public BookWorkState
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClearBookState)

public:
    /// Keeps `book` only when the signed-in user owns it.
    explicit ClearBookState(const std::optional<Book>& book, QObject* parent = nullptr);

    const std::optional<Book>& book() const { return m_book; }
    const std::optional<QDate>& start() const { return m_start; }
    const std::optional<QDate>& end() const { return m_end; }

    /// A book of another owner is refused with the owner-only toast; false then.
    bool chooseBook(const Book& book);
    /// A first day after the last one (or a last day before the first) is
    /// refused with a toast; false then.
    bool setStart(const QDate& date);
    bool setEnd(const QDate& date);

    bool checkStart() const override;
    /// The epoch seconds sent for a day range: local 00:00:00 of the first
    /// day and 23:59:59 of the last.
    static std::pair<qint64, qint64> rangeOf(const QDate& start, const QDate& end);
    /// Clears on the server, then here. True when cleared; the busy state
    /// ends with a failed reply, or with the local part.
    QCoro::Task<bool> startClear();
    QCoro::Task<bool> run() override { return startClear(); }

private:
    std::optional<Book> m_book;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
};

} // namespace zv
