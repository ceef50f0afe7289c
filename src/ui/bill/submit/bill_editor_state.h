#pragma once

#include "model/asset.h"
#include "model/book.h"
#include "model/category.h"
#include "model/currency_values.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <optional>

namespace zv {

/// The entry of one bill editor page while it is open: every value the
/// editor's controls read and write, each with its own change signal. It
/// lives exactly as long as its page, so every opening starts from the
/// defaults below. Setters tell only on a real change, except the account
/// choice, which tells on every change so that every reader redraws.
///
/// Bill types used here: 0 spending, 1 income, 2 transfer, 3 credit-card
/// repayment, 5 reimbursable spending.
class BillEditorState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillEditorState)

public:
    explicit BillEditorState(QObject* parent = nullptr);

    int billType() const { return m_billType; }
    /// With `notify` false the type is stored without a signal (the start).
    void setBillType(int type, bool notify = true);

    /// The amount as the keypad's text; "0" at first.
    const QString& money() const { return m_money; }
    void setMoney(const QString& text);

    const Book& selectBook() const { return m_book; }
    void setSelectBook(const Book& book);

    /// The chosen account of a type: reimbursable spending shares the
    /// spending account, a repayment the transfer-out account.
    std::optional<Asset> getChooseAsset(int type) const;
    /// Stores the account (none allowed) under the type, mapped as above.
    void changeAsset(int type, const std::optional<Asset>& asset);
    static int assetSlot(int type);

    /// The transfer-in account.
    const std::optional<Asset>& inAsset() const { return m_inAsset; }
    void setInAsset(const std::optional<Asset>& asset);

    bool feeCheck() const { return m_feeCheck; }
    void setFeeCheck(bool on);
    const QString& feeValue() const { return m_feeValue; }
    void setFeeValue(const QString& text);
    bool couponCheck() const { return m_couponCheck; }
    void setCouponCheck(bool on);
    const QString& couponValue() const { return m_couponValue; }
    void setCouponValue(const QString& text);

    /// The working amounts in several currencies, or none.
    const std::optional<CurrencyValues>& currencyValues() const { return m_currency; }
    /// Stores a copy of the values (none stays none).
    void refreshCurrency(const std::optional<CurrencyValues>& values);

    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date);
    bool imageCheck() const { return m_imageCheck; }
    void setImageCheck(bool open);
    /// The bill's flag bits (1 not counted, 2 not in budgets).
    int billFlag() const { return m_billFlag; }
    void setBillFlag(int flag);

    /// The category chosen in a book for a kind (0 spending, also for
    /// reimbursable spending; 1 income), kept under "bookId_kind".
    std::optional<Category> chooseCategory(qint64 bookId, int kind) const;
    void setChooseCategory(qint64 bookId, int kind, const std::optional<Category>& category);
    static QString categoryKey(qint64 bookId, int kind);

Q_SIGNALS:
    void billTypeChanged(int type);
    void moneyChanged(const QString& text);
    void selectBookChanged();
    void outAssetChanged();
    void inAssetChanged();
    void feeCheckChanged(bool on);
    void feeValueChanged(const QString& text);
    void couponCheckChanged(bool on);
    void couponValueChanged(const QString& text);
    void currencyValuesChanged();
    void dateChanged(const QDateTime& date);
    void imageCheckChanged(bool open);
    void billFlagChanged(int flag);
    void chooseCategoryChanged(const QString& key);

private:
    int m_billType = 0;
    QString m_money = QStringLiteral("0");
    Book m_book;
    QMap<int, std::optional<Asset>> m_outAssets;
    std::optional<Asset> m_inAsset;
    bool m_feeCheck = false;
    QString m_feeValue = QStringLiteral("0");
    bool m_couponCheck = false;
    QString m_couponValue = QStringLiteral("0");
    std::optional<CurrencyValues> m_currency;
    QDateTime m_date;
    bool m_imageCheck = false;
    int m_billFlag = 0;
    QMap<QString, Category> m_categories;
};

} // namespace zv
