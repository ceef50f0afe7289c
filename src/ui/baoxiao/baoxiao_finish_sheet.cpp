/*
 * Builds and runs the form that reimburses the chosen bills: target account, amount, time and a
 * Done button. The input lives in `m_state`; the row handlers change it and `refresh` then writes
 * the texts from it. Done runs `onNext`, which checks the currencies and either stops with a note,
 * opens the conversion dialog or asks for confirmation. Confirming starts `doBaoXiao`, which
 * awaits the presenter and on success resets the state and clears the shared selection. The form
 * can be destroyed while a dialog or that task is open, so the callbacks hold guarded pointers to
 * it.
 */
#include "ui/baoxiao/baoxiao_finish_sheet.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "core/format_money.h"
#include "core/server_host_config.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/baoxiao/bx_presenter_impl.h"
#include "ui/baoxiao/select_bill_notifier.h"
#include "ui/currency/currency_dialogs.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/input/money_input.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kRowHeight = 56;

QString moneyText(double value, const QString& sign)
{
    MoneyFormatOptions options;
    options.currencySign = sign;
    return formatMoney(value, options);
}

/// One row of the form: the label on the left, the caller's column on the
/// right, then the arrow; a tap runs the row's action.
TapSurface* makeRow(QWidget* parent, const QString& objectName, QWidget* leading, QWidget* trailing,
                    std::function<void()> onTap)
{
    auto* row = new TapSurface(parent);
    row->setObjectName(objectName);
    row->setMinimumHeight(kRowHeight);
    row->setBottomLine(0.5);
    row->setOnTap(std::move(onTap));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 12, 8);
    layout->setSpacing(8);
    layout->addWidget(leading);
    layout->addStretch(1);
    layout->addWidget(trailing);
    // Created without a parent: the layout is already set on the row and hands the arrow over to
    // it.
    layout->addWidget(new ArrowIndicatorRightWidget());
    return row;
}

// Without a colour the label keeps following the application palette. With one, the text colour is
// pinned and does not follow a theme change until somebody sets it again.
QLabel* plainLabel(const QString& text, QWidget* parent, int size = 15, std::optional<QColor> color = std::nullopt)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(size);
    label->setFont(font);
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

// `m_state` is built from the member, since the parameter is empty after the move. This relies on
// `m_selection` being declared before it in the class.
BoxiaoFinishSheet::BoxiaoFinishSheet(std::shared_ptr<SelectBillNotifier> selection, bool asSheet, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection)), m_asSheet(asSheet),
      m_state(m_selection, Clock::instance().now())
{
    setObjectName(QStringLiteral("BoxiaoFinishSheet"));
    // Both switches are read once, before `build`, which decides by `assetOpen` whether there is
    // an account row at all. A form already open does not notice a later change of these settings.
    m_state.assetOpen = UserApiConfigs::isAssetOpen();
    m_state.timeOpen = UserApiConfigs::isBillTimeOpen();
    // The hook may be unset, and calling an empty `std::function` would throw.
    m_state.loadLastInAsset(CoreHooks::userId ? CoreHooks::userId() : QString());
    build();
    connect(m_selection.get(), &SelectBillNotifier::changed, this, &BoxiaoFinishSheet::refresh);
    // Needs the labels made by `build`; it fills in the first texts, as the labels start out
    // empty.
    refresh();
    // The help icon and the texts' colours are the theme's when they were set.
    new ThemeChangeWatcher(this, [this] {
        // `refresh` does not touch the icon, so it is rendered again separately.
        paintHelpIcon();
        refresh();
    });
}

// The colour is rendered into the icon's pixels, so a new theme needs a new icon. The pixel ratio
// keeps it sharp on scaled screens.
void BoxiaoFinishSheet::paintHelpIcon()
{
    m_moneyHelp->setIcon(
        QIcon(SvgPicture::render(QStringLiteral("assets/icons/ic_help_outline.svg"), QSize(16, 16),
                                 devicePixelRatioF(), ThemeHelper::currentTheme().hintColor)));
}

BoxiaoFinishSheet::~BoxiaoFinishSheet() = default;

