/*
 * Asks the server for a book's members, hands the decoded list to the view and then writes it to
 * the local table.
 */
#include "ui/book/member/book_member_presenter_impl.h"

#include "db/book_member_dao.h"
#include "model/book_member.h"
#include "net/api/book_api.h"
#include "ui/book/member/book_member_view.h"

#include <QDebug>

namespace zv {

BookMemberPresenterImpl::BookMemberPresenterImpl(BookMemberView* view, QObject* viewObject, QObject* parent)
    : QObject(parent), m_view(view), m_viewObject(viewObject)
{
}

QCoro::Task<bool> BookMemberPresenterImpl::getMembers(QString userId, qint64 bookId)
{
    QPointer<BookMemberPresenterImpl> self(this);
    const APIResult result = co_await BookAPI().members(userId, bookId);
    if (!result.isSuccess())
        co_return false;
    const QList<BookMember> members = result.dataAs<QList<BookMember>>();
    // The presenter or its view may be destroyed while the request is awaited, so self is tested
    // before its members are read. With a null viewObject the view is never called.
    if (self && self->m_viewObject && self->m_view)
        self->m_view->onGetMembers(members);
    // Stored even when the page has gone: the next opening reads them.
    if (const DbResult<void> saved = BookMemberDao().saveAll(members, bookId); !saved)
        qWarning().noquote() << "Book members were not stored:" << saved.error();
    co_return true;
}

} // namespace zv
