#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace zv {

class DrawerOverlay;
class FabButton;
class HomePageTabBar;
class ZVAppBar;

/// The home on phone widths: the month chooser as title, the drawer, the
/// month bill list and, while assets are shown, a second page with the asset
/// list behind a bottom tab bar (no swiping between them). The floating add
/// button shows while assets are hidden, for a signed-in user or once the
/// month has bills. The selected tab starts at bills with every new frame.
class HomePageForMobile final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePageForMobile)

public:
    explicit HomePageForMobile(QWidget* parent = nullptr);
    ~HomePageForMobile() override;

    bool showAsset() const { return m_showAsset; }
    int tabCount() const { return m_showAsset ? 3 : 0; }
    int currentTab() const { return m_tab; }
    /// A tab of the bar was clicked.
    void onTabClick(int index);
    void scrollToTop();
    void openDrawer();

    ZVAppBar* appBar() const { return m_bar; }
    /// The title label on the assets tab, else null (the month chooser shows).
    QLabel* assetTitle() const { return m_assetTitle; }
    QAbstractButton* hiddenAssetsAction() const { return m_hiddenAssets; }
    QAbstractButton* addAssetAction() const { return m_addAsset; }
    QAbstractButton* calendarAction() const { return m_calendar; }
    QAbstractButton* statAction() const { return m_stat; }
    QAbstractButton* refreshAction() const { return m_refresh; }
    FabButton* fab() const { return m_fab; }
    HomePageTabBar* tabBar() const { return m_tabBar; }
    /// The two-page view while assets are shown, else null.
    QStackedWidget* pages() const { return m_pages; }
    QWidget* monthList() const { return m_list; }
    QWidget* assetList() const { return m_assets; }
    DrawerOverlay* drawerOverlay() const { return m_drawer; }

    /// Rebuilds what depends on sign-in and the list (the floating button).
    void rebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildAppBar();
    void buildContent();
    void buildFab();
    void buildBottomBar();
    void refresh();
    QCoro::Task<void> runRefresh();
    void addAsset();
    void placeFab();

    QVBoxLayout* m_column = nullptr;
    bool m_showAsset = false;
    int m_tab = 0;
    ZVAppBar* m_bar = nullptr;
    QLabel* m_assetTitle = nullptr;
    QAbstractButton* m_hiddenAssets = nullptr;
    QAbstractButton* m_addAsset = nullptr;
    QAbstractButton* m_calendar = nullptr;
    QAbstractButton* m_stat = nullptr;
    QAbstractButton* m_refresh = nullptr;
    QWidget* m_body = nullptr;
    QStackedWidget* m_pages = nullptr;
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_assets;
    FabButton* m_fab = nullptr;
    HomePageTabBar* m_tabBar = nullptr;
    DrawerOverlay* m_drawer = nullptr;
};

} // namespace zv
