#pragma once

#include "db/bill_balance_step.h"
#include "model/bill.h"
#include "model/currency_extra.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv {

class SubmitBillPageState;

/// What the bill editor does when its save or again key is pressed: checks
/// the entry, fills the bill record, writes it together with the balance
/// changes of its accounts in one transaction, asks the synchroniser to push,
/// announces the bill, and then closes the page or resets it for the next
/// bill. Every refusal leaves the entry as it was.
///
/// A save runs to its end before the next one is taken; keys that arrive
/// once the page is closing are ignored.
class SubmitBillPresenter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitBillPresenter)

public:
    /// What the presenter needs of the page's widgets.
    struct View
    {
        std::function<QString()> remark{};
        std::function<void()> clearRemark{};
        /// Drops the images of the image panel.
        std::function<void()> clearImages{};
        std::function<void()> close{};
        /// A conversion must be filled in first: opens it for the currency
        /// (none without an account).
        std::function<void(const std::optional<QString>& currency)> chooseCurrency{};
    };

    SubmitBillPresenter(SubmitBillPageState& state, View view, QObject* parent = nullptr);

    /// Replaces the push request (tests); by default the synchroniser's push,
    /// started and not awaited.
    void setPush(std::function<void()> push) { m_push = std::move(push); }

    /// The keypad's save (`isMore` false) or again key. Whether a bill was written.
    bool onSave(bool isMore);

    /// The amount of the entry.
    double getTotalMoney() const;
    /// A fee above 0 wins; else the negated coupon when above 0; else 0.
    /// The texts count whether or not their chips are on.
    double getFeeOrCoupon() const;
    std::optional<CurrencyExtra> getCurrencyExtra() const;
    QStringList getFinalImages() const;
    bool isClosing() const { return m_closing; }

    /// Fills a record from the entry (`v` the fee-or-coupon, `total` the amount).
    void handleBillData(Bill& bill, bool isEdit, double v, double total,
                        const std::optional<CurrencyExtra>& extra) const;

private:
    bool onSaveSpendOrIncome(int type, bool isMore);
    bool onSaveTransfer(bool isMore);
    bool checkCurrency() const;
    bool checkFeeOrCoupon(double v, double total) const;
    /// After the write: the edited record takes the new values, then the
    /// events; a failed write is told and changes nothing.
    bool finishSave(bool isMore, Bill* edited, const Bill& bill,
                    const std::optional<BillBalanceStep::Outcome>& outcome);
    void afterSaveBill(bool isMore, const Bill& bill, bool wasEdit);
    void resetAllState();

    SubmitBillPageState& m_state;
    View m_view;
    std::function<void()> m_push;
    bool m_saving = false;
    bool m_closing = false;
};

} // namespace zv