void BoxiaoFinishSheet::build()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    // Shared by the handlers below, which check it before they use the form.
    QPointer<BoxiaoFinishSheet> self(this);

    // With the asset feature off the row is left out, and `refresh` skips the account part by
    // testing `m_accountName`.
    if (m_state.assetOpen) {
        auto* column = new QWidget(this);
        auto* box = new QVBoxLayout(column);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(2);
        m_accountName = plainLabel(QString(), column);
        m_accountName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_converted = plainLabel(QString(), column, 12, theme.hintColor);
        m_converted->setObjectName(QStringLiteral("bx_converted"));
        m_converted->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->addWidget(m_accountName);
        box->addWidget(m_converted);
        m_accountRow = makeRow(this, QStringLiteral("bx_account_row"), plainLabel(S::baoxiao_in_assest(), this),
                               column, [self] {
                                   if (self)
                                       self->chooseAccount();
                               });
        layout->addWidget(m_accountRow);
    }

    auto* moneyLead = new QWidget(this);
    auto* lead = new QHBoxLayout(moneyLead);
    lead->setContentsMargins(0, 0, 0, 0);
    lead->setSpacing(4);
    lead->addWidget(plainLabel(S::baoxiao_money(), moneyLead));
    auto* help = new QToolButton(moneyLead);
    help->setObjectName(QStringLiteral("bx_money_help"));
    help->setAutoRaise(true);
    help->setIconSize(QSize(16, 16));
    // Has to be set before `paintHelpIcon`, which writes through this member.
    m_moneyHelp = help;
    paintHelpIcon();
    connect(help, &QToolButton::clicked, this, [self] {
        if (self)
            self->showMoneyTipsSheet();
    });
    lead->addWidget(help);
    auto* moneyColumn = new QWidget(this);
    auto* moneyBox = new QVBoxLayout(moneyColumn);
    moneyBox->setContentsMargins(0, 0, 0, 0);
    moneyBox->setSpacing(2);
    m_money = new AmountLabel(QString(), moneyColumn);
    m_money->setObjectName(QStringLiteral("bx_money"));
    m_money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_moneyTotal = plainLabel(QString(), moneyColumn, 12, theme.hintColor);
    m_moneyTotal->setObjectName(QStringLiteral("bx_money_total"));
    m_moneyTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    moneyBox->addWidget(m_money);
    moneyBox->addWidget(m_moneyTotal);
    m_moneyRow = makeRow(this, QStringLiteral("bx_money_row"), moneyLead, moneyColumn, [self] {
        if (self)
            self->showInputMoney();
    });
    layout->addWidget(m_moneyRow);

    m_time = plainLabel(QString(), this);
    m_time->setObjectName(QStringLiteral("bx_time"));
    m_timeRow = makeRow(this, QStringLiteral("bx_time_row"), plainLabel(S::baoxiao_time(), this), m_time, [self] {
        if (self)
            self->chooseTime();
    });
    layout->addWidget(m_timeRow);

    // The button takes a plain callback, so the coroutine is handed to `startTask` and the click
    // returns without waiting for it.
    m_done = new ProcessButton(S::baoxiao_done(), [self] {
        if (self)
            startTask(self->onNext());
    });
    m_done->setObjectName(QStringLiteral("bx_done"));
    auto* buttonBox = new QHBoxLayout;
    buttonBox->setContentsMargins(16, 16, 16, 0);
    buttonBox->addWidget(m_done);
    layout->addLayout(buttonBox);
}

// Rewrites the changing texts from `m_state` and the selection. It is cheap to repeat and runs
// after each accepted input as well as on the selection's signal.
void BoxiaoFinishSheet::refresh()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (m_accountName) {
        QPalette palette = m_accountName->palette();
        if (m_state.account) {
            m_accountName->setText(m_state.account->name);
            palette.setColor(QPalette::WindowText, theme.scheme.onSurface);
        } else {
            m_accountName->setText(S::common_not_select());
            palette.setColor(QPalette::WindowText, theme.hintColor);
        }
        m_accountName->setPalette(palette);
        const QString converted = m_state.convertedLine();
        m_converted->setText(converted);
        // An empty line is hidden, so it takes no height and the account name stands alone in the
        // row.
        m_converted->setVisible(!converted.isEmpty());
    }
    const QString sign = m_state.srcCurrencySign();
    QPalette palette = m_money->palette();
    // With bills worth 100 and a custom amount of 80, the main line shows 80 in the secondary
    // colour and the small line below names the 100. Without a custom amount the main line shows
    // the 100 and the small line is hidden.
    if (m_state.customMoney) {
        m_money->setText(moneyText(*m_state.customMoney, sign));
        palette.setColor(QPalette::WindowText, theme.scheme.secondary);
        m_moneyTotal->setText(S::baoxiao_money_total_select() + S::common_colon() +
                              moneyText(m_state.selectMoney(), sign));
        m_moneyTotal->show();
    } else {
        m_money->setText(moneyText(m_state.selectMoney(), sign));
        palette.setColor(QPalette::WindowText, theme.scheme.onSurface);
        m_moneyTotal->hide();
    }
    m_money->setPalette(palette);
    m_time->setText(m_state.timeOpen ? time2DateTimeNoSecond(m_state.time.toSecsSinceEpoch())
                                     : format2Date(m_state.time));
}

