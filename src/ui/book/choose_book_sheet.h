#pragma once

#include "model/book.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <QList>
#include <functional>

namespace zv {

/// The list sheet of the user's books of one visibility (shown ones by
/// default). It shows the table's list, then, when that is empty or stale,
/// the server's list through its own `BookListPresenterImpl` (which stores
/// it and checks the current book while signed in; signed out the reply is
/// only shown).
///
/// Selection: the books of `presetIds`, else `selectedBookId` when it is -1
/// (the local default book) or more; nothing for none or a value below -1.
/// Single choice: radio marks; a tap on another book selects it and hands
/// it to `onChoose`, a tap on the selected one does nothing. Multiple
/// choice: check boxes; a tap toggles the book and hands it to `onChoose`.
/// Closing the sheet is left to the caller. The title's action is "Manage"
/// (the book list) unless the caller gives its own.
///
/// A signed-in user's list of shown or all books starts with the local
/// default book (`BookListPresenterImpl::withLocalDefault`) unless the
/// caller needs a book of the service.
class ChooseBookSheet final : public AbsListSheetState<Book>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseBookSheet)

public:
    struct Options
    {
        std::optional<QString> title{};
        std::optional<QString> subTitle{};
        /// The book selected at the start when `presetIds` is empty; none or
        /// a value below -1 selects nothing.
        std::optional<qint64> selectedBookId{};
        std::function<void(const Book& book)> onChoose{};
        /// Hidden books are listed too (visibility -1); `visible` wins when set.
        bool allVisibilities = false;
        /// The visibility listed: -1 all, 1 shown, 0 hidden.
        std::optional<int> visible{};
        bool multiple = false;
        /// Off where the choice goes to the service as a book of its own
        /// (copying a book), which the local default book is not.
        bool withLocalDefault = true;
        /// The books selected at the start of a multiple choice.
        QList<qint64> presetIds{};
        /// The caller's header actions in place of "Manage"; they can reach
        /// the sheet they sit on.
        std::function<QList<ActionItem>(ChooseBookSheet& sheet)> actions{};
    };

    ChooseBookSheet(Key key, Options options, QWidget* parent = nullptr);

    /// Opens a single-choice sheet over `owner` that closes itself on a
    /// choice and then hands the book to `onChosen`, unless `owner` is gone
    /// by then (`options.onChoose` is replaced). `objectName` names the
    /// sheet for tests.
    static void openSingle(QWidget* owner, Options options, std::function<void(const Book& book)> onChosen,
                           const QString& objectName = QString());

    /// The books the user can choose (all visibilities with
    /// `allVisibilities`): the local default book first, then the stored
    /// books in the book order.
    static std::optional<QList<Book>> visibleBooks(const QString& userId, bool allVisibilities = false);
    /// The row of the book at an index (tests tap it).
    QWidget* rowAt(int index) const;
    int visible() const;
    bool isSingle() const { return !m_options.multiple; }

    /// Multiple choice: clears the selection and answers an empty list when
    /// every listed book is selected; otherwise selects every listed book
    /// and answers them.
    QList<Book> selectAll();
    /// The selected books, in the list's order.
    QList<Book> selectedBooks() const;
    bool isSelected(qint64 bookId) const;

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const Book& item, int index) override;
    QList<ActionItem> buildActions() override;

private:
    void onTap(const Book& book);
    std::optional<Items> offered(const std::optional<Items>& books) const;

    Options m_options;
    QList<qint64> m_selected;
    BookListPresenterImpl m_presenter;
};

} // namespace zv
