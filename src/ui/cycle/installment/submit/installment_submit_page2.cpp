/*
 * Collects a plan's amounts, dates and rules, previews its bills and saves it. Typed values stay
 * in their fields, and `refresh` recomputes the tips, the warning and the Save button at each
 * change of text. Picked values go into the shared state, after which `rebuildRows` makes the
 * chooser rows anew and `refresh` follows. Both the preview and Save pass the three fields through
 * the state's `preCheck` before the plan is used. Saving runs from a confirmation dialog through
 * `doSave`, which sends the plan, stores the reply and then calls `m_onSaved`.
 */
#include "ui/cycle/installment/submit/installment_submit_page2.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/installment_api.h"
#include "net/catcher/start_task.h"
#include "ui/cycle/installment/installment_plan_bills_sheet.h"
#include "ui/cycle/installment/submit/installment_submit_state.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/theme/theme_helper.h"

#include <algorithm>

#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

// In pixels; it caps the form, not the scroll area around it.
constexpr int kInstallmentFormMaxWidth = 720;

// The rule sheet lists these in this order and returns a position, which `setFeeType` looks up
// here again, so both directions depend on the one list.
const QStringList kInstallmentFeeTypes{QStringLiteral("ave"), QStringLiteral("first"),
                                       QStringLiteral("last")};
// The descriptions in `showLeftRuleSheet` follow this order too: a type added or moved here needs
// the same change there.
const QStringList kInstallmentLeftTypes{QStringLiteral("first"), QStringLiteral("last"),
                                        QStringLiteral("rndf"), QStringLiteral("rnd")};

// Swaps the row in its box and updates the caller's pointer, which is passed by reference. The box
// holds nothing else, so the new row takes the old one's place. The old row is deleted later, as
// one of its handlers may still be running; on the first call there is none.
template <class Row> void replaceInstallmentRow(QVBoxLayout* box, Row*& row, Row* next)
{
    if (row) {
        box->removeWidget(row);
        row->deleteLater();
    }
    row = next;
    box->addWidget(next);
}

/// Keeps a row's title at least as wide as two lines of about equal width
/// (broken between words): a long rule name beside it then wraps too,
/// instead of the title taking three lines beside a value on one.
void keepTitleOnTwoLines(QLabel* title)
{
    // Tries each break between two words and keeps the one whose wider line is narrowest. With
    // words of 40, 30 and 50 and blanks of 5, the whole title takes 130; a break after the first
    // word needs 85, after the second 75. The minimum width becomes 76.
    const QStringList words = title->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A single word has no place to break, so its width is left to the layout.
    if (words.size() < 2)
        return;
    const QFontMetrics metrics(title->font());
    int best = metrics.horizontalAdvance(title->text());
    for (qsizetype i = 1; i < words.size(); ++i) {
        const int head = metrics.horizontalAdvance(words.mid(0, i).join(QLatin1Char(' ')));
        const int tail = metrics.horizontalAdvance(words.mid(i).join(QLatin1Char(' ')));
        best = std::min(best, std::max(head, tail));
    }
    // The extra pixel keeps a line measured to the pixel from wrapping once more.
    title->setMinimumWidth(best + 1);
}

// The trailing part of a chooser row: the value and the arrow. A date keeps
// its line; a rule's name takes the row's room and wraps only where the row
// is too narrow for it, between words.
QWidget* installmentRowValue(const QString& text, const QColor& color, bool wrap, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // A rule's name asks for its one-line width: a wide row shows it on one
    // line, a narrow one breaks it between words (up to three lines).
    QLabel* label = nullptr;
    // `wrap` is true for the two rule names and false for the start date and its prompt.
    if (wrap) {
        auto* rule = new ElidedLabel(text, box);
        rule->setMaxLines(3);
        label = rule;
    } else {
        label = new PlainLabel(text, box);
    }
    label->setObjectName(QStringLiteral("installment_row_value"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyTextStyle(label, TextStyle{color, 15, QFont::Normal});
    row->addWidget(label);
    row->addWidget(new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize,
                                                 ThemeHelper::currentTheme().hintColor, true, box));
    return box;
}

// The margins are those of a label with text; `refresh` sets them again for the two tips, which
// can be empty.
QLabel* installmentTipsLabel(QWidget* parent)
{
    auto* label = new PlainLabel(parent);
    label->setWordWrap(true);
    label->setContentsMargins(12, 8, 12, 8);
    applyTextStyle(label, buildHintTextStyle());
    return label;
}

} // namespace

