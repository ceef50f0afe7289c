#pragma once

#include "ui/kit/base_page.h"
#include "ui/kit/zv_refresh_app_bar_button.h"

#include <QPointer>

class QAbstractButton;
class QStackedWidget;

namespace zv {

class HideAssetListState;
class LazyWidgetList;
class ZVAppBar;

/// The user's hidden assets, grouped by type, with the asset list's rows;
/// collapsing a group here is not remembered. It reads the local table and
/// asks the server at most every 12 hours, or when the user refreshes (the
/// bar's button or F5). With rows the bar offers the help page on hidden
/// assets; without, the whole empty hint opens it.
class HideAssetListPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HideAssetListPage)

public:
    explicit HideAssetListPage(Key key, QWidget* parent = nullptr);
    ~HideAssetListPage() override;

    HideAssetListState* state() const { return m_state; }
    LazyWidgetList* list() const { return m_list; }
    ZVAppBar* appBar() const { return m_appBar; }
    ZVRefreshAppBarButton* refreshButton() const { return m_refresh; }
    /// Shown only while the list has rows.
    QAbstractButton* helpAction() const { return m_help; }
    /// The tappable empty hint; shown only while the list has no rows.
    QWidget* emptyHint() const { return m_empty; }
    /// The help site's page on hidden assets.
    void openGuide();
    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    QWidget* buildEntry(int index);
    QWidget* buildEmptyHint();

    HideAssetListState* m_state = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QPointer<ZVRefreshAppBarButton> m_refresh;
    LazyWidgetList* m_list = nullptr;
    QAbstractButton* m_help = nullptr;
    QWidget* m_empty = nullptr;
    QStackedWidget* m_body = nullptr;
};

} // namespace zv
