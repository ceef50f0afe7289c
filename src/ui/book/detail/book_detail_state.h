#pragma once

#include "model/book.h"
#include "model/book_member.h"
#include "ui/book/member/book_member_view.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

namespace zv {

class BookMemberPresenterImpl;

/// The logic of a book's details: the members (from the server on every
/// refresh), the owner tests of the book's actions with their refusals as
/// toasts, hiding and showing the book again, and removing a member or
/// leaving the book.
///
/// Hiding goes to the server first, one request at a time: only its success
/// changes the book, its row, the current book and the lists.
class BookDetailState final : public QObject, public BookMemberView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookDetailState)

public:
    explicit BookDetailState(Book book, QObject* parent = nullptr);

    const Book& book() const { return m_book; }
    /// The book as the editor saved it (same id); other ids are ignored.
    void takeEdited(const Book& book);
    const QList<BookMember>& members() const { return m_members; }
    /// The signed-in user's id ("" signed out).
    static QString me();
    /// Whether the signed-in user owns the book.
    bool canEditBook() const;
    bool isHidden() const { return m_book.visible != 1; }
    bool isChangingVisible() const { return m_changingVisible; }

    /// The members from the server; the list changes only on success. The
    /// local default book asks nothing.
    QCoro::Task<void> refresh();
    void onGetMembers(const QList<BookMember>& members) override;

    /// Owner tests of the rows; a refusal shows its toast and answers false.
    bool mayEdit() const;
    bool mayMigrate() const;
    bool mayClear() const;
    bool mayDelete() const;
    bool mayInvite() const;

    /// `_toggleVisible`: true when the book changed.
    QCoro::Task<bool> toggleVisible();

    /// The question before removing the member or leaving the book; none
    /// when the signed-in user may do neither.
    std::optional<QString> quitQuestion(const QString& memberId) const;
    /// `_doQuitBook`: sends `book/quit`. The owner's removal drops the
    /// member's row; a member who left loses the book's row, the bills the
    /// others recorded there (their own stay theirs) and, through
    /// `BookManager::deleteBook`, the book ("book.delete" closes the page).
    QCoro::Task<bool> doQuitBook(QString memberId);

Q_SIGNALS:
    void changed();

private:
    Book m_book;
    QList<BookMember> m_members;
    BookMemberPresenterImpl* m_presenter = nullptr;
    bool m_changingVisible = false;
};

} // namespace zv