InstallmentSubmitPage2::InstallmentSubmitPage2(InstallmentSubmitState& state, OnSaved onSaved,
                                               QWidget* parent)
    : BaseInstallmentSubmitPage(state, parent), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("InstallmentSubmitPage2"));
    // The setting is read only for a signed-in user; otherwise `m_withTime` keeps its initial
    // value. It decides both whether the picker asks for a time and whether the row shows one.
    if (!CoreHooks::userId().isEmpty())
        m_withTime = UserApiConfigs::isBillTimeOpen();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On a wide window the form stays a readable column in the middle: a
    // value is never a thousand pixels away from its label.
    auto* frame = new QWidget(scroll);
    auto* centred = new QHBoxLayout(frame);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->setSpacing(0);
    auto* form = new QWidget(frame);
    form->setMaximumWidth(kInstallmentFormMaxWidth);
    centred->addStretch(1);
    // With 1000 against 1 on either side the form gets nearly the whole width until it reaches its
    // maximum. On a window 1200 wide it stops at 720 and the side stretches share the other 480,
    // 240 each.
    centred->addWidget(form, 1000);
    centred->addStretch(1);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildPageIndicator(2, form));
    column->addSpacing(12);

    // The callbacks below hold this guarded pointer and do nothing once the step is gone.
    QPointer<InstallmentSubmitPage2> self(this);
    m_inCount = new ZVSwitchWidget(
        m_state.inCount(),
        [self](bool on) {
            if (!self)
                return;
            self->m_state.setInCount(on);
            // The switch is set here as well, so that it shows the value just given to the state.
            self->m_inCount->setValue(on);
        },
        form);
    m_inCount->setObjectName(QStringLiteral("installment_incount"));
    OptionItem::Options inCountOptions;
    inCountOptions.subTitle = S::installment_incount_tips();
    column->addWidget(new OptionItem(S::installment_incount(), m_inCount, inCountOptions, form));

    // The four chooser rows get a box each. `rebuildRows` fills them at the end of the constructor
    // and refills them later without disturbing the order of the form.
    m_startBox = new QVBoxLayout();
    column->addLayout(m_startBox);

    OptionEditItem::Options money;
    money.isMoney = true;
    money.lengthLimit = 12;
    money.hintText = QStringLiteral("0.00");
    // Enter leads from the amount to the periods and on to the fee. The next field does not exist
    // yet at this point, so it is looked up through `self` when Enter is pressed.
    money.onFieldSubmitted = [self](const QString&) {
        if (self)
            self->m_periods->lineEdit()->setFocus(Qt::TabFocusReason);
    };
    m_principal = new OptionEditItem(S::installment_total_money(), money, form);
    m_principal->setObjectName(QStringLiteral("installment_total_money"));
    m_principal->setFocusTarget(m_principal->lineEdit());
    column->addWidget(divideWidget(m_principal));

    OptionEditItem::Options count;
    count.lengthLimit = 4;
    count.hintText = S::installment_count_hint();
    count.inputHints = Qt::ImhDigitsOnly;
    count.onFieldSubmitted = [self](const QString&) {
        if (self)
            self->m_interest->lineEdit()->setFocus(Qt::TabFocusReason);
    };
    m_periods = new OptionEditItem(S::installment_total_count(), count, form);
    m_periods->setObjectName(QStringLiteral("installment_total_count"));
    m_periods->setFocusTarget(m_periods->lineEdit());
    // `inputHints` only suggests a keyboard; the validator does the limiting. "12" passes, "1.5"
    // does not, and the empty text is allowed, so the field can be cleared.
    m_periods->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_periods));
    column->addWidget(divideWidget(m_periods));

    m_executedBox = new QVBoxLayout();
    column->addLayout(m_executedBox);
    m_executedWarning = installmentTipsLabel(form);
    m_executedWarning->setObjectName(QStringLiteral("installment_executed_warning"));
    m_executedWarning->setText(S::installment_executed_over_total());
    // Replaces the hint style that `installmentTipsLabel` has just applied.
    applyTextStyle(m_executedWarning, TextStyle{ThemeHelper::currentTheme().scheme.error, 12, QFont::Normal});
    // Hidden until `refresh` finds more periods executed than the plan has.
    m_executedWarning->hide();
    column->addWidget(m_executedWarning);
    m_moneyTips = installmentTipsLabel(form);
    m_moneyTips->setObjectName(QStringLiteral("installment_money_tips"));
    column->addWidget(m_moneyTips);

    // Takes the money field's options, including the limit of 12 characters, and changes only what
    // Enter does: this is the last field, so it gives up the focus.
    OptionEditItem::Options fee = money;
    fee.onFieldSubmitted = [self](const QString&) {
        if (self)
            self->dropFocus();
    };
    m_interest = new OptionEditItem(S::installment_total_fee(), fee, form);
    m_interest->setObjectName(QStringLiteral("installment_total_fee"));
    m_interest->setFocusTarget(m_interest->lineEdit());
    column->addWidget(divideWidget(m_interest));
    m_feeRuleBox = new QVBoxLayout();
    column->addLayout(m_feeRuleBox);
    m_feeTips = installmentTipsLabel(form);
    m_feeTips->setObjectName(QStringLiteral("installment_fee_tips"));
    column->addWidget(m_feeTips);
    m_leftRuleBox = new QVBoxLayout();
    column->addLayout(m_leftRuleBox);

    column->addSpacing(24);
    auto* buttons = new QVBoxLayout();
    buttons->setContentsMargins(16, 0, 16, 24);
    buttons->setSpacing(12);
    ProcessButton::Options planLook;
    planLook.icon = KitIcon::icon(KitIcon::Kind::Eye, ThemeHelper::currentTheme().scheme.onSecondary, 18);
    m_plan = new ProcessButton(
        S::installment_plan(),
        [self] {
            if (self)
                self->showPlan();
        },
        planLook, form);
    m_plan->setObjectName(QStringLiteral("installment_show_plan"));
    buttons->addWidget(m_plan);
    ProcessButton::Options saveLook;
    saveLook.icon = KitIcon::icon(KitIcon::Kind::Check, ThemeHelper::currentTheme().scheme.onSecondary, 18);
    m_save = new ProcessButton(
        S::common_save(),
        [self] {
            // A press during a running save is ignored; the dialog's callback and `doSave` test
            // the same flag again, as time passes between them.
            if (self && !self->m_state.isSaving())
                self->onSave();
        },
        saveLook, form);
    m_save->setObjectName(QStringLiteral("installment_save"));
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    column->addStretch(1);
    scroll->setWidget(frame);
    outer->addWidget(scroll);

    // Connected once all three fields exist, because `refresh` reads all of them whichever one has
    // changed.
    for (OptionEditItem* item : {m_principal, m_periods, m_interest})
        connect(item->lineEdit(), &QLineEdit::textChanged, this, [this] { refresh(); });
    // The rows come first, then the first `refresh` sets the tips, the warning and the Save button
    // for the still empty fields.
    rebuildRows();
    refresh();
}

