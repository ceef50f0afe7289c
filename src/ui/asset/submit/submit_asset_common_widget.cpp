/*
 * Builds the account editor and keeps its rows in step with `SubmitAssetForm`, which holds the
 * values. The name, the remark and the save button are built once; the other rows are thrown away
 * and built anew from the form whenever it signals `changed`. Data therefore runs in a circle: a
 * row action copies the typed texts into the form with `storeTexts`, changes one value and emits
 * `changed`, and a queued `rebuildRows` shows the result. The copy has to come before the emit, or
 * a typed balance is lost. Sheets and dialogs hold the editor through a `QPointer`, as it may be
 * gone when they answer.
 */
#include "ui/asset/submit/submit_asset_common_widget.h"

#include "core/format_money.h"
#include "core/money_input_limits.h"
#include "core/responsive.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/currency_dao.h"
#include "i18n/s.h"
#include "model/credit_info.h"
#include "ui/asset/asset_form_opener.h"
#include "ui/asset/assettype/choose_asset_type_sheet.h"
#include "ui/asset/build_asset_icon.h"
#include "ui/asset/choose_date_sheet.h"
#include "ui/asset/diff/asset_diff_page.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/asset/submit/set_credit_limit_widget.h"
#include "ui/asset/submit/set_credit_pay_date_sheet.h"
#include "ui/asset/submit/submit_asset_form.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/input/money_input.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/kit/tips/index_tips_list_sheet.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

QLabel* editorValueLabel(const QString& text, const QColor& color, QWidget* parent = nullptr)
{
    auto* label = new PlainLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The trailing part of a date row: the value with a clear button, or
// "Please select" and an arrow in the hint colour.
QWidget* editorDateTrailing(const std::optional<QString>& value, std::function<void()> onClear,
                            const QString& name)
{
    // Only a missing value gives the "Please select" look without a clear button. The caller has
    // to turn its own "not set" mark, such as a state day of -1, into `nullopt` first.
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (!value) {
        row->addWidget(editorValueLabel(S::common_to_select(), theme.hintColor, box));
        row->addWidget(new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, theme.hintColor,
                                                     true, box));
        return box;
    }
    auto* label = new ElidedLabel(*value, box);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme.scheme.secondary);
    label->setPalette(palette);
    label->setObjectName(name);
    row->addWidget(label);
    auto* clear = new QToolButton(box);
    // The button's name is derived from the label's: "payDateText" gives "payDateTextClear".
    clear->setObjectName(name + QStringLiteral("Clear"));
    clear->setAutoRaise(true);
    clear->setIconSize(QSize(20, 20));
    // The theme is read inside the lambda on each call, not taken from `theme` above. The icon is
    // drawn in a fixed colour, so a theme change needs a fresh drawing with the new hint colour.
    const auto paintClear = [clear] {
        clear->setIcon(KitIcon::icon(KitIcon::Kind::Close, ThemeHelper::currentTheme().hintColor, 20));
    };
    paintClear();
    new ThemeChangeWatcher(clear, paintClear);
    QObject::connect(clear, &QToolButton::clicked, box, [onClear] {
        if (onClear)
            onClear();
    });
    row->addWidget(clear);
    return box;
}

// Empties a layout whose direct items are widgets. `takeAt(0)` hands over the item until none is
// left; deleting the item does not delete its widget, so the widget is handled separately. A
// layout nested directly in this one would not have its widgets removed, so add rows as widgets.
void clearEditorLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, as the row may still be inside one of its own
            // signal handlers. Hiding it now keeps the old row from showing beside its replacement
            // until then.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// Pads the day to two digits between the translated prefix and suffix: 5 becomes "05", 31 stays
// "31".
QString editorTwoDigitDay(int day)
{
    return S::account_pay_date_fix_prefix() + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) +
           S::account_pay_date_fix_suffix();
}

} // namespace

SubmitAssetCommonWidget* SubmitAssetCommonWidget::show(QWidget* context, SubmitAssetCommonOptions options)
{
    return openAssetForm<SubmitAssetCommonWidget>(context, std::move(options));
}

