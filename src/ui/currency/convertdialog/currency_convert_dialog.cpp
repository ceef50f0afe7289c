/*
 * Converts an amount into another currency while keeping source amount, optional fee or coupon,
 * rate and target amount in step. The text fields hold the live amounts: typing a source, fee or
 * rate recomputes the target, typing a target recomputes the rate, and m_values takes the amounts
 * over only in confirm(). Currency codes go into m_values at once. The price records come from the
 * database when a converted amount was passed in, otherwise from the rate loader, and confirm()
 * needs them when the target is not the base currency.
 */
#include "ui/currency/convertdialog/currency_convert_dialog.h"

#include "core/decimal.h"
#include "core/format_money.h"
#include "core/toast.h"
#include "core/zv_money_formatter.h"
#include "db/currency_dao.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "model/home/home_state.h"
#include "net/catcher/start_task.h"
#include "net/currency_rate_loader.h"
#include "ui/currency/currency_choose_widget.h"
#include "ui/currency/currency_dialogs.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/input/money_input.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace zv {

namespace {

// Shared by the input filter and writeRate(), so a computed rate has no more places than a typed
// one. Small rates need them: with two places 0.0068 would turn into 0.01.
constexpr int kRateDecimals = 8;
constexpr int kRateLength = 20;

// For these bill types the target currency passed in is kept and the source currency can't be
// chosen.
bool isTransferLike(int billType)
{
    return billType == Bill::kTransfer || billType == Bill::kCreditRepay;
}

// A missing code, an empty code and a failed read all come back as nullopt; the failed read also
// leaves a warning in the log.
std::optional<Currency> findStored(const std::optional<QString>& code)
{
    if (!code || code->isEmpty())
        return std::nullopt;
    const auto found = CurrencyDao().findById(*code);
    if (!found.ok()) {
        qWarning() << "currency" << *code << "not read:" << found.error();
        return std::nullopt;
    }
    return found.value();
}

} // namespace

// The order matters: the base code is filled in first because applyTargetSymbol() falls back on
// it, the target code must be settled before buildView() puts it on its button, and the amounts
// can be written only once the fields exist. The values are copied, so the caller's own stay
// untouched while the user edits.
CurrencyConvertDialog::CurrencyConvertDialog(int billType, const std::optional<Asset>& asset,
                                             const CurrencyValues& values, OnConfirm onConfirm, QWidget* parent)
    : QWidget(parent), m_billType(billType), m_asset(asset),
      m_values(CurrencyValues::copy(&values).value_or(CurrencyValues())), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("CurrencyConvertDialog"));
    if (!m_values.baseSymbol || m_values.baseSymbol->isEmpty())
        m_values.baseSymbol = HomeState::instance().baseCurrency();
    applyTargetSymbol();
    buildView();

    writeAmount(m_source, m_values.srcValue, true);
    // A coupon is stored as a negative number. The field shows its size, and confirm() puts the
    // sign back.
    if (m_fee)
        writeAmount(m_fee, std::abs(m_values.srcFeeOrCoupon), true);
    writeAmount(m_target, m_values.targetValue, true);
    // The first rate follows from the amounts passed in: 100 and 725 give 7.25. Without a target
    // amount the base amount is used; with neither, the field stays empty until showEvent() has
    // the prices loaded.
    if (m_values.srcValue > 0 && m_values.targetValue > 0)
        writeRate(m_values.targetValue / m_values.srcValue);
    else if (m_values.srcValue > 0 && m_values.baseValue > 0)
        writeRate(m_values.baseValue / m_values.srcValue);
    refreshHint();
}

CurrencyConvertDialog* CurrencyConvertDialog::open(QWidget* context, int billType, const std::optional<Asset>& asset,
                                                   const CurrencyValues& values, OnConfirm onConfirm)
{
    auto* overlay = new DialogOverlay(false);
    overlay->attach(context);
    auto* dialog = new CurrencyConvertDialog(billType, asset, values, std::move(onConfirm));
    overlay->setBody(dialog);
    overlay->open(context);
    dialog->m_source->setFocus();
    return dialog;
}

