#pragma once

#include "net/api/book_submit_form.h"
#include "net/api_result.h"

#include <QCoroTask>
#include <QString>

namespace zv {

/// Server calls about books: the book list, saving, copying, hiding and
/// deleting a book, members, invitation codes and joining by code, the
/// book-type and cover catalogues, and the server's bulk operations on a
/// book's bills (clearing a period, moving all bills to another book).
/// Stateless: every call builds its own request and completes with the
/// `APIResult`; callers write the result locally only on code 200. `userId`
/// is the signed-in user's id, or the empty text when nobody is signed in.
class BookAPI final
{
public:
    /// `book/list`: "t" 1 shown, 0 hidden, -1 all. Data: QList<Book>.
    QCoro::Task<APIResult> list(const QString& userId, int visibility) const;
    /// `book/submit`. Data: the saved Book; a success without "v" fails (code -1).
    QCoro::Task<APIResult> submit(const QString& userId, const BookSubmitForm& book) const;
    /// `book/copy`. Data: the new Book; a success without "v" fails.
    QCoro::Task<APIResult> copy(const QString& userId, qint64 bookId) const;
    /// `book/delete`. No data.
    QCoro::Task<APIResult> deleteBook(const QString& userId, qint64 bookId) const;
    /// `book/visible`: the server toggles its copy as the caller already did
    /// locally; callers need not await it. No data.
    QCoro::Task<APIResult> changeVisible(const QString& userId, qint64 bookId) const;
    /// `book/members`. Data: QList<BookMember>.
    QCoro::Task<APIResult> members(const QString& userId, qint64 bookId) const;
    /// `book/quit`: "v" the member who leaves. No data.
    QCoro::Task<APIResult> removeMember(const QString& userId, qint64 bookId,
                                        const QString& memberUserId) const;
    /// `book/invitecode`. Data: the code text (none without "v").
    QCoro::Task<APIResult> getInviteCode(const QString& userId, qint64 bookId) const;
    /// `book/infobycode`. Data: the Book the code opens; a success without "v" fails.
    QCoro::Task<APIResult> getBookInfoByCode(const QString& userId, const QString& code) const;
    /// `book/addbycode`. Data: the joined Book; a success without "v" fails.
    QCoro::Task<APIResult> joinBookByCode(const QString& userId, const QString& code) const;
    /// `book/typeList` (capital L; no "uid"). Data: QList<BookType>.
    QCoro::Task<APIResult> typeList() const;
    /// `settings/headimages` (no "uid"). Data: QList<QString> of covers.
    QCoro::Task<APIResult> coverList() const;
    /// `data/clearbook`: bookId -1 for all books; start and end in epoch
    /// seconds (00:00:00 of the first day, 23:59:59 of the last). No data.
    QCoro::Task<APIResult> clearBook(const QString& userId, qint64 bookId, qint64 start, qint64 end) const;
    /// `data/mergebook`: moves the bills of the source book into the target;
    /// silent (its page shows its own success dialog). No data.
    QCoro::Task<APIResult> migrateBook(const QString& userId, qint64 sourceBookId, qint64 targetBookId) const;
};

} // namespace zv
