#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

namespace zv {

class BookMemberView;

/// Fetches the members of a book (`book/members`): on success the view
/// hears of them while it lives, and the list replaces the book's rows of
/// the local member table whether or not the view is still there. A failed
/// call changes nothing (the request layer has shown its message).
class BookMemberPresenterImpl final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookMemberPresenterImpl)

public:
    /// `view` is held as a QObject pointer when it is one, so a view that
    /// went away is never called.
    BookMemberPresenterImpl(BookMemberView* view, QObject* viewObject, QObject* parent = nullptr);

    /// True when the server answered the list.
    QCoro::Task<bool> getMembers(QString userId, qint64 bookId);

private:
    BookMemberView* m_view;
    QPointer<QObject> m_viewObject;
};

} // namespace zv