// True when there is no asset, or when the amount is already in the asset's currency and only the
// base is left to convert to. With base CNY and an asset in USD, a USD amount gives true and goes
// to CNY, while a EUR amount gives false and goes to USD. An asset without a currency counts as
// one in the base currency.
bool CurrencyConvertDialog::targetIsBase(const std::optional<Asset>& asset, const QString& source,
                                         const QString& base)
{
    if (!asset)
        return true;
    return asset->currency.value_or(base) == source;
}

// Returns the title and the hint; the callers hide the hint label when the hint is empty. The
// order of the checks counts: transfer-like bills ignore toBase, and the refund and record texts
// are reached only when toBase is false.
QPair<QString, QString> CurrencyConvertDialog::targetTexts(int billType, bool toBase)
{
    if (isTransferLike(billType))
        return {S::currency_target_money(), QString()};
    if (toBase)
        return {S::currency_base(), S::currency_convert_to_base()};
    if (billType == Bill::kRefund)
        return {S::currency_target_money(), S::currency_refund_money_hint()};
    if (billType == Bill::kBaoxiaoRecord)
        return {S::currency_target_money(), S::currency_ed_baoxiao_money_hint_with_asset()};
    return {S::currency_out_money(), S::currency_out_money_hint()};
}

void CurrencyConvertDialog::applyTargetSymbol()
{
    if (isTransferLike(m_billType))
        return;
    const QString base = m_values.baseSymbol.value_or(QString());
    const QString source = m_values.srcSymbol.value_or(QString());
    // targetIsBase() is true without an asset, so the right-hand branch dereferences m_asset only
    // when it is set.
    m_values.targetSymbol = targetIsBase(m_asset, source, base) ? base : m_asset->currency.value_or(base);
}

QLineEdit* CurrencyConvertDialog::buildAmountField(const QString& name)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setPlaceholderText(ZVMoneyFormatter::getEmptyMoneyHint());
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installMoneyInput(field, ZVMoneyFormatter::getInputFormatterForMoney());
    return field;
}

// The label's minimum width lines the fields up in a column as long as the titles fit in it. The
// target row in buildView() repeats these measures.
QWidget* CurrencyConvertDialog::buildRow(const QString& label, QLineEdit* field, QWidget* trailing)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(10);
    auto* text = new PlainLabel(label, row);
    text->setMinimumWidth(56);
    layout->addWidget(text);
    layout->addWidget(field, 1);
    if (trailing)
        layout->addWidget(trailing);
    return row;
}

