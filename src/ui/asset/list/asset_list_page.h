#pragma once

#include "model/asset.h"
#include "model/asset_type.h"
#include "model/bank.h"
#include "ui/kit/base_page.h"
#include "ui/kit/zv_refresh_app_bar_button.h"

#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace zv {

class AssetListState;
class LazyWidgetList;
class PageLifecycleListener;
class ZVAppBar;

/// The signed-in user's shown assets grouped by type under the totals card,
/// the balance-sheet entry and the debt and loan entry. On a phone-wide
/// window it is the list alone (the home page gives it its bar); otherwise
/// it has its own bar with refresh (also F5), hidden assets and add.
///
/// The rows are built only when they scroll into view. The server is asked
/// when the page is made, on the user's refresh, on the forcing events and
/// after an hour in the background; everything else reads the local table.
class AssetListPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetListPage)

public:
    /// The number of entries before the first asset row.
    static constexpr int kLeadingEntries = 3;

    /// The asset row actions that other asset screens fill (this list's and
    /// the hidden assets' Hide and Sort are their own).
    static inline std::function<void(QWidget* context, const Asset& asset)> gotoDetails;
    static inline std::function<void(QWidget* context, const Asset& asset)> gotoEdit;
    static inline std::function<void(QWidget* context, const Asset& asset)> deleteAsset;

    /// Registers the asset list and the hidden assets page by name.
    static void registerPages();

    explicit AssetListPage(Key key, QWidget* parent = nullptr);
    ~AssetListPage() override;

    AssetListState* state() const { return m_state; }
    LazyWidgetList* list() const { return m_list; }
    /// Null on a phone-wide window.
    ZVAppBar* appBar() const { return m_appBar; }
    /// Null while signed out or without a bar.
    ZVRefreshAppBarButton* refreshButton() const { return m_refresh; }
    PageLifecycleListener* lifecycle() const { return m_lifecycle; }
    QAbstractScrollArea* primaryScrollArea() const override;

    /// The add action: the sign-in check, then the type chooser.
    void onAdd();
    /// Whether a chosen type opens the asset editor: cash, credit card,
    /// recharge and investment types; debts and loans have their own forms.
    static bool opensEditor(const AssetType& type);
    /// The row's Hide: after the user confirms, the asset is hidden.
    void onHideAsset(const Asset& asset);
    /// The row's Sort: the order page of the asset's type.
    void onSortAsset(const Asset& asset);

    /// The names of the entries as built: "header", "sheet", "debt",
    /// "asset:<id>", "group:<type>", "empty", "hint", "footer" (tests).
    QStringList entryKinds() const;

protected:
    void initState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void buildBar();
    QWidget* buildEntry(int index);

    AssetListState* m_state = nullptr;
    QVBoxLayout* m_layout = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QPointer<ZVRefreshAppBarButton> m_refresh;
    LazyWidgetList* m_list = nullptr;
    PageLifecycleListener* m_lifecycle = nullptr;
    bool m_phone = false;
    bool m_barSignedIn = false;
};

} // namespace zv