// Lets the user pick an account or none at all. An empty choice comes through the same callback
// and clears the account.
void BoxiaoFinishSheet::chooseAccount()
{
    QPointer<BoxiaoFinishSheet> self(this);
    ChooseAssetSheetWidget::Options options;
    options.title = S::baoxiao_in_assest();
    options.canChooseNull = true;
    openSheet(this, [self, options](QWidget*) {
        return BasePage::create<ChooseAssetSheetWidget>(
            [self](const std::optional<Asset>& asset) {
                if (self)
                    self->onAccountChosen(asset);
            },
            options);
    });
}

void BoxiaoFinishSheet::onAccountChosen(const std::optional<Asset>& account)
{
    // The chooser is not passed to this method but looked up as the top overlay, so this should
    // run while the chooser is still the uppermost one.
    if (ModalOverlay* sheet = ModalOverlay::topOf(this))
        sheet->close();
    // Conversion values made for the former account are kept: the
    // completion asks again when the new account needs another currency.
    m_state.account = account;
    refresh();
}

void BoxiaoFinishSheet::showInputMoney()
{
    QPointer<BoxiaoFinishSheet> self(this);
    TextFieldAlertOptions options;
    options.keyboardType = Qt::ImhFormattedNumbersOnly;
    options.inputFormatters = [](QLineEdit* field) {
        installMoneyInput(field, MoneyInputLimits{2, 12});
        field->setAlignment(Qt::AlignCenter);
    };
    // The field starts with `finalMoney`, the same figure that `doBaoXiao` hands to the presenter.
    openTextFieldAlertDialog(this, S::baoxiao_custom_money(), QString(), moneyText(m_state.finalMoney(), QString()),
                             [self](const QString& text) {
                                 if (self)
                                     self->applyCustomText(text);
                             },
                             options);
}

void BoxiaoFinishSheet::applyCustomText(const QString& text)
{
    // A refused text ends with the toast, and the labels keep showing what they did.
    if (!m_state.setCustomText(text)) {
        toast(S::bill_money_too_large());
        return;
    }
    refresh();
}

void BoxiaoFinishSheet::showMoneyTipsSheet()
{
    // Collected before the sheet opens and copied into the builder, which therefore needs nothing
    // from the form.
    const QList<TileItem> items{
        {S::baoxiao_money_rule1_title(), S::baoxiao_money_rule1_hint(),
         ServerHostConfig::getResUrl(QStringLiteral("app/bx_money_order.svg"))},
        {S::baoxiao_money_rule2_title(), S::baoxiao_money_rule2_hint(),
         ServerHostConfig::getResUrl(QStringLiteral("app/bx_money_substract.svg"))},
        {S::baoxiao_money_rule3_title(), S::baoxiao_money_rule3_hint(),
         ServerHostConfig::getResUrl(QStringLiteral("app/bx_money_custom.svg"))},
    };
    openSheet(this, [items](QWidget*) {
        BaseTipsListSheet::Params params;
        params.title = S::baoxiao_money_rules();
        params.confirmText = S::common_i_see();
        params.onConfirm = [](QWidget* sheet) { closeSheet(sheet); };
        auto* sheet = new TileTipsListSheet(std::move(params), items);
        sheet->setObjectName(QStringLiteral("bx_money_rules"));
        return sheet;
    });
}