void CurrencyConvertDialog::buildView()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QString base = m_values.baseSymbol.value_or(QString());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(0);

    column->addWidget(ZVDialogReact::buildTitleLabel(S::currency_convert_title(), this));
    auto* tips = new PlainLabel(S::currency_convert_tips(), this);
    tips->setAlignment(Qt::AlignCenter);
    tips->setWordWrap(true);
    applyTextStyle(tips, buildHintTextStyle(theme.hintColor));
    column->addWidget(tips);
    column->addSpacing(8);

    const auto divider = [this, column] {
        auto* line = new QWidget(this);
        line->setFixedHeight(1);
        column->addWidget(divideWidget(line, true));
    };
    // For the callbacks handed to other widgets as plain functions. The connections below that
    // name this dialog as context end with it and need no such guard.
    QPointer<CurrencyConvertDialog> self(this);

    m_source = buildAmountField(QStringLiteral("convertSource"));
    m_sourceButton = new CurrencyChooseWidget(
        m_values.srcSymbol.value_or(QString()),
        [self] {
            if (self)
                self->chooseSourceSymbol();
        },
        !isTransferLike(m_billType), this);
    m_sourceButton->setObjectName(QStringLiteral("convertSourceCurrency"));
    column->addWidget(buildRow(S::amount(), m_source, m_sourceButton));
    // textEdited reports typing but not setText(). With textChanged, writing the target from here
    // would run onTargetChanged() and rewrite the rate.
    connect(m_source, &QLineEdit::textEdited, this, [this] { onSourceChanged(); });

    // Without a fee or coupon there is no such row, so other code has to check m_fee and
    // m_feeButton before using them directly.
    if (m_values.srcFeeOrCoupon != 0) {
        divider();
        m_fee = buildAmountField(QStringLiteral("convertFee"));
        m_feeButton = new CurrencyChooseWidget(m_values.srcSymbol.value_or(QString()), {}, false, this);
        // The sign picks the label: 5 is a fee, -5 a coupon.
        column->addWidget(buildRow(m_values.srcFeeOrCoupon > 0 ? S::fee() : S::coupon(), m_fee, m_feeButton));
        connect(m_fee, &QLineEdit::textEdited, this, [this] { onFeeChanged(); });
    }

    divider();
    m_rate = new QLineEdit(this);
    m_rate->setObjectName(QStringLiteral("convertRate"));
    m_rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installMoneyInput(m_rate, ZVMoneyFormatter::getInputFormatterForMoney(kRateDecimals, kRateLength));
    connect(m_rate, &QLineEdit::textEdited, this, [this] { onRateChanged(); });
    // Page 0 is the button and page 1 the spinner. setLoading() selects them by index, so the
    // order of the two addWidget() calls must stay. The button can't be clicked while the spinner
    // covers it, and the fixed size keeps the row from shifting.
    m_refresh = new QStackedWidget(this);
    m_refresh->setObjectName(QStringLiteral("convertRefresh"));
    m_refresh->setFixedSize(32, 32);
    auto* refreshButton = new QToolButton(m_refresh);
    refreshButton->setObjectName(QStringLiteral("convertRefreshButton"));
    refreshButton->setAutoRaise(true);
    // A click on refresh leaves the focus in the field being edited.
    refreshButton->setFocusPolicy(Qt::NoFocus);
    const auto paintRefresh = [refreshButton] {
        refreshButton->setIcon(KitIcon::icon(KitIcon::Kind::Refresh, ThemeHelper::currentTheme().hintColor));
    };
    paintRefresh();
    // The icon is a picture in the theme's hint colour: drawn again in the new one's.
    new ThemeChangeWatcher(refreshButton, paintRefresh);
    refreshButton->setToolTip(S::currency_price());
    connect(refreshButton, &QToolButton::clicked, this, [this] { autoConvert(); });
    m_refresh->addWidget(refreshButton);
    auto* spinnerBox = new QWidget(m_refresh);
    auto* spinnerLayout = new QHBoxLayout(spinnerBox);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new ActivityIndicator(16, theme.hintColor, spinnerBox);
    new ThemeChangeWatcher(spinner, [spinner] { spinner->setColor(ThemeHelper::currentTheme().hintColor); });
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_refresh->addWidget(spinnerBox);
    column->addWidget(buildRow(S::currency_price(), m_rate, m_refresh));

    divider();
    const auto [title, hint] = targetTexts(m_billType, targetIsBase(m_asset, m_values.srcSymbol.value_or(QString()), base));
    // Built here and not by buildRow() because setSourceSymbol() later changes the title and needs
    // its label. Margins, spacing and minimum width must match those of buildRow().
    auto* targetRow = new QWidget(this);
    auto* targetLayout = new QHBoxLayout(targetRow);
    targetLayout->setContentsMargins(0, 8, 0, 8);
    targetLayout->setSpacing(10);
    m_targetTitle = new PlainLabel(title, targetRow);
    m_targetTitle->setObjectName(QStringLiteral("convertTargetTitle"));
    m_targetTitle->setMinimumWidth(56);
    targetLayout->addWidget(m_targetTitle);
    m_target = buildAmountField(QStringLiteral("convertTarget"));
    connect(m_target, &QLineEdit::textEdited, this, [this] { onTargetChanged(); });
    targetLayout->addWidget(m_target, 1);
    m_targetButton = new CurrencyChooseWidget(m_values.targetSymbol.value_or(QString()), {}, false, this);
    m_targetButton->setObjectName(QStringLiteral("convertTargetCurrency"));
    targetLayout->addWidget(m_targetButton);
    column->addWidget(targetRow);
    // Under the row at its full width: beside the title it wrapped to four lines on a phone.
    m_targetHint = new PlainLabel(hint, this);
    m_targetHint->setObjectName(QStringLiteral("convertTargetHint"));
    m_targetHint->setWordWrap(true);
    applyTextStyle(m_targetHint, buildHintTextStyle(theme.hintColor, 11));
    m_targetHint->setVisible(!hint.isEmpty());
    column->addWidget(m_targetHint);

    m_hint = new PlainLabel(QString(), this);
    m_hint->setObjectName(QStringLiteral("convertFormula"));
    m_hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_hint->setWordWrap(true);
    applyTextStyle(m_hint, buildHintTextStyle(theme.hintColor));
    column->addWidget(m_hint);
    column->addSpacing(20);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* cancelButton = ZVDialogReact::buildCancelButton(this);
    cancelButton->setObjectName(QStringLiteral("convertCancel"));
    buttons->addWidget(cancelButton, 1);
    auto* confirmButton = new ZVDialogButton(S::common_confirm(), theme.scheme.secondary, Qt::white,
                                             [self] {
                                                 if (self)
                                                     self->confirm();
                                             },
                                             this);
    confirmButton->setObjectName(QStringLiteral("convertConfirm"));
    buttons->addWidget(confirmButton, 1);
    column->addLayout(buttons);

    // Tab follows the rows from top to bottom, and the fee joins the chain only when its row was
    // made.
    QList<QWidget*> order{m_source};
    if (m_fee)
        order << m_fee;
    order << m_rate << m_target;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // Enter and Esc pass from the fields (which ignore them) to keyPressEvent.
    for (QWidget* w : order)
        w->setMinimumWidth(96);
    setMinimumWidth(300);
}

void CurrencyConvertDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A dialog can be shown more than once. Without this flag a second show could load rates again
    // and overwrite what the user has typed.
    if (m_started)
        return;
    m_started = true;
    QPointer<CurrencyConvertDialog> self(this);
    // Runs from the event loop, after the show event has been handled, and not in the middle of
    // it.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // Amounts passed in are kept, and only the price records are read for confirm().
        // autoConvert() would replace the rate and the target with current ones.
        if (self->m_values.targetValue > 0 || self->m_values.baseValue > 0)
            self->loadStoredRecords();
        else
            self->autoConvert();
    });
}

void CurrencyConvertDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm();
        // Accepted even when confirm() refuses the input, so that Enter does not travel on to the
        // parent widget.
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CurrencyConvertDialog::setLoading(bool on)
{
    m_loading = on;
    m_refresh->setCurrentIndex(on ? 1 : 0);
}

// Leaves the fields alone. A currency that can't be read leaves its record empty, which matters in
// confirm() when the target is not the base currency.
void CurrencyConvertDialog::loadStoredRecords()
{
    setLoading(true);
    m_sourceRecord = findStored(m_values.srcSymbol);
    m_targetRecord = findStored(m_values.targetSymbol);
    m_baseRecord = findStored(m_values.baseSymbol);
    setLoading(false);
}

