#pragma once

#include "model/book.h"
#include "ui/kit/base_page.h"
#include "ui/kit/zv_refresh_app_bar_button.h"

#include <QPointer>

class QAbstractButton;

namespace zv {

class CateManagePageView;
class CateManageSinglePage;
class ProcessButton;
class SwitchButton;
class ZVAppBar;

/// The category management page of a book: the spending and the income
/// categories on two tabs, picked by the segments in the app bar (or
/// Ctrl+Tab) or by a sideways swipe. The bar's refresh button asks the
/// server for the shown tab's list and spins while a list refreshes; the
/// help button shows the guide; the button below adds a category of the
/// shown kind. Both lists stay alive while the other tab shows.
class CategoryManagePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryManagePage)

public:
    static constexpr int kSpendTab = 0;
    static constexpr int kIncomeTab = 1;
    /// How long the pages glide after a segment was picked.
    static constexpr int kPageMoveMs = 400;

    CategoryManagePage(Key key, Book book, int firstTab, QWidget* parent = nullptr);
    ~CategoryManagePage() override;

    const Book& book() const { return m_book; }
    /// 0 spending categories, 1 income categories.
    int firstTab() const { return m_firstTab; }
    int currentTab() const { return m_currentTab; }

    ZVAppBar* appBar() const { return m_appBar; }
    SwitchButton* switchButton() const { return m_switch; }
    ZVRefreshAppBarButton* refreshButton() const { return m_refresh; }
    QAbstractButton* helpButton() const { return m_help; }
    ProcessButton* addButton() const { return m_add; }
    CateManagePageView* pageView() const { return m_view; }
    /// The list of a tab (0 spending, 1 income).
    CateManageSinglePage* list(int tab) const;
    QAbstractScrollArea* primaryScrollArea() const override;

    /// A segment or a swipe chose the tab: the pages glide there.
    void onPageChange(int index);
    /// The guide sheet.
    void showGuide();
    /// The editor of a new category of the shown kind.
    void addCategory();

protected:
    void initState() override;

private:
    Book m_book;
    int m_firstTab;
    int m_currentTab = kSpendTab;
    /// Off while the pages glide, so the glide does not report back.
    bool m_listenPageChange = true;
    ZVAppBar* m_appBar = nullptr;
    SwitchButton* m_switch = nullptr;
    QPointer<ZVRefreshAppBarButton> m_refresh;
    QAbstractButton* m_help = nullptr;
    ProcessButton* m_add = nullptr;
    CateManagePageView* m_view = nullptr;
    CateManageSinglePage* m_lists[2] = {nullptr, nullptr};
};

} // namespace zv
