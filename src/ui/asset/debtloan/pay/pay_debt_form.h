#pragma once

#include "model/asset.h"
#include "model/book.h"

#include <QDateTime>
#include <QObject>
#include <optional>

namespace zv {

class ImagePanelState;

/// The entry and saving of a repayment of a debt or a receipt on a loan,
/// with optional interest, without widgets.
class PayDebtForm final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayDebtForm)

public:
    static constexpr int kMoneyLimit = 12;
    static constexpr int kRemarkLimit = 500;

    explicit PayDebtForm(Asset debt, QObject* parent = nullptr);

    bool isDebt() const { return m_debt.stype == Asset::kSTypeDebt; }
    /// "Repayment" or "Receipt".
    QString title() const;
    const Asset& debt() const { return m_debt; }
    QString amountText() const { return m_amount; }
    void setAmountText(const QString& text) { m_amount = text; }
    QString interestText() const { return m_interest; }
    void setInterestText(const QString& text) { m_interest = text; }
    QString remark() const { return m_remark; }
    void setRemark(const QString& text) { m_remark = text; }
    const std::optional<Asset>& account() const { return m_account; }
    /// False, and no `changed`, for the account already chosen.
    bool setAccount(const std::optional<Asset>& account);
    const Book& book() const { return m_book; }
    void setBook(const Book& book);
    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date);
    bool timeOpen() const { return m_timeOpen; }
    QString timeText() const;
    bool isSaving() const { return m_saving; }

    /// The checks, then the local writes and the push; false when nothing
    /// was written (a toast said why). Ignored while saving.
    bool save(const ImagePanelState* images);

Q_SIGNALS:
    void changed();
    void savingChanged(bool saving);
    void amountFocusRequested();
    void finished();

private:
    Asset m_debt;
    QString m_amount;
    QString m_interest;
    QString m_remark;
    std::optional<Asset> m_account;
    Book m_book;
    QDateTime m_date;
    bool m_timeOpen = false;
    bool m_saving = false;
};

} // namespace zv
