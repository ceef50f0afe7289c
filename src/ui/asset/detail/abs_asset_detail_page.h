#pragma once

#include "ui/asset/detail/asset_detail_header.h"
#include "ui/kit/base_page.h"

#include <QList>
#include <memory>
#include <optional>

class QAbstractButton;
class QHBoxLayout;

namespace zv {

class AbsAssetDetailState;
class AbsBillGroup;
class AssetDetailHeaderWidget;
class AssetDetailListView;
class ZVAppBar;

/// What the detail pages of a cash account and a credit card share: the
/// account's name and the Settings action on the bar, the header card, the
/// bills by month or statement period (a tap on a group's header opens or
/// closes it) and the bottom buttons the page adds. Settings shows the
/// account's details, whose Delete closes the page once the deletion
/// succeeded.
class AbsAssetDetailPage : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsAssetDetailPage)

public:
    ~AbsAssetDetailPage() override;

    AbsAssetDetailState& state() const { return *m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    QAbstractButton* settingsAction() const { return m_settings; }
    AssetDetailListView* list() const { return m_list; }
    AssetDetailHeaderWidget* headerWidget() const { return m_header; }
    QList<QWidget*> bottomButtons() const { return m_bottomButtons; }
    QAbstractScrollArea* primaryScrollArea() const override;

    /// The account's details sheet.
    void openSettings();
    /// The cards that share this card's limit.
    void showSharedLimitList();
    /// Opens or closes a group and shows the list again.
    void toggleGroup(const AbsBillGroup& group);

protected:
    /// Takes the state (the page owns it).
    AbsAssetDetailPage(Key key, AbsAssetDetailState* state, QWidget* parent);

    void initState() override;
    /// The buttons of the bottom bar, left to right.
    virtual QList<QWidget*> buildBottomActions() = 0;

private:
    void rebuild();
    /// A new header card (in its box, which the list takes) with its actions.
    QWidget* buildHeader(const AssetDetailHeader& header, bool trend);

    AbsAssetDetailState* m_state = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QAbstractButton* m_settings = nullptr;
    AssetDetailListView* m_list = nullptr;
    AssetDetailHeaderWidget* m_header = nullptr;
    /// What the header card shows, to keep the card while it stays the same.
    std::optional<AssetDetailHeader> m_headerShown;
    bool m_headerTrend = false;
    QHBoxLayout* m_bottom = nullptr;
    QList<QWidget*> m_bottomButtons;
};

} // namespace zv
