#pragma once

#include "model/asset.h"
#include "model/currency.h"
#include "model/currency_values.h"

#include <QPair>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace zv {

class CurrencyChooseWidget;

/// The conversion of one bill's amount from its source currency into a
/// target currency (the account's, or the base currency): the source
/// amount, the fee or coupon (only when there is one), the rate and the
/// target, kept consistent as any of them is edited:
/// target = (source - fee) * rate, rate = target / source. The rate comes
/// from the stored prices (the server's list when a currency is not stored).
/// Confirm hands a completed copy of the values to the callback and closes;
/// the caller's values are never changed. Tab moves through the fields,
/// Enter confirms, Esc cancels.
class CurrencyConvertDialog final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyConvertDialog)

public:
    using OnConfirm = std::function<void(const CurrencyValues& values)>;

    CurrencyConvertDialog(int billType, const std::optional<Asset>& asset, const CurrencyValues& values,
                          OnConfirm onConfirm, QWidget* parent = nullptr);

    /// Opens the dialog over the window of `context`; a tap outside does not close it.
    static CurrencyConvertDialog* open(QWidget* context, int billType, const std::optional<Asset>& asset,
                                       const CurrencyValues& values, OnConfirm onConfirm);

    /// Whether the target is the base currency: no account, or the account's
    /// currency (the base currency when it has none) is the source currency.
    static bool targetIsBase(const std::optional<Asset>& asset, const QString& source, const QString& base);
    /// The target's title and hint (empty when none) for a bill type.
    static QPair<QString, QString> targetTexts(int billType, bool targetIsBase);

    const CurrencyValues& values() const { return m_values; }
    QLineEdit* sourceField() const { return m_source; }
    /// None when the values carry no fee or coupon.
    QLineEdit* feeField() const { return m_fee; }
    QLineEdit* rateField() const { return m_rate; }
    QLineEdit* targetField() const { return m_target; }
    QLabel* formulaHint() const { return m_hint; }
    QLabel* targetTitle() const { return m_targetTitle; }
    QLabel* targetHint() const { return m_targetHint; }
    CurrencyChooseWidget* sourceButton() const { return m_sourceButton; }
    CurrencyChooseWidget* targetButton() const { return m_targetButton; }
    bool isLoading() const { return m_loading; }
    const std::optional<Currency>& sourceRecord() const { return m_sourceRecord; }
    const std::optional<Currency>& targetRecord() const { return m_targetRecord; }
    const std::optional<Currency>& baseRecord() const { return m_baseRecord; }

    /// Loads the three records and fills the rate and the target from them
    /// (the refresh button; a new source currency).
    void autoConvert();
    /// Picks a new source currency from the common currencies.
    void chooseSourceSymbol();
    /// Takes a new source currency.
    void setSourceSymbol(const QString& code);
    /// Confirm; false when refused (a toast says why).
    bool confirm();
    /// Closes without an answer.
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildView();
    QWidget* buildRow(const QString& label, QLineEdit* field, QWidget* trailing);
    QLineEdit* buildAmountField(const QString& name);
    void applyTargetSymbol();
    void setLoading(bool on);
    void loadStoredRecords();
    void onSourceChanged();
    void onFeeChanged();
    void onRateChanged();
    void onTargetChanged();
    void computeTarget();
    void refreshHint();
    void writeAmount(QLineEdit* field, double value, bool emptyWhenNotPositive);
    void writeRate(double rate);
    double read(const QLineEdit* field) const;

    int m_billType;
    std::optional<Asset> m_asset;
    CurrencyValues m_values;
    OnConfirm m_onConfirm;
    bool m_started = false;
    bool m_loading = false;
    std::optional<Currency> m_sourceRecord;
    std::optional<Currency> m_targetRecord;
    std::optional<Currency> m_baseRecord;

    QLineEdit* m_source = nullptr;
    QLineEdit* m_fee = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_target = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_targetTitle = nullptr;
    QLabel* m_targetHint = nullptr;
    CurrencyChooseWidget* m_sourceButton = nullptr;
    CurrencyChooseWidget* m_feeButton = nullptr;
    CurrencyChooseWidget* m_targetButton = nullptr;
    QStackedWidget* m_refresh = nullptr;
};

} // namespace zv