// Builds the lasting parts and wires the form to the screen; `rebuildRows` at the end adds the
// first set of changing rows. The options are copied into the state and then moved into the form.
// This relies on `m_state` being declared before `m_form`, since members are initialised in the
// order of their declaration; swapping the two would hand the state emptied options.
SubmitAssetCommonWidget::SubmitAssetCommonWidget(Key key, SubmitAssetCommonOptions options, QWidget* parent)
    : BasePage(key, parent), m_state(new SubmitAssetCommonState(options, this)),
      m_form(new SubmitAssetForm(std::move(options), m_state, this))
{
    setObjectName(QStringLiteral("SubmitAssetCommonWidget"));
    setAutoFillBackground(true);
    setMinimumWidth(400);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = title();
    m_appBar = new ZVAppBar(bar, this);
    column->addWidget(m_appBar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The form follows the window's width; long values elide instead.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(16, 12, 16, 16);
    content->setSpacing(0);
    // The body is laid out as `m_before`, name, remark, `m_credit`, `m_after`. The three layouts
    // are refilled on each rebuild, while the name and remark items between them stay, so typing
    // there is not interrupted by a change elsewhere in the form.
    m_before = new QVBoxLayout;
    m_before->setSpacing(0);
    content->addLayout(m_before);

    OptionEditItem::Options nameOptions;
    nameOptions.hintText = S::common_click_to_input();
    nameOptions.lengthLimit = SubmitAssetForm::kNameMax;
    // Enter in the name field moves on to the remark. The remark item is created further down, so
    // the pointer is looked up when the key is pressed, not captured here.
    nameOptions.onFieldSubmitted = [this](const QString&) {
        if (m_remark && m_remark->field())
            m_remark->field()->setFocus();
    };
    m_name = new OptionEditItem(S::asset_submit_name(), nameOptions, body);
    m_name->setObjectName(QStringLiteral("assetNameItem"));
    m_name->setText(m_form->name);
    content->addWidget(m_name);

    OptionEditItem::Options remarkOptions;
    remarkOptions.lengthLimit = SubmitAssetForm::kRemarkMax;
    remarkOptions.maxLine = 4;
    m_remark = new OptionEditItem(S::remark_not_must(), remarkOptions, body);
    m_remark->setObjectName(QStringLiteral("assetRemarkItem"));
    m_remark->setText(m_form->remark);
    content->addWidget(m_remark);

    m_credit = new QVBoxLayout;
    m_credit->setSpacing(0);
    content->addLayout(m_credit);
    m_after = new QVBoxLayout;
    m_after->setSpacing(0);
    content->addLayout(m_after);
    content->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Save stays in view under the form, however many rows a card adds.
    auto* saveRow = new QVBoxLayout;
    saveRow->setContentsMargins(16, 12, 16, 16);
    m_save = new ProcessButton(
        S::common_save(), [this] { onSave(); }, this);
    m_save->setObjectName(QStringLiteral("assetSaveButton"));
    saveRow->addWidget(m_save);
    column->addLayout(saveRow);

    // Through these hooks the form reaches the screen without knowing the widget: it can focus the
    // name, show the dialog about unsynced data and open the page for a balance difference. They
    // capture a plain `this`, which fits because the form is a child of this widget.
    m_form->hooks.focusName = [this] {
        if (m_name->field())
            m_name->field()->setFocus();
    };
    m_form->hooks.showUnsyncedDialog = [this] {
        DialogReactOptions dialog;
        dialog.withCancel = false;
        dialog.confirmText = S::common_ok();
        openDialogReact(this, S::common_tips(), S::asset_submit_diff_has_unsync_data(), std::move(dialog));
    };
    m_form->hooks.openDiffPage = [this](std::function<void(const std::optional<AssetDiffParams>&)> onResult,
                                        double newTotal, double oldTotal) -> QObject* {
        return AssetDiffPage::show(this, std::move(onResult), newTotal, oldTotal);
    };
    // This runs directly inside the emit, so the balance field counts as stale from that moment,
    // while the rebuild itself comes in a later pass of the event loop. With `this` as the
    // context, a queued rebuild is dropped if the editor is destroyed first.
    connect(m_form, &SubmitAssetForm::changed, this, [this] {
        // Until the rows are rebuilt the form holds the newer balance (a
        // load may have just replaced it); the old field must not undo it.
        m_balanceStale = true;
        // The row whose action changed the form may be the caller.
        QMetaObject::invokeMethod(
            this, [this] { rebuildRows(); }, Qt::QueuedConnection);
    });
    connect(m_form, &SubmitAssetForm::busyChanged, this, [this](bool busy) { m_save->setLoading(busy); });
    connect(m_state, &SubmitAssetCommonState::closeRequested, this, &SubmitAssetCommonWidget::closeEditor);
    rebuildRows();
}

void SubmitAssetCommonWidget::initState()
{
    QPointer<SubmitAssetCommonWidget> self(this);
    // A zero timer starts the form's loading steps only after control is back in the event loop,
    // so whatever they signal cannot reach an editor that is still being set up by its caller.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_form->initAssetType();
        self->m_form->loadTotalInstall();
        self->m_form->checkSharedByOthers();
    });
}

