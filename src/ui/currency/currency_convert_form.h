#pragma once

#include "model/currency_values.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace zv {

/// The plain conversion form: one amount field per distinct currency of
/// the working values (source, then account, then base), with cancel and
/// confirm. Confirm refuses an amount that is not above 0 ("请输入转换金额")
/// and otherwise stores the amounts in the values (a currency shared by two
/// roles gets the same amount), hands them to `onConfirm` and closes.
class CurrencyConvertForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyConvertForm)

public:
    using OnConfirm = std::function<void(const CurrencyValues&)>;

    CurrencyConvertForm(const CurrencyValues& values, OnConfirm onConfirm, QWidget* parent = nullptr);

    const CurrencyValues& values() const { return m_values; }
    /// The fields in order, one per currency code shown.
    const QList<QLineEdit*>& fields() const { return m_fields; }
    const QStringList& codes() const { return m_codes; }
    /// Confirm; false when refused.
    bool confirm();

private:
    CurrencyValues m_values;
    OnConfirm m_onConfirm;
    QStringList m_codes;
    QList<QLineEdit*> m_fields;
};

} // namespace zv
