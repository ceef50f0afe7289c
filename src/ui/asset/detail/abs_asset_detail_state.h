#pragma once

#include "model/asset.h"
#include "model/billlist/abs_range_bill_list.h"

#include <QObject>
#include <memory>
#include <optional>

namespace zv {

/// What the detail pages of an account share: the account, its bills in the
/// page's grouped list, and reloading them from the local table whenever a
/// bill is saved, edited or synchronised, or the account itself changes.
///
/// Events: "asset.submit" and "asset.detail_change_single" (value: the
/// `Asset`) concern the page only for its own account, whose new copy keeps
/// the installment plans of the old one; "bill.add", "bill.edit" and
/// "bill.on_sync_success" always reload. Reloads are neither queued nor
/// merged.
class AbsAssetDetailState : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsAssetDetailState)

public:
    ~AbsAssetDetailState() override;

    const Asset& asset() const { return m_asset; }
    AbsRangeBillList& billList() { return *m_list; }
    const AbsRangeBillList& billList() const { return *m_list; }
    /// How many reloads ran (tests and benchmarks).
    int refreshCount() const { return m_refreshCount; }

    /// Reads the account's bills and regroups them; then `changed`. A list
    /// grouped by month reads its months and only the open groups' bills
    /// (an account can hold most of a book's bills).
    void doRefresh();
    /// Takes a changed copy of the page's own account: false for none or
    /// another account. The list is not rebuilt here.
    bool onChangeAsset(const std::optional<Asset>& changed);

Q_SIGNALS:
    void changed();

protected:
    /// The page's list (grouped as the kind of account needs) for `asset`.
    AbsAssetDetailState(Asset asset, std::unique_ptr<AbsRangeBillList> list, QObject* parent = nullptr);

    /// The account's bills from the local table; empty when the read fails.
    virtual QList<Bill> loadFromDB() const;
    /// The account's bills month by month, for a list grouped by month.
    virtual std::shared_ptr<MonthBillSource> monthSource() const;

private:
    void onAssetEvent(const QVariant& value);

    Asset m_asset;
    std::unique_ptr<AbsRangeBillList> m_list;
    int m_refreshCount = 0;
};

} // namespace zv