void SubmitAssetCommonWidget::useCloseButton()
{
    // The returned bar has to be kept, because `rebuildRows` writes later titles through
    // `m_appBar`.
    m_appBar = replaceWithClosingBar(this, m_appBar, title());
}

QString SubmitAssetCommonWidget::title() const
{
    return m_form->title();
}

// Names the row and registers it for `row()`, but does not put it in a layout; the caller does
// that with the returned pointer. Under "limit", for example, the object name becomes
// "assetRow_limit". Names must be unique within one rebuild, as a second insert under the same
// name replaces the first.
QWidget* SubmitAssetCommonWidget::addRow(const QString& name, QWidget* row)
{
    row->setObjectName(QStringLiteral("assetRow_") + name);
    m_rowByName.insert(name, row);
    return row;
}

// Copies what was typed into the form; call it before changing any form value and before saving.
// Name and remark are copied in every case, the balance only while its field is current. Say a
// load sets the form's balance to 300 while the field still shows 0: `changed` has marked the
// field stale, so a save before the rebuild keeps 300.
void SubmitAssetCommonWidget::storeTexts()
{
    m_form->name = m_name->text();
    m_form->remark = m_remark->text();
    if (m_balance && !m_balanceStale)
        m_form->balance = m_balance->text();
}

// Discards the changing rows and creates them again from the form, which decides which ones
// appear: the limit, the dates and the day-count switch exist for credit accounts only. The name
// and remark items are not refreshed here, so a new value set in the form for either of them would
// not show.
void SubmitAssetCommonWidget::rebuildRows()
{
    // The form holds the texts: every action that changes it stores them
    // first, and a load (the installment debt) may have replaced the balance.
    m_rowByName.clear();
    clearEditorLayout(m_before);
    clearEditorLayout(m_credit);
    clearEditorLayout(m_after);
    // The old balance item is now waiting for deletion, so the pointer must not outlive it. The
    // stale mark can go as well, since the new item is filled from the form further down in this
    // same call.
    m_balance = nullptr;
    m_balanceStale = false;
    // The title depends on the chosen type, so it is written again on each rebuild.
    if (m_appBar->titleLabel())
        m_appBar->titleLabel()->setText(title());
    const ThemeData& theme = ThemeHelper::currentTheme();
    const bool credit = m_form->isCredit();

    // Account type.
    auto* typeBox = new QWidget;
    auto* typeRow = new QHBoxLayout(typeBox);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->setSpacing(6);
    typeRow->addWidget(buildAssetIcon(20, m_form->typeIcon(), typeBox));
    auto* typeName = new ElidedLabel(m_form->typeText(), typeBox);
    typeName->setObjectName(QStringLiteral("assetTypeText"));
    typeRow->addWidget(typeName);
    typeRow->addWidget(
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, typeBox));
    OptionItem::Options typeOptions;
    typeOptions.onTap = [this] { chooseType(); };
    m_before->addWidget(
        addRow(QStringLiteral("type"), new OptionItem(S::account_type(), typeBox, typeOptions)));

    // Credit limit, then the balance.
    if (credit) {
        OptionItem::Options limitOptions;
        limitOptions.onTap = [this] { onLimitTap(); };
        const QString limitTitle =
            m_form->sharedAsset() ? S::credit_limit_share() : S::account_credit_limit();
        m_credit->addWidget(addRow(
            QStringLiteral("limit"),
            new OptionItem(limitTitle, new SetCreditLimitWidget(m_form->creditLimit(), m_form->sharedAsset()),
                           limitOptions)));
    }
    // The balance sits in `m_credit` for every account type; a credit account only gets the limit
    // row above it and a different title and hint. It is reached through `balanceItem()` and is
    // not registered in `m_rowByName`.
    OptionEditItem::Options balanceOptions;
    balanceOptions.isMoney = true;
    balanceOptions.lengthLimit = SubmitAssetForm::kBalanceMax;
    balanceOptions.hintText = ZVMoneyFormatter::getEmptyMoneyHint();
    if (credit)
        balanceOptions.subTitleText = S::account_credit_debt_hint();
    m_balance = new OptionEditItem(credit ? S::account_credit_debt() : S::account_money(), balanceOptions);
    m_balance->setObjectName(QStringLiteral("assetBalanceItem"));
    m_balance->setText(m_form->balance);
    m_credit->addWidget(m_balance);

    // A total that is not there and a total of 0 both hide the row. Passing this test also means
    // the optional holds a value, which the dereference below needs.
    if (credit && m_form->isEdit() && m_form->installTotal().value_or(0) != 0) {
        m_after->addWidget(addRow(QStringLiteral("installment"),
                                  new OptionItem(S::asset_submit_exist_installment(),
                                                 new PlainLabel(formatMoney(*m_form->installTotal())))));
    }
    if (credit) {
        // The dates are the rows' point: shown whole, under the title if need be.
        OptionItem::Options stateOptions;
        stateOptions.onTap = [this] { chooseStateDate(); };
        stateOptions.wholeValue = true;
        // Days start at 1, so the -1 written by the clear button falls through to `nullopt` and
        // the row shows "Please select" again.
        const std::optional<QString> stateText =
            m_form->stateDay >= 1 ? std::optional<QString>(editorTwoDigitDay(m_form->stateDay))
                                  : std::nullopt;
        m_after->addWidget(
            addRow(QStringLiteral("stateDate"), new OptionItem(S::account_state_date(),
                                                               editorDateTrailing(
                                                                   stateText,
                                                                   [this] {
                                                                       // The order matters: `changed` marks the balance
                                                                       // field stale at once, and from then on `storeTexts`
                                                                       // skips it. Storing after the emit would lose a
                                                                       // balance typed just before, as the rebuild fills
                                                                       // the field from the form.
                                                                       storeTexts();
                                                                       m_form->stateDay = -1;
                                                                       emit m_form->changed();
                                                                   },
                                                                   QStringLiteral("stateDateText")),
                                                               stateOptions)));
        OptionItem::Options payOptions;
        payOptions.onTap = [this] { choosePayDate(); };
        payOptions.wholeValue = true;
        const std::optional<QString> payText =
            m_form->payDate ? std::optional<QString>(CreditInfo::getPayDateDisplay(m_form->payDate))
                            : std::nullopt;
        m_after->addWidget(
            addRow(QStringLiteral("payDate"), new OptionItem(S::account_pay_date(),
                                                             editorDateTrailing(
                                                                 payText,
                                                                 [this] {
                                                                     storeTexts();
                                                                     m_form->payDate.reset();
                                                                     emit m_form->changed();
                                                                 },
                                                                 QStringLiteral("payDateText")),
                                                             payOptions)));
        // The switch hands over its new position, whereas a tap on the rest of the row inverts the
        // form's value. Both end in the same store, change and emit steps.
        auto* stateinSwitch = new ZVSwitchWidget(m_form->statein, [this](bool on) {
            storeTexts();
            m_form->statein = on;
            emit m_form->changed();
        });
        stateinSwitch->setObjectName(QStringLiteral("stateinSwitch"));
        OptionItem::Options stateinOptions;
        stateinOptions.onTap = [this] {
            storeTexts();
            m_form->statein = !m_form->statein;
            emit m_form->changed();
        };
        auto* stateinRow = new OptionItem(S::account_state_date_incount(), stateinSwitch, stateinOptions);
        auto* help = new QToolButton(stateinRow);
        help->setObjectName(QStringLiteral("stateinHelp"));
        help->setAutoRaise(true);
        help->setText(QStringLiteral("?"));
        help->setFixedSize(20, 20);
        connect(help, &QToolButton::clicked, this, [this] {
            DialogReactOptions dialog;
            dialog.withCancel = false;
            openDialogReact(this, S::account_state_date_incount(), S::account_state_date_incount_hint(),
                            std::move(dialog));
        });
        // Index 1 places the question mark right behind the first item of the row's layout. This
        // depends on the row using a `QHBoxLayout`; with another kind of layout the cast gives
        // null and the button is not placed.
        if (auto* rowLayout = qobject_cast<QHBoxLayout*>(stateinRow->layout()))
            rowLayout->insertWidget(1, help);
        m_after->addWidget(addRow(QStringLiteral("statein"), stateinRow));
    }

    // Currency and the net-assets flag.
    const bool multi = UserApiConfigs::isMultiCurrencyOpen();
    OptionItem::Options currencyOptions;
    currencyOptions.subTitle = S::asset_currency_hint();
    currencyOptions.onTap = [this] { onClickCurrency(); };
    // The colour tells whether a currency can be picked right now. The row reacts to a tap either
    // way, as `onClickCurrency` explains the feature while multi-currency is off.
    auto* code = editorValueLabel(m_form->currency, multi ? theme.scheme.secondary : theme.hintColor);
    code->setObjectName(QStringLiteral("assetCurrencyText"));
    m_after->addWidget(
        addRow(QStringLiteral("currency"), new OptionItem(S::asset_currency(), code, currencyOptions)));
    auto* incount = new ZVSwitchWidget(m_form->incount, [this](bool on) {
        storeTexts();
        m_form->incount = on;
        emit m_form->changed();
    });
    incount->setObjectName(QStringLiteral("incountSwitch"));
    OptionItem::Options incountOptions;
    incountOptions.subTitle = S::account_in_count_hint();
    // The value is read when the tap happens, not when the row is built, so the tap inverts what
    // the form holds at that time.
    incountOptions.onTap = [this] {
        storeTexts();
        m_form->incount = !m_form->incount;
        emit m_form->changed();
    };
    m_after->addWidget(
        addRow(QStringLiteral("incount"), new OptionItem(S::account_in_count(), incount, incountOptions)));
}