// Makes the four chooser rows from the state as it is now. They do not follow later changes, so
// whatever changes the start date or a rule must call this again. The typed fields are not touched
// and keep their text and focus.
void InstallmentSubmitPage2::rebuildRows()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPointer<InstallmentSubmitPage2> self(this);
    const TextStyle hintStyle{theme.hintColor, 15, QFont::Normal};

    OptionItem::Options start;
    start.subTitle = S::installment_start_date_hint();
    start.onTap = [self] {
        if (self)
            self->showDatePicker();
    };
    QWidget* startValue = nullptr;
    if (const auto& date = m_state.startDate()) {
        // The time is shown only when the picker asks for one, and then without seconds.
        startValue = installmentRowValue(m_withTime ? time2DateTimeNoSecond(date->toSecsSinceEpoch())
                                                    : format2Date(*date),
                                         theme.scheme.secondary, false, this);
    } else {
        startValue = installmentRowValue(S::common_to_select(), theme.hintColor, false, this);
    }
    replaceInstallmentRow(m_startBox, m_startRow,
                          new OptionItem(S::installment_start_date(), startValue, std::move(start), this));
    m_startRow->setObjectName(QStringLiteral("installment_start_date"));

    ListTileWithLongTrailing::Options executed;
    executed.title = S::installment_has_count();
    const QString executedText = m_state.executedText();
    // An empty text from the state means there is no count to show; the row then gives the hint,
    // in the hint colour.
    executed.trailingText = executedText.isEmpty() ? S::installment_count_hint() : executedText;
    if (executedText.isEmpty())
        executed.trailingTextStyle = hintStyle;
    executed.onTap = [self] {
        if (self)
            self->showExecutedInfo();
    };
    replaceInstallmentRow(m_executedBox, m_executedRow,
                          new ListTileWithLongTrailing(std::move(executed), this));
    m_executedRow->setObjectName(QStringLiteral("installment_has_count"));

    // The plan must have its data by now: it is read without a check, as in the two rule setters.
    const InstallmentData& data = *m_state.plan().data;
    const QColor textColor = theme.bodyMedium.color;
    OptionItem::Options feeRule;
    feeRule.onTap = [self] {
        if (self)
            self->showFeeRuleSheet();
    };
    replaceInstallmentRow(m_feeRuleBox, m_feeRuleRow,
                          new OptionItem(S::installment_fee_type(),
                                         installmentRowValue(InstallmentData::getFeeTypeName(data.feetype),
                                                             textColor, true, this),
                                         std::move(feeRule), this));
    m_feeRuleRow->setObjectName(QStringLiteral("installment_fee_type"));
    // Done after each rebuild, because the new row comes with a new title label.
    keepTitleOnTwoLines(m_feeRuleRow->titleLabel());

    OptionItem::Options leftRule;
    leftRule.subTitle = S::installment_left_type_tips();
    leftRule.onTap = [self] {
        if (self)
            self->showLeftRuleSheet();
    };
    replaceInstallmentRow(m_leftRuleBox, m_leftRuleRow,
                          new OptionItem(S::installment_left_type_title(),
                                         installmentRowValue(InstallmentData::getLeftTypeName(data.lefttype),
                                                             textColor, true, this),
                                         std::move(leftRule), this));
    m_leftRuleRow->setObjectName(QStringLiteral("installment_left_type"));
}

