#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QHBoxLayout;

namespace zv {

class Bill;
class HomeState;
class LoginTipsWidget;
class MainDashBoardPage;
class ZVAppBar;

/// The month view of the desktop home: an app bar with the current book,
/// search, refresh, statistics and "Add a new bill" over the month's
/// dashboards beside its bill list. It loads the home month from the local
/// database whenever the month, the bills or the account change, and then
/// asks for a synchronisation when one is due.
class HomePageForPC final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePageForPC)

public:
    /// The synchroniser as the frame uses it; empty members use DataSyncerV2.
    struct SyncHooks
    {
        std::function<bool()> needAutoRefreshByTime{};
        std::function<void()> startSync{};
    };
    static SyncHooks& syncHooks();

    static constexpr const char* kAddTipKey = "pc_add_new_date_tip";
    /// The new-bill tip tells of how an older build dated new bills: a new
    /// install never knew it, so start-up marks it as seen there.
    static void markAddTipSeen();

    explicit HomePageForPC(QWidget* parent = nullptr);
    ~HomePageForPC() override;

    /// Loads the home month; then synchronises when `forceSync` or when due.
    /// Before the frame was first drawn nothing is read: the first load
    /// follows the first frame and carries a forced synchronisation asked
    /// for until then.
    void autoRefresh(bool forceSync = false);

    ZVAppBar* appBar() const { return m_bar; }
    QAbstractButton* refreshButton() const { return m_refresh; }
    QAbstractButton* statButton() const { return m_stat; }
    QWidget* searchBox() const { return m_search; }
    QAbstractButton* newBillButton() const { return m_newBill; }
    LoginTipsWidget* loginTips() const { return m_tips; }
    MainDashBoardPage* dashboard() const { return m_dashboard; }
    QWidget* billList() const { return m_list; }
    int loads() const { return m_loads; }
    int builds() const { return m_builds; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Loads the home month after `bill` was saved as a new bill; then
    /// synchronises when due.
    void afterSave(const Bill& bill);
    /// Asks for a synchronisation when `forceSync` or when one is due.
    void syncIfDue(bool forceSync);
    void rebuild();
    /// Whether the window is narrower than a desktop's (a landscape tablet).
    bool isNarrow() const;
    /// Shares the width between the dashboards and the list, and shortens
    /// the add button, by the window's class.
    void followWindow();
    QWidget* buildSearchBox(QWidget* parent);
    void updateNewBill();
    void onNewBill();

    HomeState& m_state;
    QWidget* m_content = nullptr;
    QHBoxLayout* m_body = nullptr;
    ZVAppBar* m_bar = nullptr;
    QAbstractButton* m_refresh = nullptr;
    QAbstractButton* m_stat = nullptr;
    QWidget* m_search = nullptr;
    QAbstractButton* m_newBill = nullptr;
    LoginTipsWidget* m_tips = nullptr;
    MainDashBoardPage* m_dashboard = nullptr;
    QWidget* m_list = nullptr;
    int m_loads = 0;
    int m_builds = 0;
    bool m_drawn = false;
    bool m_pendingForce = false;
};

} // namespace zv