// Replaces the rate and the target, typed ones included, with values from the loaded prices. If
// loading fails, the fields and the earlier records stay as they were.
void CurrencyConvertDialog::autoConvert()
{
    setLoading(true);
    QPointer<CurrencyConvertDialog> self(this);
    startTask(CurrencyRateLoader::loadCurrency(
        m_values.srcSymbol, m_values.targetSymbol, m_values.baseSymbol.value_or(QString()),
        [self](const std::optional<Currency>& source, const std::optional<Currency>& target,
               const std::optional<Currency>& base) {
            if (!self)
                return;
            self->setLoading(false);
            // A missing base record is let through: the rate needs just the other two, and
            // confirm() checks the base when it has to.
            if (!source || !target) {
                toast(S::currency_rate_load_failed());
                return;
            }
            self->m_sourceRecord = source;
            self->m_targetRecord = target;
            self->m_baseRecord = base;
            // Both prices are in the same unit, so their quotient is the rate: 7.2 for the source
            // and 0.05 for the target give 144. A target price of 0 would divide by zero; the 0
            // passed instead makes writeRate() clear the field.
            self->writeRate(target->baseprice > 0 ? source->baseprice / target->baseprice : 0);
            // writeRate() does not emit textEdited, so the target and the formula have to be
            // brought up to date by this call.
            self->onRateChanged();
        }));
}

void CurrencyConvertDialog::chooseSourceSymbol()
{
    // Taken away before the list opens, so that the field underneath no longer receives keys.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QPointer<CurrencyConvertDialog> self(this);
    CurrencyDialogs::instance().showCurrencyList(this, S::currency_manage_title(), [self](const QString& code) {
        if (self)
            self->setSourceSymbol(code);
    });
}

// The steps build on each other: applyTargetSymbol() reads the new source code, the target button
// shows its result, and autoConvert() loads the prices for the new pair. The fee is in the source
// currency, so its button changes too.
void CurrencyConvertDialog::setSourceSymbol(const QString& code)
{
    m_values.srcSymbol = code;
    applyTargetSymbol();
    m_sourceButton->setCode(code);
    if (m_feeButton)
        m_feeButton->setCode(code);
    m_targetButton->setCode(m_values.targetSymbol.value_or(QString()));
    const auto [title, hint] =
        targetTexts(m_billType, targetIsBase(m_asset, code, m_values.baseSymbol.value_or(QString())));
    m_targetTitle->setText(title);
    m_targetHint->setText(hint);
    m_targetHint->setVisible(!hint.isEmpty());
    autoConvert();
}

// A null field counts as 0, so m_fee can be read without asking whether its row exists.
double CurrencyConvertDialog::read(const QLineEdit* field) const
{
    return field ? ZVMoneyFormatter::string2Double(field->text().trimmed()) : 0;
}

// With the flag set, 0, negative values and NaN clear the field and the placeholder shows; without
// it the value is written as it is. Thousands separators are left out because the text stays
// editable and is parsed again by read().
void CurrencyConvertDialog::writeAmount(QLineEdit* field, double value, bool emptyWhenNotPositive)
{
    if (emptyWhenNotPositive && !(value > 0)) {
        field->clear();
        return;
    }
    MoneyFormatOptions options;
    options.withThousands = false;
    field->setText(formatMoney(value, options));
}

void CurrencyConvertDialog::writeRate(double rate)
{
    // The first test catches 0, negative values and NaN, but infinity is greater than 0 and needs
    // the second one.
    if (!(rate > 0) || !std::isfinite(rate)) {
        m_rate->clear();
        return;
    }
    MoneyFormatOptions options;
    options.decimals = kRateDecimals;
    options.withThousands = false;
    m_rate->setText(formatMoney(rate, options));
}

// The fee comes off before the conversion: 100 with a fee of 2 at 7.25 gives 98 * 7.25 = 710.5. A
// coupon lowers the target in the same way, since its field holds a positive size.
void CurrencyConvertDialog::computeTarget()
{
    const double target = Decimal::sub(read(m_source), read(m_fee)) * read(m_rate);
    writeAmount(m_target, target, false);
}

void CurrencyConvertDialog::onSourceChanged()
{
    computeTarget();
    refreshHint();
}