// Brings everything that depends on the typed text or the saving flag up to date. It changes no
// input field, so it can run from their `textChanged` signals without setting them off again.
void InstallmentSubmitPage2::refresh()
{
    // The tips are worked out from the raw field text, which may be empty or half typed while the
    // user is still writing.
    const QString moneyTips = m_state.moneyTips(m_principal->text(), m_periods->text());
    m_moneyTips->setText(moneyTips);
    // Without a tip only the 12 gap stays.
    m_moneyTips->setMinimumHeight(12);
    // A tip gets 8 pixels above and below; an empty one gets none, so the label shrinks to its
    // minimum height of 12.
    m_moneyTips->setContentsMargins(12, moneyTips.isEmpty() ? 0 : 8, 12, moneyTips.isEmpty() ? 0 : 8);
    const QString feeTips = m_state.feeTips(m_interest->text(), m_periods->text());
    m_feeTips->setText(feeTips);
    m_feeTips->setMinimumHeight(12);
    m_feeTips->setContentsMargins(12, feeTips.isEmpty() ? 0 : 8, 12, feeTips.isEmpty() ? 0 : 8);
    // Said at once, not only when the plan is asked for: the start picked
    // lies further back than the plan's periods reach.
    m_executedWarning->setVisible(m_state.executedOverPeriods(m_periods->text()));
    // Save stays out of sight until the state reveals it, which `showPlan` brings about some time
    // after the plan was first shown.
    m_save->setVisible(!m_state.saveHidden());
    m_save->setLoading(m_state.isSaving());
}

