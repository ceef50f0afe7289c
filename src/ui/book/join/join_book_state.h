#pragma once

#include "model/book.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>

namespace zv {

/// What joining another user's book does: looks the trimmed code up with
/// `book/infobycode` (an empty or short code is toasted and nothing is
/// sent), remembers the book and the code that found it, then joins with
/// that code through `book/addbycode`, stores the joined book, sends
/// "book_refresh_local" and starts a sync. Both need a signed-in user; a
/// refused call leaves everything as it was (the request layer has shown
/// the server's message). A call while one runs is ignored.
class JoinBookState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JoinBookState)

public:
    static constexpr int kCodeLength = 8;

    explicit JoinBookState(QObject* parent = nullptr);

    bool isLookingUp() const { return m_lookingUp; }
    bool isJoining() const { return m_joining; }
    const std::optional<Book>& foundBook() const { return m_found; }
    const QString& foundCode() const { return m_code; }

    /// `_startGetBookInfo`: true when a book was found.
    QCoro::Task<bool> lookUp(QString text);
    /// Shows a book as found by the code (what a successful lookup does).
    void showFound(const Book& book, const QString& code);
    /// `_startJoin`: true when the book was joined (the page then closes).
    QCoro::Task<bool> join();

    /// Hands the joined user's sync to the application (tests record it).
    static inline std::function<void()> startSync;

Q_SIGNALS:
    void changed();

private:
    bool m_lookingUp = false;
    bool m_joining = false;
    std::optional<Book> m_found;
    QString m_code;
};

} // namespace zv
