#pragma once

#include "model/book_type.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <functional>

namespace zv {

/// The list sheet of the kinds of book: the table "book_type" first, then,
/// when it is empty or its stamp ("book_type_refresh") is more than two
/// hours old, the server's catalogue (`book/typeList`), which is added to
/// the table (kinds missing from it are kept) and stamped. A row shows the
/// kind's icon, name and description; a tap hands the kind to `onChoose`.
class ChooseBookTypeSheet final : public AbsListSheetState<BookType>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseBookTypeSheet)

public:
    static constexpr qint64 kRefreshIntervalMs = 7'200'000;
    static constexpr const char* kRefreshKey = "book_type_refresh";

    ChooseBookTypeSheet(Key key, QString title, std::function<void(const BookType&)> onChoose,
                        QWidget* parent = nullptr);

    QWidget* rowAt(int index) const;

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const BookType& item, int index) override;

private:
    std::function<void(const BookType&)> m_onChoose;
};

} // namespace zv