void SubmitAssetCommonWidget::chooseType()
{
    // Stored before the sheet opens, because the pick callback goes straight to `setAssetType`
    // without storing the texts itself.
    storeTexts();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QPointer<SubmitAssetCommonWidget> self(this);
    ChooseAssetTypeSheetWidget::show(
        this,
        [self](const AssetType& type, const std::optional<Bank>& bank) {
            if (self)
                self->m_form->setAssetType(type, bank);
        },
        false);
}

// Offers two ways to set a limit: typing an own amount in `inputLimit`, or sharing that of another
// credit account in `chooseShareLimitAsset`. Nothing in the limit changes until one of those two
// is completed.
void SubmitAssetCommonWidget::onLimitTap()
{
    storeTexts();
    QPointer<SubmitAssetCommonWidget> self(this);
    QList<SimpleChoice> choices;
    choices << SimpleChoice{S::credit_limit_option_set(), [self] {
                                if (self)
                                    self->inputLimit();
                            }};
    choices << SimpleChoice{S::credit_limit_option_share(), [self] {
                                if (self)
                                    self->chooseShareLimitAsset();
                            }};
    showSimpleChoiceDialog(this, S::account_credit_limit(), std::nullopt, choices);
}

void SubmitAssetCommonWidget::inputLimit()
{
    QPointer<SubmitAssetCommonWidget> self(this);
    TextFieldAlertOptions options;
    options.barrierDismissible = true;
    options.keyboardType = Qt::ImhFormattedNumbersOnly;
    options.inputFormatters = [](QLineEdit* field) { installMoneyInput(field, MoneyInputLimits{2, 12}); };
    MoneyFormatOptions plain;
    plain.decimals = 2;
    openTextFieldAlertDialog(
        this, std::nullopt, QString(), formatMoney(0.0, plain),
        [self](const QString& text) {
            if (!self)
                return;
            // The editor's texts are stored again at confirmation, right before the form changes,
            // so the form has them whatever the limit does to the rows.
            self->storeTexts();
            // Negative limits make no sense; the minus sign is not kept.
            self->m_form->setCreditLimit(std::abs(ZVMoneyFormatter::string2Double(text)));
        },
        options);
}

