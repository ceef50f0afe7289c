#pragma once

#include "ui/asset/detail/asset_detail_header.h"
#include "ui/kit/option/tap_surface.h"

#include <QList>
#include <functional>

class QLabel;

namespace zv {

class AssetDetailEntryButton2;
class HeaderItemWidget;

/// The header card of an account's detail page: caption and balance, the
/// installment tile, a card's limit, statement and repayment columns, and
/// the row of entry buttons (Trend only when it has an action).
class AssetDetailHeaderWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetDetailHeaderWidget)

public:
    struct Actions
    {
        std::function<void()> onInstallment{};
        std::function<void()> onSharedLimit{};
        /// None: no Trend button.
        std::function<void()> onTrend{};
        std::function<void()> onStat{};
        std::function<void()> onEdit{};
    };

    AssetDetailHeaderWidget(const AssetDetailHeader& header, Actions actions, QWidget* parent = nullptr);

    QLabel* captionLabel() const { return m_caption; }
    QLabel* moneyLabel() const { return m_money; }
    /// Null without installments.
    TapSurface* installmentTile() const { return m_installment; }
    QLabel* installmentLabel() const { return m_installmentLabel; }
    /// Limit, statement and repayment; empty for a common account.
    QList<HeaderItemWidget*> columns() const { return m_columns; }
    /// The tappable box around the limit column; null unless the limit is shared.
    TapSurface* limitTap() const { return m_limitTap; }
    QList<AssetDetailEntryButton2*> entryButtons() const { return m_buttons; }

private:
    QWidget* buildColumns(const AssetDetailHeader& header, const Actions& actions);
    QWidget* buildButtons(const Actions& actions);

    QLabel* m_caption = nullptr;
    QLabel* m_money = nullptr;
    TapSurface* m_installment = nullptr;
    QLabel* m_installmentLabel = nullptr;
    TapSurface* m_limitTap = nullptr;
    QList<HeaderItemWidget*> m_columns;
    QList<AssetDetailEntryButton2*> m_buttons;
};

} // namespace zv
