#pragma once

#include "model/book.h"
#include "model/category.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;

namespace zv {

/// The sheet in which the user picks one category of a book and kind: the
/// top-level categories and, with depth 2, each one's sub-categories under
/// it. The local table is read first; only when nothing of it is left to
/// list is the server asked, once. With book switching the header offers
/// the book chooser, and the callback then receives the shown book with the
/// category. The sheet never closes itself: callers close it in `onChoose`.
class ChooseCategorySheetWidget final : public AbsListSheetState<Category>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseCategorySheetWidget)

public:
    using OnChoose = std::function<void(const Category& category, const std::optional<Book>& book)>;

    struct Options
    {
        qint64 bookId = -1;
        /// `Category::kTypeSpend` or `Category::kTypeIncome`.
        int kind = Category::kTypeSpend;
        /// Categories left out of the list (a left-out parent's children stay).
        QList<qint64> excludedIds{};
        /// 1: top-level categories only; 2: each followed by its sub-categories.
        int depth = 2;
        bool bookSwitching = false;
        std::optional<QString> title{};
        /// The empty hint; "No data" when none.
        std::optional<QString> emptyHint{};
        /// The picked category and the shown book (none without book switching).
        OnChoose onChoose{};
    };

    ChooseCategorySheetWidget(Key key, Options options, QWidget* parent = nullptr);

    /// The rows of a tree: its top-level categories in order, each unless
    /// excluded, and with depth 2 a top-level category's sub-categories
    /// after it, each unless excluded.
    static QList<Category> filter(const QList<Category>& tree, const QList<qint64>& excludedIds, int depth);

    /// The book whose categories are listed.
    qint64 bookId() const { return m_bookId; }
    /// The book in the header; none until known (and without book switching).
    const std::optional<Book>& shownBook() const { return m_shownBook; }
    /// The header action's text ("Books" while no book is shown).
    QString bookActionText() const;
    /// The row at an index (tests tap it).
    QWidget* rowAt(int index) const;

    /// Opens the book chooser over the sheet.
    void openBookChooser();
    /// What picking a book does: another book becomes the shown one and the
    /// list loads again for it; the shown book changes nothing.
    void chooseBook(const Book& book);

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const Category& item, int index) override;
    QList<ActionItem> buildActions() override;
    void startFirstLoad() override;

private:
    void resolveShownBook();
    void setShownBook(const std::optional<Book>& book);

    Options m_options;
    qint64 m_bookId;
    std::optional<Book> m_shownBook;
    QPointer<QLabel> m_bookLabel;
};

} // namespace zv