void InstallmentSubmitPage2::showDatePicker()
{
    dropFocus();
    DatePickerParams params;
    // Opens on the date picked before; without one it is nullopt.
    params.initDate = m_state.startDate();
    params.withTime = m_withTime;
    params.showQuickDates = true;
    QPointer<InstallmentSubmitPage2> self(this);
    openSheet(this, [self, params](QWidget* sheet) {
        QPointer<QWidget> holder(sheet);
        // The first callback is the picked date, the second the cancel, which closes the sheet and
        // leaves the state alone.
        return new DatePickerWidget(
            params,
            [self, holder](const QDateTime& picked) {
                if (holder)
                    closeSheet(holder);
                if (self)
                    self->setStartDate(picked);
            },
            [holder] {
                if (holder)
                    closeSheet(holder);
            });
    });
}

void InstallmentSubmitPage2::setStartDate(const QDateTime& start)
{
    // Today's date is passed in from the app's clock rather than read by the state. The rows must
    // be rebuilt afterwards, since both the start date and the executed count are shown in them,
    // and `refresh` then tests the count against the typed periods.
    m_state.setStartDate(start, Clock::instance().now().date());
    rebuildRows();
    refresh();
}

// The executed count cannot be edited here: it goes with the start date, so the tap explains it,
// or asks for a start date when there is none.
void InstallmentSubmitPage2::showExecutedInfo()
{
    dropFocus();
    const auto& start = m_state.startDate();
    if (!start) {
        toast(S::common_select_start_date());
        return;
    }
    DialogReactOptions options;
    // There is nothing to decide, so the dialog has just the one button.
    options.withCancel = false;
    options.confirmText = S::common_i_see();
    const QString message = S::installment_has_count_hint_prefix() + QLatin1Char(' ') + format2Date(*start) +
                            S::common_comma() + S::installment_has_count_hint_suffix() + QLatin1Char(' ') +
                            QString::number(m_state.executedCount());
    openDialogReact(this, S::installment_has_count(), message, std::move(options));
}

// The sheet gives back a position, not a type. As its options are built from
// `kInstallmentFeeTypes` in order, position 1 is "first" in `setFeeType`.
void InstallmentSubmitPage2::showFeeRuleSheet()
{
    dropFocus();
    SimpleOptionListSheet::Options options;
    options.title = S::installment_fee_type();
    for (const QString& type : kInstallmentFeeTypes)
        options.options << InstallmentData::getFeeTypeName(type);
    QPointer<InstallmentSubmitPage2> self(this);
    // `mutable` lets the click handler be added to the captured options once the sheet it has to
    // close is known.
    openSheet(this, [self, options](QWidget* sheet) mutable {
        QPointer<QWidget> holder(sheet);
        options.onItemClick = [self, holder](int index, const QString&) {
            if (holder)
                closeSheet(holder);
            if (self)
                self->setFeeType(index);
        };
        return BasePage::create<SimpleOptionListSheet>(options);
    });
}

void InstallmentSubmitPage2::showLeftRuleSheet()
{
    dropFocus();
    SimpleOptionListSheet::Options options;
    options.title = S::installment_left_type_title();
    for (const QString& type : kInstallmentLeftTypes)
        options.options << InstallmentData::getLeftTypeName(type);
    // One text for each entry of `kInstallmentLeftTypes`, in the same order: the third explains
    // "rndf".
    options.descriptions = {S::installment_left_ave_first_tips(), S::installment_left_ave_last_tips(),
                            S::installment_left_round_first_tips(), S::installment_left_round_last_tips()};
    QPointer<InstallmentSubmitPage2> self(this);
    openSheet(this, [self, options](QWidget* sheet) mutable {
        QPointer<QWidget> holder(sheet);
        options.onItemClick = [self, holder](int index, const QString&) {
            if (holder)
                closeSheet(holder);
            if (self)
                self->setLeftType(index);
        };
        return BasePage::create<SimpleOptionListSheet>(options);
    });
}

