#pragma once

#include "ui/baoxiao/i_bx_presenter.h"

namespace zv {

/// Reimbursement through the server: the list from the local table, the
/// split sent with `BaoxiaoAPI` and the reply stored, the cancellation
/// undone on the local balances. Holds no state; failures of the server
/// are shown by the request layer and answered false with nothing stored
/// and no event sent. After a stored change it sends "asset.refresh_local",
/// "bill.main_refresh_local" and "bill.baoxiao_change", in this order.
class BxPresenterImpl final : public IBxPresenter
{
public:
    QCoro::Task<QList<Bill>> refresh(BXFilterType filter, const BookFilter& books,
                                     const KeywordFilter* keyword) override;
    QCoro::Task<bool> doBaoxiao(std::optional<Asset> account, QList<Bill> selection, double amount,
                                QDateTime time, std::optional<CurrencyValues> values) override;
    QCoro::Task<bool> cancelBaoXiao(QList<Bill> selection) override;

    /// The three events of a stored change.
    static void announce();

private:
    static QString userId();
    static void processUnBaoxiaoAssets(const QString& uid, const QList<Bill>& selection);
};

} // namespace zv