void CurrencyConvertDialog::onFeeChanged()
{
    computeTarget();
    refreshHint();
}

void CurrencyConvertDialog::onRateChanged()
{
    computeTarget();
    refreshHint();
}

// The typed target stands and the rate gives way: 725 for 100 gives 7.25. Writing the rate does
// not start onRateChanged(), so the target is not overwritten while the user types.
void CurrencyConvertDialog::onTargetChanged()
{
    const double source = read(m_source);
    // No rate follows from a source of 0.
    writeRate(source > 0 ? read(m_target) / source : 0);
    refreshHint();
}

void CurrencyConvertDialog::refreshHint()
{
    const double source = read(m_source);
    const double rate = read(m_rate);
    if (!(source > 0) || !(rate > 0)) {
        m_hint->clear();
        return;
    }
    const QString sourceText = m_source->text().trimmed();
    const QString rateText = m_rate->text().trimmed();
    // A value other than 0 also proves that m_fee exists, so its text can be read directly.
    if (read(m_fee) != 0) {
        m_hint->setText(QStringLiteral("≈(") + sourceText + QLatin1Char('-') + m_fee->text().trimmed() +
                        QStringLiteral(")*") + rateText);
    } else {
        m_hint->setText(QStringLiteral("≈") + sourceText + QLatin1Char('*') + rateText);
    }
}

// A failed check shows a toast, returns false and leaves the dialog open for correction. On true
// the overlay has been told to close and the callback, if there is one, has run.
bool CurrencyConvertDialog::confirm()
{
    const double a = read(m_source);
    const double b = read(m_target);
    const double c = read(m_fee);
    // Written as negated comparisons so that NaN is refused along with 0 and negative amounts.
    if (!(a > 0) || !(b > 0)) {
        toast(S::currency_convert_amount_required());
        return false;
    }
    m_values.srcValue = a;
    m_values.targetValue = b;
    // The sign of the stored value still tells a fee from a coupon, since the field holds no sign.
    // Either may equal the source amount but not exceed it: 120 on 100 is refused.
    if (m_values.srcFeeOrCoupon > 0) {
        if (a < c) {
            toast(S::bill_fee_can_not_than_total_money());
            return false;
        }
        m_values.srcFeeOrCoupon = c;
    } else if (m_values.srcFeeOrCoupon < 0) {
        // Back to the stored form: a coupon shown as 5 becomes -5.
        m_values.srcFeeOrCoupon = -c;
        if (a < c) {
            toast(S::bill_coupon_can_not_than_total_money());
            return false;
        }
    }
    // When the target is the base currency, the target amount already is the base amount and no
    // price is needed.
    if (m_values.baseSymbol == m_values.targetSymbol) {
        m_values.baseValue = m_values.targetValue;
    } else {
        // The base amount needs both prices; without them it would be 0 or infinite.
        if (!m_sourceRecord || !m_baseRecord || !(m_sourceRecord->baseprice > 0) || !(m_baseRecord->baseprice > 0)) {
            toast(S::currency_rate_load_failed());
            return false;
        }
        // The full source amount is priced in base currency: 100 at a price of 7.2 against a base
        // price of 1 gives 720.
        m_values.baseValue = Decimal::multiple(m_values.srcValue, m_sourceRecord->baseprice / m_baseRecord->baseprice);
    }
    // Copied before closing, because closing may destroy this dialog together with m_values and
    // m_onConfirm. After close() no member may be used.
    const CurrencyValues confirmed = m_values;
    OnConfirm callback = m_onConfirm;
    if (ModalOverlay* overlay = ModalOverlay::enclosing(this))
        overlay->close();
    if (callback)
        callback(confirmed);
    return true;
}

// The callback is not run, and as the edits went into the dialog's own copy, the caller's values
// are unchanged.
void CurrencyConvertDialog::cancel()
{
    if (ModalOverlay* overlay = ModalOverlay::enclosing(this))
        overlay->close();
}

} // namespace zv
