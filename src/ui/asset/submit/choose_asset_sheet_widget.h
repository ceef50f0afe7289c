#pragma once

#include "model/asset.h"
#include "ui/asset/submit/choose_asset_item.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <QSet>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zv {

class AssetGridWidget;

/// The choices a form makes when it opens the account chooser.
struct ChooseAssetSheetOptions
{
    using OnMultipleSelected = std::function<void(const QSet<Asset>&)>;

    /// None: "Select Account".
    std::optional<QString> title{};
    /// Only accounts of this kind (1 cash, 2 credit card, 3 recharge,
    /// 4 investment); -1 every kind.
    int assetType = -1;
    /// Only accounts of this status (0 normal, 1 finished, 2 hidden); -1 every status.
    int assetStatus = 0;
    /// A "No Account" row first.
    bool canChooseNull = false;
    /// The text shown when no row remains.
    std::optional<QString> emptyHint{};
    QSet<qint64> excludeIds{};
    /// Accounts selected when the sheet opens (multiple choice).
    QSet<Asset> multipleSelects{};
    /// Makes the sheet a check list; called with the selection after every change.
    OnMultipleSelected onMultipleSelected{};
    /// Replaces the sheet's own title actions.
    std::optional<QList<ActionItem>> actions{};
    /// Accounts the caller already holds: shown (filtered as usual)
    /// instead of loading any.
    std::optional<QList<Asset>> givenAssets{};
};

/// The sheet through which forms pick an account: the user's accounts of
/// one status (and optionally one kind) as rows, the local table first and
/// the server's list when the local one is short or older than 12 hours
/// ("time_last_refresh_asset"). The choice goes to the caller's callback,
/// which closes the sheet. With `onMultipleSelected` it is a check list that
/// reports the selection after every tap. "asset.submit" reloads it, so an
/// account added from the sheet shows up in it.
class ChooseAssetSheetWidget final : public AbsListSheetState<ChooseAssetItem>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseAssetSheetWidget)

public:
    using OnSelected = std::function<void(const std::optional<Asset>&)>;
    using OnMultipleSelected = ChooseAssetSheetOptions::OnMultipleSelected;

    using Options = ChooseAssetSheetOptions;

    /// Display modes stored under "choose_asset_mode".
    static constexpr int kModeGrid = 1;
    static constexpr int kModeList = 2;
    static constexpr qint64 kRefreshIntervalMs = 12LL * 3600 * 1000;

    ChooseAssetSheetWidget(Key key, OnSelected onSelected, Options options = {});
    ~ChooseAssetSheetWidget() override;

    /// The rows of a list of accounts: the single empty row for no accounts;
    /// else the no-account row when allowed, then the accounts of the
    /// sheet's status in the asset order, without debts and loans, the
    /// excluded ids and other kinds than `assetType`.
    static QList<ChooseAssetItem> filterList(const QList<Asset>& assets, const Options& options);

    /// Starts the "Add" flow: the asset type chooser, then the editor. Filled
    /// by the screens that own them; until then "Add" does nothing.
    static std::function<void(QWidget* sheet)> addAssetFlow;

    const Options& options() const { return m_options; }
    const QSet<Asset>& selection() const { return m_selection; }
    /// Single choice: the grid can be offered.
    bool supportGrid() const { return !m_options.onMultipleSelected; }
    /// 1 grid, 2 list; none while the user has not chosen.
    std::optional<int> displayMode() const { return m_mode; }
    bool isGridShown() const;
    /// The grid of the rows while it is shown; none otherwise.
    AssetGridWidget* grid() const { return m_grid; }

    /// A single-choice sheet whose user has not picked a display mode yet
    /// asks for one in place of the accounts.
    bool isAskingMode() const { return supportGrid() && !m_mode; }
    /// The question while it is shown; none otherwise.
    QWidget* modeQuestion() const { return m_question; }
    /// The answer to the question (1 grid, 2 list), remembered for the user.
    void chooseMode(int mode);

    /// Grid to list and back (an unset mode becomes the grid); remembered
    /// for the user.
    void switchShowMode();
    void chooseAssetAddType();

protected:
    EventHandlers initEventBus() override;
    void initState() override;

    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const ChooseAssetItem& item, int index) override;
    QList<ActionItem> buildActions() override;
    QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle) override;
    void onGetData(const std::optional<Items>& list) override;
    bool overlaysAllowed() const override { return !isAskingMode(); }

private:
    static Params paramsOf(const Options& options);
    void onAssetTap(const Asset& asset);
    void refreshTitle();
    void refreshView();
    QWidget* buildModeQuestion(QWidget* parent);

    OnSelected m_onSelected;
    Options m_options;
    QSet<Asset> m_selection;
    std::optional<int> m_mode;
    QString m_title;
    std::optional<QString> m_subTitle;
    QVBoxLayout* m_titleHolder = nullptr;
    QWidget* m_titleWidget = nullptr;
    AssetGridWidget* m_grid = nullptr;
    QWidget* m_question = nullptr;
};

} // namespace zv
