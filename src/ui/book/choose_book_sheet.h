#pragma once

#include "model/book.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <QList>
#include <functional>

namespace zv {

/// The list sheet of the signed-in user's visible books (or all of them),
/// read from the local book table. In single choice the selected book
/// carries a check mark and a tap hands the book to `onChoose`. In multiple
/// choice the sheet keeps its own selection, starting from `presetIds`: a
/// tap toggles the book there, then hands it to `onChoose`. Closing the
/// sheet is left to the caller.
class ChooseBookSheet final : public AbsListSheetState<Book>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseBookSheet)

public:
    struct Options
    {
        std::optional<QString> title{};
        /// The book marked as chosen; none for no mark.
        std::optional<qint64> selectedBookId{};
        std::function<void(const Book& book)> onChoose{};
        /// Hidden books are listed too.
        bool allVisibilities = false;
        bool multiple = false;
        /// The books selected at the start of a multiple choice.
        QList<qint64> presetIds{};
        /// The caller's header actions; they can reach the sheet they sit on.
        std::function<QList<ActionItem>(ChooseBookSheet& sheet)> actions{};
    };

    ChooseBookSheet(Key key, Options options, QWidget* parent = nullptr);

    /// The visible books of the user (all of them with `allVisibilities`), in the book order.
    static std::optional<QList<Book>> visibleBooks(const QString& userId, bool allVisibilities = false);
    /// The row of the book at an index (tests tap it).
    QWidget* rowAt(int index) const;

    /// Multiple choice: clears the selection and answers an empty list when
    /// every listed book is selected; otherwise selects every listed book
    /// and answers them.
    QList<Book> selectAll();
    /// The selected books of a multiple choice, in the list's order.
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

    Options m_options;
    QList<qint64> m_selected;
};

} // namespace zv
