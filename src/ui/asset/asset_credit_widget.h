#pragma once

#include "ui/asset/abs_asset_widget.h"

#include <QDate>

class QLabel;

namespace zv {

class LinearPercentView;

/// The row of a credit card: name and balance, the credit bar, then the
/// repayment text, the card's labels and the available credit.
class AssetCreditWidget final : public AbsAssetWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetCreditWidget)

public:
    /// The credit bar of a card.
    struct CreditBar
    {
        /// The owner's limit when the card shares one, else its own; -1 unset.
        double limit = -1;
        /// The available credit shown; 0 when it is below 0.
        double available = 0;
        double fraction = 0;
        /// More was spent than the limit: a full bar in the spend colour.
        bool overdrawn = false;

        bool hasLimit() const { return limit >= 0; }
    };
    static CreditBar creditBar(const Asset& card);

    /// The repayment text and whether it takes the spend colour.
    struct PayDate
    {
        QString text;
        bool urgent = false;
    };
    /// For `today`: "No Debt" while nothing is owed (installments counted
    /// off), nothing without a repayment day, "Repaid" when paid this month,
    /// else how many days are left to the next repayment day.
    static PayDate getPayDate(const Asset& card, const QDate& today);

    AssetCreditWidget(const Asset& asset, Options options, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* moneyLabel() const { return m_money; }
    LinearPercentView* bar() const { return m_bar; }
    QLabel* payDateLabel() const { return m_payDate; }
    /// None without a limit.
    QLabel* availableLabel() const { return m_available; }
    /// None with a limit.
    QLabel* noLimitLabel() const { return m_noLimit; }
    /// The coloured labels of the last line, in order.
    QList<QWidget*> labels() const { return m_labels; }

private:
    QLabel* m_name = nullptr;
    QLabel* m_money = nullptr;
    LinearPercentView* m_bar = nullptr;
    QLabel* m_payDate = nullptr;
    QLabel* m_available = nullptr;
    QLabel* m_noLimit = nullptr;
    QList<QWidget*> m_labels;
};

} // namespace zv
