#pragma once

#include "model/book.h"
#include "ui/kit/base_page.h"

namespace zv {

/// The category management page of a book. Only its frame exists so far:
/// the title bar over an empty body; the category list comes with the
/// category screens.
class CategoryManagePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryManagePage)

public:
    static constexpr int kSpendTab = 0;
    static constexpr int kIncomeTab = 1;

    CategoryManagePage(Key key, Book book, int firstTab, QWidget* parent = nullptr);

    const Book& book() const { return m_book; }
    /// 0 spending categories, 1 income categories.
    int firstTab() const { return m_firstTab; }

protected:
    void initState() override;

private:
    Book m_book;
    int m_firstTab;
};

} // namespace zv
