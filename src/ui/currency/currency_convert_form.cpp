/*
 * Builds a form with one amount field per distinct currency and turns the typed text back into
 * values. The constructor fills `m_codes` and `m_fields` side by side, so the same index in both
 * means the same currency. `confirm()` reads the fields in that order, looks each role's amount up
 * by its code, closes the overlay and then calls the callback.
 */
#include "ui/currency/currency_convert_form.h"

#include "core/format_money.h"
#include "core/toast.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "ui/kit/input/money_input.h"
#include "ui/kit/modal_overlay.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

namespace {

QString amountText(double value)
{
    // The negated test also catches NaN, for which every comparison is false; such a value leaves
    // the field empty with its placeholder showing.
    if (!(value > 0))
        return QString();
    MoneyFormatOptions options;
    // `confirm()` parses this text again, so it carries no grouping marks.
    options.withThousands = false;
    return formatMoney(value, options);
}

} // namespace

CurrencyConvertForm::CurrencyConvertForm(const CurrencyValues& values, OnConfirm onConfirm, QWidget* parent)
    : QWidget(parent), m_values(values), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("currency_convert_form"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 12);
    column->setSpacing(12);
    auto* title = new QLabel(S::a11_switch_currency(), this);
    title->setTextFormat(Qt::PlainText);
    QFont tf = FontConfigs::font(theme.titleLarge.size);
    tf.setWeight(QFont::Medium);
    title->setFont(tf);
    column->addWidget(title);

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(16);
    const auto addField = [&](const std::optional<QString>& code, double value) {
        // With source CNY, target CNY and base USD the form gets two rows, CNY and USD. The first
        // role to bring a code decides the amount shown; the value of a repeated one is not
        // displayed.
        if (!code || code->isEmpty() || m_codes.contains(*code))
            return;
        m_codes.append(*code);
        auto* field = new QLineEdit(amountText(value), this);
        field->setObjectName(QStringLiteral("currency_field_") + *code);
        field->setPlaceholderText(QStringLiteral("0.00"));
        MoneyInputLimits limits;
        installMoneyInput(field, limits);
        m_fields.append(field);
        auto* label = new QLabel(*code, this);
        label->setTextFormat(Qt::PlainText);
        form->addRow(label, field);
    };
    addField(m_values.srcSymbol, m_values.srcValue);
    addField(m_values.targetSymbol, m_values.targetValue);
    addField(m_values.baseSymbol, m_values.baseValue);
    column->addLayout(form);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(S::common_cancel(), this);
    cancel->setObjectName(QStringLiteral("currency_cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (ModalOverlay* overlay = ModalOverlay::enclosing(this))
            overlay->close();
    });
    auto* ok = new QPushButton(S::common_confirm(), this);
    ok->setObjectName(QStringLiteral("currency_confirm"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
}

bool CurrencyConvertForm::confirm()
{
    // The amounts are gathered before any is stored, so a refused second field leaves `m_values`
    // as it was.
    QList<double> amounts;
    for (QLineEdit* field : m_fields) {
        const double v = ZVMoneyFormatter::string2Double(field->text(), -1);
        if (!(v > 0)) {
            toast(S::currency_convert_amount_required());
            return false;
        }
        amounts.append(v);
    }
    // A role without a code, or with an empty one, has no field and keeps the value it came with.
    const auto amountOf = [&](const std::optional<QString>& code, double fallback) {
        const qsizetype i = code ? m_codes.indexOf(*code) : -1;
        return i >= 0 ? amounts[i] : fallback;
    };
    m_values.srcValue = amountOf(m_values.srcSymbol, m_values.srcValue);
    m_values.targetValue = amountOf(m_values.targetSymbol, m_values.targetValue);
    m_values.baseValue = amountOf(m_values.baseSymbol, m_values.baseValue);
    // Closing the overlay can destroy this form, so the values and the callback are copied to
    // locals first and no member is used after the close.
    const CurrencyValues confirmed = m_values;
    OnConfirm callback = m_onConfirm;
    if (ModalOverlay* overlay = ModalOverlay::enclosing(this))
        overlay->close();
    if (callback)
        callback(confirmed);
    return true;
}

} // namespace zv
