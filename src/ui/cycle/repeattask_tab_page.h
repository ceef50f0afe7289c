#pragma once

#include "ui/kit/base_page.h"
#include "ui/kit/zv_refresh_app_bar_button.h"

#include <QPointer>

class QAbstractButton;
class QStackedWidget;

namespace zv {

class InstallmentListPage;
class RepeatTaskListPage;
class SwitchButton;
class ZVAppBar;

/// Installments (tab 0) and recurring bills (tab 1) on one page: a segmented
/// control in the app bar switches between the two lists (no swiping; each
/// list keeps its state while the other shows), the refresh button (and F5)
/// refreshes the shown list and spins until that list delivers, and help
/// opens the shown feature's guide. Opened by name (`PageNames::kRepeatTaskTab`
/// with "initialTab") and by the in-app link; the desktop pane embeds it.
class RepeatTaskTabPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatTaskTabPage)

public:
    /// Registers the page's builder and the link opener.
    static void registerPages();

    RepeatTaskTabPage(Key key, int initialTab, QWidget* parent = nullptr);
    ~RepeatTaskTabPage() override;

    int currentTab() const { return m_current; }
    ZVAppBar* appBar() const { return m_appBar; }
    SwitchButton* segments() const { return m_segments; }
    ZVRefreshAppBarButton* refreshButton() const { return m_refresh; }
    QAbstractButton* helpButton() const { return m_help; }
    InstallmentListPage* installmentList() const { return m_installments; }
    RepeatTaskListPage* repeatTaskList() const { return m_repeatTasks; }
    QAbstractScrollArea* primaryScrollArea() const override;

    /// The segmented control's choice.
    void setCurrentPage(int index);
    /// The refresh button's action.
    void refreshShown();
    /// The help button's action; the address it opened.
    QString openHelp();

private:
    void listLoaded();

    int m_current = 0;
    ZVAppBar* m_appBar = nullptr;
    SwitchButton* m_segments = nullptr;
    QPointer<ZVRefreshAppBarButton> m_refresh;
    QAbstractButton* m_help = nullptr;
    QStackedWidget* m_pages = nullptr;
    InstallmentListPage* m_installments = nullptr;
    RepeatTaskListPage* m_repeatTasks = nullptr;
};

} // namespace zv