// Lets the user pick the credit account whose limit this one shares. If the form reports that
// others already share this account's limit, a notice is shown and the picker does not open, which
// keeps accounts from sharing in a chain.
void SubmitAssetCommonWidget::chooseShareLimitAsset()
{
    if (m_form->sharedByOthers()) {
        DialogReactOptions dialog;
        dialog.withCancel = false;
        dialog.confirmText = S::common_i_see();
        openDialogReact(this, S::common_tips(), S::credit_limit_has_been_shared(), std::move(dialog));
        return;
    }
    QPointer<SubmitAssetCommonWidget> self(this);
    ChooseAssetSheetWidget::Options options;
    options.title = S::credit_choose_share_asset();
    options.assetType = Asset::kTypeCredit;
    // An account being edited is left out of the list, so it cannot share its limit with itself. A
    // new account has no entry to leave out.
    if (const auto& edit = m_state->options().editAsset)
        options.excludeIds = {edit->assetId};
    openSheet(this, [self, options](QWidget* sheet) -> QWidget* {
        QPointer<QWidget> sheetPtr(sheet);
        // Sheet and editor can disappear independently of each other, so each is tested on its
        // own. The sheet is closed even when nothing was picked; the form changes only when the
        // editor is still there and an account came back.
        return BasePage::create<ChooseAssetSheetWidget>(
            [self, sheetPtr](const std::optional<Asset>& picked) {
                if (sheetPtr)
                    closeSheet(sheetPtr);
                if (!self || !picked)
                    return;
                self->storeTexts();
                self->m_form->setSharedAsset(*picked);
            },
            options);
    });
}