void InstallmentSubmitPage2::setFeeType(int index)
{
    // A position outside the list changes nothing; with three fee types, 0 to 2 are accepted.
    if (index < 0 || index >= kInstallmentFeeTypes.size())
        return;
    // Written straight into the plan that the preview and Save use; the row shows it only after
    // the rebuild below.
    m_state.plan().data->feetype = kInstallmentFeeTypes.at(index);
    rebuildRows();
    refresh();
}

void InstallmentSubmitPage2::setLeftType(int index)
{
    if (index < 0 || index >= kInstallmentLeftTypes.size())
        return;
    m_state.plan().data->lefttype = kInstallmentLeftTypes.at(index);
    rebuildRows();
    refresh();
}

// Shows the bills of the plan as entered, and with the first successful preview starts the delay
// after which Save appears. A failed check ends before both.
void InstallmentSubmitPage2::showPlan()
{
    dropFocus();
    if (const std::optional<QString> error =
            m_state.preCheck(m_principal->text(), m_periods->text(), m_interest->text())) {
        toast(*error);
        return;
    }
    InstallmentPlanBillsSheet::show(this, m_state.plan());
    // `m_revealPending` is not cleared again here, so further presses during the delay do not
    // start a second timer.
    if (m_state.saveHidden() && !m_revealPending) {
        m_revealPending = true;
        // The timer is bound to this step and is dropped with it, so the callback may use `this`
        // directly.
        QTimer::singleShot(kRevealSaveMs, this, [this] {
            m_state.revealSave();
            refresh();
        });
    }
}

// Checks the fields again, even after a preview, because they may have been edited since. Nothing
// is sent before the user confirms the dialog.
void InstallmentSubmitPage2::onSave()
{
    dropFocus();
    if (const std::optional<QString> error =
            m_state.preCheck(m_principal->text(), m_periods->text(), m_interest->text())) {
        toast(*error);
        return;
    }
    QPointer<InstallmentSubmitPage2> self(this);
    DialogReactOptions options;
    // The dialog can outlast the step, and a save may have begun in the meantime, so both are
    // tested when the user confirms.
    options.confirmCallback = [self] {
        if (self && !self->m_state.isSaving())
            startTask(self->doSave());
    };
    openDialogReact(this, S::common_confirm(), S::installment_save_message(), std::move(options));
}

// Sends the plan and then stores the reply, with the saving flag set in between. Both failures
// clear the flag and leave the step open with its fields; success ends in `m_onSaved`.
QCoro::Task<void> InstallmentSubmitPage2::doSave()
{
    // Tested before the flag is set, so leaving here has nothing to undo.
    if (m_state.isSaving() || !AccountManager::instance().checkLogin())
        co_return;
    const QString userId = AccountManager::instance().userId();
    // A local plan is taken before the wait, so the request does not depend on what is changed in
    // the form meanwhile.
    const Installment plan = m_state.planToSubmit(userId);
    setSaving(true);
    QPointer<InstallmentSubmitPage2> self(this);
    auto task = InstallmentAPI().submit(userId, plan);
    const APIResult result = co_await std::move(task);
    // The step may have been closed during the request. Members must not be touched then, so this
    // test comes before anything else.
    if (!self)
        co_return;
    if (!result.isSuccess()) {
        setSaving(false);
        co_return;
    }
    // The reply also has to be stored for the save to count; if that fails, the error is logged,
    // the user gets a general message and the step stays open.
    if (const DbResult<void> stored = m_state.applyReply(result.dataAs<InstallmentSubmitBean>()); !stored) {
        qWarning().noquote() << "installment: the saved plan could not be stored:" << stored.error();
        toastError(S::common_error_failed());
        setSaving(false);
        co_return;
    }
    // The flag is not cleared on this path, so Save does not become usable again while the page is
    // closing.
    if (m_onSaved)
        m_onSaved();
}

// Flag and button change together: `refresh` puts the button into or out of its loading look.
void InstallmentSubmitPage2::setSaving(bool saving)
{
    m_state.setSaving(saving);
    refresh();
}

} // namespace zv
