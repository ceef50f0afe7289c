#pragma once

#include "model/book.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <functional>

namespace zv {

/// The list sheet of the signed-in user's visible books, read from the local
/// book table, with a check mark on the selected book. A tap hands the book
/// to `onChoose`; closing the sheet is left to the caller.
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
    };

    ChooseBookSheet(Key key, Options options, QWidget* parent = nullptr);

    /// The visible books of the user, in the book order.
    static std::optional<QList<Book>> visibleBooks(const QString& userId);
    /// The row of the book at an index (tests tap it).
    QWidget* rowAt(int index) const;

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const Book& item, int index) override;

private:
    Options m_options;
};

} // namespace zv