void SubmitAssetCommonWidget::chooseStateDate()
{
    storeTexts();
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QPointer<SubmitAssetCommonWidget> self(this);
    // Taken by value, so the sheet marks the day that was set when the row was tapped; with no day
    // set it receives -1.
    const int selected = m_form->stateDay;
    openSheet(this, [self, selected](QWidget*) -> QWidget* {
        // The grid never closes itself: the pick closes it.
        auto holder = std::make_shared<QPointer<QWidget>>();
        // The callback is created before the sheet it has to close, so it shares a holder that is
        // filled right after the construction. The `QPointer` inside turns null if the sheet is
        // destroyed earlier, and closing is then skipped.
        auto* sheet = new ChooseDateSheet(
            [self, holder](int day) {
                if (*holder)
                    closeSheet(*holder);
                if (!self)
                    return;
                self->m_form->stateDay = day;
                emit self->m_form->changed();
            },
            S::asset_choose_state_date(), selected, 31);
        *holder = sheet;
        return sheet;
    });
}

void SubmitAssetCommonWidget::choosePayDate()
{
    // The callback below sets the date and emits without another store, so the typed texts have to
    // be in the form by now.
    storeTexts();
    QPointer<SubmitAssetCommonWidget> self(this);
    const std::optional<QString> current = m_form->payDate;
    openSheet(this, [self, current](QWidget*) -> QWidget* {
        return new SetCreditPayDateSheet(current, [self](const QString& text) {
            if (!self)
                return;
            self->m_form->payDate = text;
            emit self->m_form->changed();
        });
    });
}

