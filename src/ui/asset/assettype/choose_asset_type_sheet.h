#pragma once

#include "model/asset_type.h"
#include "model/asset_type_group.h"
#include "model/asset_type_wrapper.h"
#include "model/bank.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <functional>
#include <optional>

namespace zv {

/// The asset type chooser: the server's catalogue of asset types as titled
/// groups of icon tiles, the local table first and `asset/typelist` when
/// the table holds no group or the 12-hour stamp "time_refresh_assettypev3"
/// has run out (the reply replaces the table). The first row is the slot of
/// the "Add Installment" entry, shown only when asked for.
///
/// Bank cards and credit cards (sub-types 12 and 21) and coin accounts (46)
/// need a second choice: the bank or coin-icon chooser opens over the sheet
/// and the pick travels with the type. The sheet closes itself before it
/// calls back.
class ChooseAssetTypeSheetWidget final : public AbsListSheetState<std::optional<AssetTypeGroup>>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseAssetTypeSheetWidget)

public:
    using OnChosen = std::function<void(const AssetType& type, const std::optional<Bank>& bank)>;

    static constexpr qint64 kRefreshIntervalMs = 12LL * 3600 * 1000;

    // The static opener below would hide the widget's own show().
    using QWidget::show;

    /// Shows the chooser over the window of `context`, full height, as a
    /// dialog from tablet widths on. Returns the sheet.
    static ChooseAssetTypeSheetWidget* show(QWidget* context, OnChosen onChosen,
                                            bool withInstallment = false);

    ChooseAssetTypeSheetWidget(Key key, OnChosen onChosen, bool withInstallment = false);

    /// The rows of a catalogue: the installment slot (none), then one group
    /// per heading with the types after it; types before the first heading
    /// are dropped.
    static QList<std::optional<AssetTypeGroup>> filterData(const QList<AssetTypeWrapper>& catalogue);
    /// The list type of the second choice a sub-type needs: "" banks,
    /// "coin" coin icons; none when it needs none.
    static std::optional<QString> secondChoiceOf(const AssetType& type);

    bool withInstallment() const { return m_withInstallment; }
    /// The tap of a type tile.
    void onTypeTap(const AssetType& type);
    /// The installment entry's tap: the installment editor over the sheet.
    void openInstallment();
    /// The bank chooser while it is open (tests).
    QWidget* bankSheet() const { return m_bankSheet; }

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const std::optional<AssetTypeGroup>& row, int index) override;
    QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle) override;

private:
    void finish(const AssetType& type, const std::optional<Bank>& bank);

    OnChosen m_onChosen;
    bool m_withInstallment;
    QPointer<QWidget> m_bankSheet;
};

} // namespace zv