// Opens the date picker, with a time part when bill times are in use. The sheet and the form can
// go away independently, so each has its own guarded pointer.
void BoxiaoFinishSheet::chooseTime()
{
    DatePickerParams params;
    params.initDate = m_state.time;
    params.withTime = m_state.timeOpen;
    params.showQuickDates = true;
    QPointer<BoxiaoFinishSheet> self(this);
    openSheet(this, [self, params](QWidget* sheet) {
        QPointer<QWidget> holder(sheet);
        return new DatePickerWidget(
            params,
            [self, holder](const QDateTime& picked) {
                // The sheet is closed first and the form is checked afterwards, so a form that
                // went away meanwhile is not written to.
                if (holder)
                    closeSheet(holder);
                if (!self)
                    return;
                self->m_state.time = picked;
                self->refresh();
            },
            [holder] {
                // Cancelling closes the sheet and leaves the stored time as it was.
                if (holder)
                    closeSheet(holder);
            });
    });
}

// Checks the input and opens the matching dialog. Nothing is awaited here: the dialogs answer
// through callbacks, so no task hangs on while one is open.
QCoro::Task<void> BoxiaoFinishSheet::onNext()
{
    // The selection can be empty with the form still on screen, as the action panel keeps its
    // content while it slides out.
    if (m_busy || m_selection->isEmpty())
        co_return;
    QPointer<BoxiaoFinishSheet> self(this);
    switch (m_state.checkCurrency()) {
    case BaoxiaoFinishState::Check::Mixed: {
        DialogReactOptions options;
        options.withCancel = false;
        options.confirmText = S::common_i_see();
        options.themeColor = ThemeHelper::currentTheme().scheme.error;
        openDialogReact(this, S::common_tips(), S::baoxiao_can_not_select_multiple_currency(), options);
        co_return;
    }
    // Storing the converted values does not go on to the confirmation. The user taps Done again,
    // and `checkCurrency` then judges the new values.
    case BaoxiaoFinishState::Check::NeedConvert:
        CurrencyDialogs::instance().showConvert(this, kConvertBillType, m_state.account, m_state.convertStart(),
                                                [self](const CurrencyValues& values) {
                                                    if (!self)
                                                        return;
                                                    self->m_state.onConverted(values);
                                                    self->refresh();
                                                });
        co_return;
    case BaoxiaoFinishState::Check::Pass:
        break;
    }
    DialogReactOptions options;
    options.confirmCallback = [self] {
        if (self)
            startTask(self->doBaoXiao());
    };
    // The warning about a missing account makes sense just where one could have been chosen. With
    // the asset feature off, the ordinary question is asked.
    const QString message = m_state.assetOpen && !m_state.account ? S::baoxiao_finish_confirm_msg_without_asset()
                                                                  : S::baoxiao_finish_confirm_msg();
    openDialogReact(this, S::common_tips(), message, options);
}

QCoro::Task<void> BoxiaoFinishSheet::doBaoXiao()
{
    // `onNext` tested this too, but the dialog was open in between and another confirmation may
    // have started a run. The flag is set before the first suspension, so a second run ends here.
    if (m_busy)
        co_return;
    m_busy = true;
    m_done->setLoading(true);
    QPointer<BoxiaoFinishSheet> self(this);
    // A presenter set on the form takes precedence over the default one. The local pointer lives
    // in the coroutine frame and keeps the presenter alive during the wait, even if the form is
    // destroyed.
    const std::shared_ptr<IBxPresenter> presenter =
        m_presenter ? m_presenter : std::make_shared<BxPresenterImpl>();
    // Held locally for the same reason: it is still needed after the wait, when `clear` may lead
    // to the form's removal.
    const std::shared_ptr<SelectBillNotifier> selection = m_selection;
    const bool done = co_await presenter->doBaoxiao(m_state.account, selection->bills(), m_state.finalMoney(),
                                                    m_state.time, m_state.values);
    // From here on members may be used again; before this check `this` could point to a destroyed
    // form.
    if (!self)
        co_return;
    // Lifted on failure as well, so the user can try again with the same bills and input.
    m_busy = false;
    m_done->setLoading(false);
    if (!done)
        co_return;
    // The form resets its own state before it clears the selection, because clearing can run other
    // code that reacts to it. That is also why `self` is tested once more below.
    m_state.onDone();
    refresh();
    selection->clear();
    // An embedded form stays open: whether it remains on screen is up to the panel that holds it.
    if (self && m_asSheet)
        closeSheet(this);
}

} // namespace zv