// Takes one of three ways. With multi-currency off, a sheet of tips offers to open the settings.
// With it on, a new account goes directly to the picker, while an existing account first has to
// confirm a warning about the change.
void SubmitAssetCommonWidget::onClickCurrency()
{
    storeTexts();
    QPointer<SubmitAssetCommonWidget> self(this);
    if (!UserApiConfigs::isMultiCurrencyOpen()) {
        openSheet(this, [self](QWidget*) -> QWidget* {
            BaseTipsListSheet::Params params;
            params.title = S::common_tips();
            params.confirmText = S::asset_currency_open_confirm();
            params.cancelText = S::common_cancel();
            params.onConfirm = [self](QWidget* sheet) {
                // The sheet is closed before the settings open, and that happens even if the
                // editor is gone.
                closeSheet(sheet);
                if (self)
                    NamedPages::open(self, PageNames::kSettings);
            };
            // Unlike `onConfirm`, the cancel callback gets no sheet passed in, so it finds the
            // sheet through a holder that is filled once the sheet exists.
            auto holder = std::make_shared<QPointer<QWidget>>();
            params.onCancel = [holder] {
                if (*holder)
                    closeSheet(*holder);
            };
            auto* tips = new IndexTipsListSheet(
                params, {S::asset_currency_guide_1(), S::asset_currency_guide_2(),
                         S::asset_currency_guide_3(), S::asset_currency_change_alert()});
            *holder = tips;
            return tips;
        });
        return;
    }
    if (!m_form->isEdit()) {
        chooseCurrency();
        return;
    }
    DialogReactOptions dialog;
    dialog.themeColor = ThemeHelper::currentTheme().scheme.error;
    dialog.confirmText = S::asset_currency_change_confirm();
    dialog.confirmCallback = [self] {
        if (self)
            self->chooseCurrency();
    };
    openDialogReact(this, S::common_tips(), S::asset_currency_change_alert(), std::move(dialog));
}

// Lists the currencies marked as selected in the local table. If the query fails the list is
// empty, so the sheet opens without options and the form keeps its currency.
void SubmitAssetCommonWidget::chooseCurrency()
{
    const DbResult<QList<Currency>> selected = CurrencyDao().listSelected();
    const QList<Currency> currencies = selected.ok() ? selected.value() : QList<Currency>();
    QPointer<SubmitAssetCommonWidget> self(this);
    openSheet(this, [self, currencies](QWidget* sheet) -> QWidget* {
        SimpleOptionListSheet::Options options;
        options.title = S::asset_currency_choose();
        for (const Currency& c : currencies)
            options.options << c.symbol;
        QPointer<QWidget> sheetPtr(sheet);
        // The list is captured by value, so an index refers to the same entries the sheet shows,
        // even if the table changes meanwhile. With three currencies the indexes 0 to 2 are taken
        // and anything else is ignored.
        options.onItemClick = [self, currencies, sheetPtr](int index, const QString&) {
            if (sheetPtr)
                closeSheet(sheetPtr);
            if (!self || index < 0 || index >= currencies.size())
                return;
            self->storeTexts();
            self->m_form->currency = currencies.at(index).symbol;
            emit self->m_form->changed();
        };
        return BasePage::create<SimpleOptionListSheet>(std::move(options));
    });
}

void SubmitAssetCommonWidget::onSave()
{
    // The form sees typed text only through this call; without it, `save` would work with the
    // texts of the last stored change.
    storeTexts();
    m_form->save();
}

// Runs inside the `closeRequested` emit of `submitAsset`, which uses no member of the state after
// that signal.
void SubmitAssetCommonWidget::closeEditor()
{
    PageNavigator::maybePop(this);
}

} // namespace zv
