/*
 * Draws the form for one recurring bill and turns taps on it into changes of the presenter's
 * state. A tapped row opens a sheet or dialog, whose callback writes the picked value into that
 * state and then calls rebuild(), which throws away the state-driven rows and buttons and makes
 * them again. The remark editor and the image panel are built once in the constructor and outlive
 * each rebuild, so typed text and picked images are not lost. Save, suspend or resume, and delete
 * run as coroutines on the presenter, and the page pops itself only after a successful save or
 * delete. Sheets and coroutines can outlast the page, so most callbacks hold a QPointer to it and
 * check that before touching anything.
 */
#include "ui/cycle/repeattask/submit/repeat_task_submit_page.h"

#include "core/clock.h"
#include "core/server_host_config.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/cycle/bill_flag_setting_widget.h"
#include "ui/cycle/repeattask/repeat_task_utils.h"
#include "ui/cycle/repeattask/submit/repeat_task_submit_presenter.h"
#include "ui/cycle/repeattask/widget/bill_money_input_dialog.h"
#include "ui/cycle/repeattask/widget/repeat_task_repeat_picker.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/picker/custom_time_picker.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

namespace {

// Left and right margin of the form. assetNameWidth() subtracts it twice from the page width, so a
// change here also moves the cap on account names.
constexpr int kSide = 12;

// Empties a box before rebuild() refills it. takeAt(0) hands over the layout item, which is
// deleted at once, while its widget only gets deleteLater(): rebuild() often runs inside a tap
// handler of one of these very widgets, and an immediate delete would destroy the widget under its
// own call. Only direct widgets are handled, so a layout nested in the box would leave its widgets
// behind.
void clearBox(QVBoxLayout* box)
{
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

/// The latest day the date pickers offer: 1 January of the current year plus 100.
QDateTime latestPick(const QDateTime& now)
{
    // With a current date of 10 May 2024 this gives 1 January 2124 at midnight, well after now,
    // which keeps the bounds in order for std::clamp in clampedStart().
    return QDateTime(QDate(now.date().year() + 100, 1, 1), QTime(0, 0));
}

/// A picker opens on its value clamped into its bounds, so a stored start
/// in the past does not open a calendar that cannot show it.
QDateTime clampedStart(const std::optional<QString>& value, const QDateTime& min, const QDateTime& max)
{
    // No value becomes a null QDate and unreadable text an invalid one, so both take the same way
    // out below and the picker opens on its minimum.
    const QDate date = value ? QDate::fromString(*value, QStringLiteral("yyyy-MM-dd")) : QDate();
    if (!date.isValid())
        return min;
    const QDateTime at(date, QTime(0, 0));
    // The stored day is taken at midnight while min carries the current time of day. With min at
    // 2024-05-10 14:30, a stored 2024-05-10 is 00:00 and is raised to 14:30; 2020-01-01 is raised
    // to the same moment, and 2024-06-01 passes unchanged. std::clamp needs min not to be after
    // max.
    return std::clamp(at, min, max);
}

} // namespace

// Does nothing beyond the login check when that check fails: no page is created, and the caller
// gets no result to tell it so.
void RepeatTaskSubmitPage::open(QWidget* context, const std::optional<RepeatTask>& task)
{
    if (!AccountManager::instance().checkLogin())
        return;
    gotoPage(context, BasePage::create<RepeatTaskSubmitPage>(task));
}

// Builds the fixed frame once and leaves empty boxes for the parts that depend on the state. The
// boxes are added to the form in display order, so rebuild() can refill any one of them without
// disturbing its neighbours or the widgets that persist between them.
RepeatTaskSubmitPage::RepeatTaskSubmitPage(Key key, std::optional<RepeatTask> task, QWidget* parent)
    : BasePage(key, parent), m_presenter(new RepeatTaskSubmitPresenter(std::move(task), this))
{
    setObjectName(QStringLiteral("repeat_task_submit_page"));
    // Read once: the time row stays as the page opened.
    m_billTimeOn = UserApiConfigs::isBillTimeOpen();
    RepeatTaskSubmitState& state = m_presenter->state();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = S::repeattask_list_title();
    if (state.isEdit()) {
        // The action's callback may run when the page is already gone; the QPointer then reads
        // null and the tap is ignored.
        QPointer<RepeatTaskSubmitPage> self(this);
        BarActionOptions remove;
        remove.title = S::common_delete();
        auto* action = buildSimpleBarAction(
            this,
            [self] {
                if (self)
                    startTask(self->startDelete());
            },
            remove);
        action->setObjectName(QStringLiteral("repeat_task_delete"));
        // Set only when editing, so deleteAction() returns null for a new template.
        m_deleteAction = action;
        bar.actions = {action};
    }
    column->addWidget(new ZVAppBar(std::move(bar), this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_form = new QWidget(scroll);
    m_form->setObjectName(QStringLiteral("repeat_task_form"));
    auto* body = new QVBoxLayout(m_form);
    body->setContentsMargins(kSide, 8, kSide, 0);
    body->setSpacing(0);

    // Holds the rows from the start date down to the money row. The money hint that follows is a
    // permanent label whose text is merely replaced.
    m_rows = new QVBoxLayout();
    m_rows->setSpacing(0);
    body->addLayout(m_rows);

    m_moneyHint = new PlainLabel(QString(), m_form);
    m_moneyHint->setObjectName(QStringLiteral("repeat_task_money_hint"));
    m_moneyHint->setWordWrap(true);
    m_moneyHint->setAlignment(Qt::AlignRight);
    m_moneyHint->setContentsMargins(0, 4, 0, 4);
    applyTextStyle(m_moneyHint, ThemeHelper::currentTheme().bodySmall);
    body->addWidget(m_moneyHint);

    m_timeBox = new QVBoxLayout();
    body->addLayout(m_timeBox);

    OptionEditItem::Options remarkOptions;
    remarkOptions.lengthLimit = RepeatTaskSubmitState::kRemarkLimit;
    remarkOptions.hintText = S::common_click_to_input();
    remarkOptions.onFieldSubmitted = [this](const QString&) { dropFocus(); };
    m_remark = new OptionEditItem(S::bill_remark_title(), remarkOptions, m_form);
    m_remark->setObjectName(QStringLiteral("repeat_task_remark"));
    m_remark->setFocusTarget(m_remark->lineEdit());
    // The text is filled in before textChanged is connected, so loading a stored remark is not
    // reported back as an edit.
    m_remark->setText(state.remark());
    body->addWidget(divideWidget(m_remark, false));
    // Typing goes straight into the state without a rebuild; nothing else on the page shows the
    // remark.
    connect(m_remark->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { m_presenter->state().setRemark(text); });

    m_flagBox = new QVBoxLayout();
    body->addLayout(m_flagBox);

    // Each stored image becomes a FileItem with only its file key set, so the panel starts with
    // the template's pictures beside which new ones can be added.
    QList<FileItemPtr> images;
    for (const QString& name : state.storedImages()) {
        auto item = std::make_shared<FileItem>();
        item->fileKey = name;
        images << item;
    }
    m_imageRowBox = new QVBoxLayout();
    body->addLayout(m_imageRowBox);
    m_panel = new ImagePanelWidget(ImagePanelWidget::Params{images, false}, m_form);
    // Hidden to match m_panelOpen, which starts false. toggleImagePanel() must keep the two in
    // step, because the indicator in the image row is drawn from the flag.
    m_panel->setVisible(false);
    body->addWidget(m_panel);
    // The image row's indicator is made during rebuild(), so a change of the panel's items has to
    // trigger one.
    connect(m_panel->state(), &ImagePanelState::itemsChanged, this, [this] { rebuild(); });

    m_buttonBox = new QVBoxLayout();
    body->addSpacing(24);
    body->addLayout(m_buttonBox);
    body->addSpacing(24);
    body->addStretch(1);
    // On a wide window the form keeps a readable column in the middle: a
    // value stays beside its label instead of a screen's width away.
    scroll->setWidget(ReadableColumn::centreCapped(m_form, scroll));
    column->addWidget(scroll, 1);
    // Lets eventFilter() see presses on the form itself, which is how a tap beside the fields ends
    // text input.
    m_form->installEventFilter(this);

    connect(m_presenter, &RepeatTaskSubmitPresenter::changed, this, [this] { rebuild(); });
    // The lambda looks up m_save when the signal arrives instead of capturing a button, because
    // each rebuild() replaces the button. The same holds for m_toggle below, which is also null
    // for a new template.
    connect(m_presenter, &RepeatTaskSubmitPresenter::savingChanged, this, [this](bool busy) {
        if (m_save)
            m_save->setLoading(busy);
    });
    connect(m_presenter, &RepeatTaskSubmitPresenter::togglingChanged, this, [this](bool busy) {
        if (m_toggle)
            m_toggle->setLoading(busy);
    });
    // Has to come last: rebuild() uses every box, the money hint and the image panel without null
    // checks.
    rebuild();
}

// Closes the progress dialog if the page is destroyed while a delete is still running. doDelete()
// then finds the page gone and returns without reaching its own close.
RepeatTaskSubmitPage::~RepeatTaskSubmitPage()
{
    if (m_loading)
        m_loading->close();
}

// Only an existing template has anything to load; a new one starts from the state the presenter
// made.
void RepeatTaskSubmitPage::initState()
{
    if (!m_presenter->state().isEdit())
        return;
    QPointer<RepeatTaskSubmitPage> self(this);
    // Passing this as context drops the timer if the page is destroyed first. The visibility check
    // skips the load when the page is hidden at that moment, and nothing here tries again later.
    QTimer::singleShot(kLoadDelayMs, this, [self] {
        if (self && self->isVisible())
            self->m_presenter->loadInitData();
    });
}

ListTileWithLongTrailing* RepeatTaskSubmitPage::row(const QString& name) const
{
    // An unknown name yields a default QPointer and so null. The result is good only until the
    // next rebuild(), which replaces all the tiles, so fetch it again after a change instead of
    // keeping it.
    return m_rowByName.value(name).data();
}

// Adds one tile to m_rows and registers it under name, which is also the tail of its object name
// ("start" gives "repeat_task_start"). When chosen is false the trailing text is ignored and the
// "select" prompt is shown in the hint colour. keepWhole swaps the tile's own trailing text for a
// label and arrow built here.
void RepeatTaskSubmitPage::addRow(const QString& name, const QString& title,
                                  const std::optional<QString>& hint, const QString& trailing, bool chosen,
                                  std::function<void()> onTap, bool keepWhole)
{
    ListTileWithLongTrailing::Options options;
    options.title = title;
    options.hint = hint;
    if (keepWhole) {
        // A short value (a date, an amount) stays whole; the title wraps instead.
        auto* value = new QWidget(m_form);
        auto* line = new QHBoxLayout(value);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto* label = new PlainLabel(chosen ? trailing : S::common_to_select(), value);
        label->setObjectName(QStringLiteral("repeat_task_value"));
        // Stays empty for a chosen value, leaving the arrow in its default colour; only the prompt
        // tints both label and arrow.
        std::optional<QColor> arrowColor;
        if (!chosen) {
            arrowColor = ThemeHelper::currentTheme().hintColor;
            applyTextStyle(label, TextStyle{*arrowColor, 15, QFont::Normal});
        }
        line->addWidget(label);
        line->addWidget(
            new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, arrowColor, true, value));
        options.trailingWidgets = {value};
    } else if (chosen) {
        options.trailingText = trailing;
    } else {
        options.trailingText = S::common_to_select();
        options.trailingTextStyle = TextStyle{ThemeHelper::currentTheme().hintColor, 15, QFont::Normal};
    }
    options.onTap = std::move(onTap);
    auto* tile = new ListTileWithLongTrailing(std::move(options), m_form);
    tile->setObjectName(QStringLiteral("repeat_task_") + name);
    m_rowByName.insert(name, tile);
    m_rows->addWidget(divideWidget(tile, false));
}

// Adds the row of the first account, or of the second when second is true. With an account and a
// non-zero amount the row shows the name followed by a signed amount in brackets; otherwise it
// falls back to a plain row from addRow().
void RepeatTaskSubmitPage::addAssetRow(bool second)
{
    const RepeatTaskSubmitState& state = m_presenter->state();
    const std::optional<Asset>& asset = second ? state.targetAsset() : state.fromAsset();
    const QString name = second ? QStringLiteral("target") : QStringLiteral("from");
    QPointer<RepeatTaskSubmitPage> self(this);
    auto onTap = [self, second] {
        if (self)
            self->showAssetPicker(second);
    };
    // A missing amount counts as zero, so both cases lead to the plain row below.
    const double amount = state.moneyForAsset(second).value_or(0);
    // An account may be chosen while the amount is still zero. The row then still counts as chosen
    // and shows assetAmountText() instead of the prompt.
    if (!asset || amount == 0) {
        addRow(name, second ? state.secondAssetTitle() : state.firstAssetTitle(), std::nullopt,
               state.assetAmountText(second), asset.has_value(), onTap);
        return;
    }
    // The account's name gives way; the bracketed amount, in the colour of
    // income or spending, is never cut.
    auto* trailing = new QWidget(m_form);
    auto* line = new QHBoxLayout(trailing);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* assetName = new ElidedLabel(asset->name, trailing);
    assetName->setObjectName(QStringLiteral("repeat_task_asset_name"));
    assetName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    assetName->setMaxLines(2);
    // The width cap is set here for the current page width and again in resizeEvent(), which finds
    // the label by its object name. Renaming the label in one place alone would freeze its width.
    assetName->setMaximumWidth(assetNameWidth());
    line->addWidget(assetName, 1);
    // The sign and the colour below both come from assetIncoming(), so they cannot disagree: an
    // incoming amount gets "(+" and bill colour 1, an outgoing one "(-" and bill colour 0.
    const QString money = QStringLiteral("(") +
                          (state.assetIncoming(second) ? QStringLiteral("+") : QStringLiteral("-")) +
                          state.showMoney(amount) + QStringLiteral(")");
    auto* amountLabel = new PlainLabel(money, trailing);
    amountLabel->setObjectName(QStringLiteral("repeat_task_asset_amount"));
    const QColor color = getBillColor(state.assetIncoming(second) ? 1 : 0);
    amountLabel->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    line->addWidget(amountLabel);
    line->addWidget(
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, trailing));

    ListTileWithLongTrailing::Options options;
    options.title = second ? state.secondAssetTitle() : state.firstAssetTitle();
    options.trailingWidgets = {trailing};
    options.onTap = onTap;
    auto* tile = new ListTileWithLongTrailing(std::move(options), m_form);
    tile->setObjectName(QStringLiteral("repeat_task_") + name);
    m_rowByName.insert(name, tile);
    m_rows->addWidget(divideWidget(tile, false));
}

// Redraws everything that depends on the state. The picker callbacks call it after each accepted
// change, and the presenter's changed signal and the image panel trigger it too. It may run from
// inside a tile's own tap, which works because clearBox() defers the deletion of the old widgets.
void RepeatTaskSubmitPage::rebuild()
{
    const RepeatTaskSubmitState& state = m_presenter->state();
    // Cleared first because old tiles live on until their deferred deletion. Without this,
    // row("target") could still return the tile of a row that the new bill type no longer has.
    m_rowByName.clear();
    clearBox(m_rows);
    QPointer<RepeatTaskSubmitPage> self(this);
    // Turns a member function into a tap callback that first checks that the page still exists, so
    // the rows below need no lambda of their own.
    auto tap = [self](void (RepeatTaskSubmitPage::*method)()) {
        return [self, method] {
            if (self)
                (self.data()->*method)();
        };
    };

    addRow(QStringLiteral("start"), S::repeattask_start_date(), S::repeattask_start_date_hint(),
           state.start().value_or(QString()), state.start().has_value(),
           tap(&RepeatTaskSubmitPage::showDatePicker), true);
    addRow(QStringLiteral("repeat"), S::repeattask_repeat(), std::nullopt,
           state.repeat() ? getRepeatDescription(*state.repeat()) : QString(), state.repeat().has_value(),
           tap(&RepeatTaskSubmitPage::showRepeatPicker));
    // A positive count outranks a date: an end with count 5 gets no "date included" hint even if
    // it also holds a date. Without an end the test is false as well.
    const bool byDate = state.end() && state.end()->count <= 0 && state.end()->byDate();
    addRow(QStringLiteral("end"), S::repeattask_end(),
           byDate ? std::optional<QString>(S::repeattaks_end_by_date_include()) : std::nullopt,
           getRepeatEnd(state.end()), true, tap(&RepeatTaskSubmitPage::showRepeatEnd));
    addRow(QStringLiteral("book"), S::repeattask_book(), std::nullopt,
           state.book() ? state.book()->name.value_or(QString()) : QString(), state.book().has_value(),
           tap(&RepeatTaskSubmitPage::showBookPicker));
    addRow(QStringLiteral("type"), S::repeattask_type_and_category(), std::nullopt,
           state.typeAndCategoryText(), true, tap(&RepeatTaskSubmitPage::showTypePicker));
    addAssetRow(false);
    // The second account row exists only for types that move money between two accounts, so
    // row("target") is null for the others.
    if (RepeatTaskSubmitState::isTwoAssetType(state.billType()))
        addAssetRow(true);
    addRow(QStringLiteral("money"), S::repeattask_money(), std::nullopt, state.showMoney(state.total()), true,
           tap(&RepeatTaskSubmitPage::showMoneyDialog), true);

    // The currency note is only ever a second line. If the money hint itself is empty, the note is
    // not shown and the label is hidden, so its margins take no space.
    QString hint = state.moneyHintText();
    if (!hint.isEmpty() && state.multipleCurrencyHint())
        hint += QLatin1Char('\n') + S::repeattask_multiple_currency_hint();
    m_moneyHint->setText(hint);
    m_moneyHint->setVisible(!hint.isEmpty());

    clearBox(m_timeBox);
    if (m_billTimeOn) {
        // Built by hand because addRow() always appends to m_rows, which lies above the money
        // hint, while this row belongs in its own box below it.
        ListTileWithLongTrailing::Options time;
        time.title = S::bill_time();
        time.trailingText = state.time().value_or(S::common_to_select());
        if (!state.time())
            time.trailingTextStyle = TextStyle{ThemeHelper::currentTheme().hintColor, 15, QFont::Normal};
        time.onTap = tap(&RepeatTaskSubmitPage::showTimePicker);
        auto* tile = new ListTileWithLongTrailing(std::move(time), m_form);
        tile->setObjectName(QStringLiteral("repeat_task_time"));
        m_rowByName.insert(QStringLiteral("time"), tile);
        m_timeBox->addWidget(divideWidget(tile, false));
    }

    clearBox(m_flagBox);
    // Unlike the time switch, which is read once in the constructor, this setting is read at every
    // rebuild, so the flags can appear or vanish while the page is open.
    if (UserApiConfigs::isBillFlagOpen()) {
        auto* flags = new BillFlagSettingWidget(
            state.billFlag(), state.billType(),
            [self](bool, int value) {
                if (!self)
                    return;
                // The new flag is stored before the rebuild, which replaces this widget with one
                // created from the stored value.
                self->m_presenter->state().setBillFlag(value);
                self->rebuild();
            },
            m_form);
        flags->setObjectName(QStringLiteral("repeat_task_flags"));
        m_flagBox->addWidget(flags);
    }

    clearBox(m_imageRowBox);
    ListTileWithLongTrailing::Options imageRow;
    imageRow.title = S::bill_image_title();
    imageRow.trailingWidgets = {ImagePanelState::buildImageIndicator(m_form, m_panel->state(), m_panelOpen)};
    imageRow.onTap = tap(&RepeatTaskSubmitPage::toggleImagePanel);
    auto* images = new ListTileWithLongTrailing(std::move(imageRow), m_form);
    images->setObjectName(QStringLiteral("repeat_task_images"));
    m_rowByName.insert(QStringLiteral("images"), images);
    m_imageRowBox->addWidget(divideWidget(images, false));

    clearBox(m_buttonBox);
    auto* buttons = new QWidget(m_form);
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // The old button is already queued for deletion and this is a raw pointer, so it is reset
    // here; for a new template it stays null.
    m_toggle = nullptr;
    if (state.isEdit()) {
        // Reads the task without a check, relying on isEdit() being true only when the state holds
        // one.
        const bool suspended = state.task()->status == RepeatTask::kStatusSuspended;
        ProcessButton::Options options;
        options.fullWidth = false;
        // For a suspended template the button names its present state and takes the suspended
        // colour; otherwise it names the action of suspending, in the theme's secondary colour.
        options.bgColor =
            suspended ? QColor::fromRgba(kSuspendedColor) : ThemeHelper::currentTheme().scheme.secondary;
        m_toggle = new ProcessButton(
            suspended ? S::status_suspend() : S::repeattask_suspend(),
            [self] {
                if (self)
                    startTask(self->startToggle());
            },
            options, buttons);
        m_toggle->setObjectName(QStringLiteral("repeat_task_toggle"));
        // A rebuild can happen while a request runs, for instance when an image changes. The fresh
        // button missed the signal that announced the start, so it takes the busy flag from the
        // presenter; the save button below does the same.
        m_toggle->setLoading(m_presenter->isToggling());
        line->addWidget(m_toggle);
    }
    m_save = new ProcessButton(
        S::common_save(),
        [self] {
            if (self)
                startTask(self->onSave());
        },
        buttons);
    m_save->setObjectName(QStringLiteral("repeat_task_save"));
    m_save->setLoading(m_presenter->isSaving());
    line->addWidget(m_save, 1);
    m_buttonBox->addWidget(buttons);
}

// A fifth of the width inside the margins, but at least 64. A page 400 wide gives (400 - 24) / 5 =
// 75; one 300 wide would give 55 and is raised to 64.
int RepeatTaskSubmitPage::assetNameWidth() const
{
    // The row's title keeps its room on a phone; the name wraps, then is cut.
    return std::max(64, (width() - 2 * kSide) / 5);
}

// Adjusts the existing account labels in place, since a full rebuild() on each resize step would
// recreate all the rows just to change one width.
void RepeatTaskSubmitPage::resizeEvent(QResizeEvent* event)
{
    BasePage::resizeEvent(event);
    for (ElidedLabel* name : findChildren<ElidedLabel*>(QStringLiteral("repeat_task_asset_name")))
        name->setMaximumWidth(assetNameWidth());
}

bool RepeatTaskSubmitPage::eventFilter(QObject* watched, QEvent* event)
{
    // Presses accepted by a child widget do not reach the form, so this reacts to those on its
    // empty parts. The event is not consumed; the base class still decides the result.
    if (watched == m_form && event->type() == QEvent::MouseButtonPress)
        dropFocus();
    return BasePage::eventFilter(watched, event);
}

void RepeatTaskSubmitPage::dropFocus()
{
    // focusWidget() is null when no child has taken focus, in which case there is nothing to
    // clear.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

// Offers days from today on. The chosen day goes through setStart(), which can refuse it against
// the end date.
void RepeatTaskSubmitPage::showDatePicker()
{
    dropFocus();
    const QDateTime now = Clock::instance().now();
    DatePickerParams params;
    params.withTime = false;
    params.showQuickDates = true;
    params.minDate = now;
    params.maxDate = latestPick(now);
    params.initDate = clampedStart(m_presenter->state().start(), now, *params.maxDate);
    QPointer<RepeatTaskSubmitPage> self(this);
    openSheet(this, [self, params](QWidget* sheet) {
        QPointer<QWidget> holder(sheet);
        return new DatePickerWidget(
            params,
            [self, holder](const QDateTime& picked) {
                if (!self)
                    return;
                // A refused day returns before closeSheet(), so the calendar stays open behind the
                // message and another day can be picked.
                if (!self->m_presenter->state().setStart(picked.date())) {
                    toast(S::error_end_date_before_start_date());
                    return;
                }
                if (holder)
                    closeSheet(holder);
                self->rebuild();
            },
            [holder] {
                if (holder)
                    closeSheet(holder);
            });
    });
}

void RepeatTaskSubmitPage::showRepeatPicker()
{
    dropFocus();
    QPointer<RepeatTaskSubmitPage> self(this);
    // A copy is taken because the sheet is built in a callback and should not depend on a
    // reference into the page's state.
    const std::optional<RepeatConfig> rule = m_presenter->state().repeat();
    openSheet(this, [self, rule](QWidget*) {
        return new RepeatTaskRepeatPicker(
            rule, [self](const QString& type, const std::optional<QStringList>& values) {
                if (!self)
                    return;
                RepeatConfig config;
                config.type = type;
                // A rule without values is stored as an empty list, so readers of the config need
                // no separate case for a missing one.
                config.value = values.value_or(QStringList());
                self->m_presenter->state().setRepeat(config);
                self->rebuild();
            });
    });
}

// Asks how the repetition ends. Never is stored at once, while the other two answers open a second
// step that stores the end itself; leaving that step leaves the state untouched by this method.
void RepeatTaskSubmitPage::showRepeatEnd()
{
    dropFocus();
    QPointer<RepeatTaskSubmitPage> self(this);
    openSheet(this, [self](QWidget*) -> QWidget* {
        SimpleOptionListSheet::Options options;
        options.title = S::repeattask_end();
        // The position in this list is what onItemClick receives: 0 never, 1 by date, anything
        // else by count. The icons follow the same order, so a new option has to be placed in all
        // three spots.
        options.options = {S::repeattask_end_never(), S::repeattask_end_by_date(),
                           S::repeattask_end_by_count()};
        options.icons = {ServerHostConfig::getResUrl(QStringLiteral("repeattask_end_less.svg")),
                         ServerHostConfig::getResUrl(QStringLiteral("repeattask_end_date.svg")),
                         ServerHostConfig::getResUrl(QStringLiteral("repeattask_end_count2.svg"))};
        // The click callback has to exist before the sheet it closes. The shared pointer is
        // captured empty and filled once the sheet is created, and the QPointer inside turns null
        // if the sheet goes away first. The type, category and account sheets use the same
        // arrangement.
        auto sheet = std::make_shared<QPointer<SimpleOptionListSheet>>();
        options.onItemClick = [self, sheet](int index, const QString&) {
            if (*sheet)
                closeSheet(*sheet);
            if (!self)
                return;
            if (index == 0) {
                self->m_presenter->state().setNeverEnd();
                self->rebuild();
            } else if (index == 1) {
                self->showRepeatEndDatePicker();
            } else {
                self->showRepeatEndCountDialog();
            }
        };
        *sheet = BasePage::create<SimpleOptionListSheet>(std::move(options));
        sheet->data()->setObjectName(QStringLiteral("repeat_task_end_sheet"));
        return sheet->data();
    });
}

void RepeatTaskSubmitPage::showRepeatEndDatePicker()
{
    const QDateTime now = Clock::instance().now();
    const std::optional<RepeatEnd>& end = m_presenter->state().end();
    DatePickerParams params;
    params.withTime = false;
    params.showQuickDates = false;
    params.minDate = now;
    params.maxDate = latestPick(now);
    // Only an end set by date supplies the opening day. For an end with count 5 nothing is passed
    // and the calendar opens on its minimum, today.
    params.initDate = clampedStart(end && end->count <= 0 ? end->date : std::nullopt, now, *params.maxDate);
    QPointer<RepeatTaskSubmitPage> self(this);
    openSheet(this, [self, params](QWidget* sheet) {
        QPointer<QWidget> holder(sheet);
        return new DatePickerWidget(
            params,
            [self, holder](const QDateTime& picked) {
                if (!self)
                    return;
                // As with the start date, a refused day keeps the sheet open, because the return
                // comes before closeSheet().
                if (!self->m_presenter->state().setEndDate(picked.date())) {
                    toast(S::error_end_date_before_start_date());
                    return;
                }
                if (holder)
                    closeSheet(holder);
                self->rebuild();
            },
            [holder] {
                if (holder)
                    closeSheet(holder);
            });
    });
}

void RepeatTaskSubmitPage::showRepeatEndCountDialog()
{
    QPointer<RepeatTaskSubmitPage> self(this);
    TextFieldAlertOptions options;
    // This is only a hint to the input method and does not stop other characters from being
    // entered, so the text is still checked by setEndCountText() below.
    options.keyboardType = Qt::ImhDigitsOnly;
    openTextFieldAlertDialog(
        this, S::repeattask_end_by_count(), QString(), QString(),
        [self](const QString& text) {
            if (!self)
                return;
            if (!self->m_presenter->state().setEndCountText(text)) {
                toast(S::repeattask_no_end_count());
                return;
            }
            self->rebuild();
        },
        options);
}

void RepeatTaskSubmitPage::showBookPicker()
{
    dropFocus();
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book();
    options.visible = -1;
    options.selectedBookId = m_presenter->state().book() ? m_presenter->state().book()->bookid : -2;
    ChooseBookSheet::openSingle(this, std::move(options), [this](const Book& book) {
        // The category stays even from another book; the save refuses the pair.
        m_presenter->state().setBook(book);
        rebuild();
    });
}

// Needs a book first, because the category picker that may follow lists the categories of that
// book.
void RepeatTaskSubmitPage::showTypePicker()
{
    if (!m_presenter->state().book()) {
        toast(S::repeattask_book_first());
        return;
    }
    QPointer<RepeatTaskSubmitPage> self(this);
    openSheet(this, [self](QWidget*) -> QWidget* {
        SimpleOptionListSheet::Options options;
        options.title = S::str_type();
        options.options = RepeatTaskSubmitState::typeOptionTexts();
        auto sheet = std::make_shared<QPointer<SimpleOptionListSheet>>();
        options.onItemClick = [self, sheet](int index, const QString&) {
            if (*sheet)
                closeSheet(*sheet);
            if (self)
                self->onTypeChosen(index);
        };
        *sheet = BasePage::create<SimpleOptionListSheet>(std::move(options));
        sheet->data()->setObjectName(QStringLiteral("repeat_task_type_sheet"));
        return sheet->data();
    });
}

// Stores the type at the tapped position, then asks for a category only if chooseTypeAt() returned
// a kind. The rebuild comes first so the rows, including the second account, already match the new
// type behind the category sheet.
void RepeatTaskSubmitPage::onTypeChosen(int position)
{
    const std::optional<int> kind = m_presenter->state().chooseTypeAt(position);
    rebuild();
    if (kind)
        showCategoryPicker(*kind);
}

void RepeatTaskSubmitPage::showCategoryPicker(int kind)
{
    QPointer<RepeatTaskSubmitPage> self(this);
    const qint64 bookId = m_presenter->state().book() ? m_presenter->state().book()->bookid : -1;
    openSheet(this, [self, bookId, kind](QWidget*) -> QWidget* {
        ChooseCategorySheetWidget::Options options;
        options.title = S::choose_category();
        options.bookId = bookId;
        options.kind = kind;
        options.depth = 2;
        // Switching books is turned off so the choice stays within the form's book; the callback
        // accordingly ignores the book it is given.
        options.bookSwitching = false;
        auto sheet = std::make_shared<QPointer<ChooseCategorySheetWidget>>();
        options.onChoose = [self, sheet](const Category& category, const std::optional<Book>&) {
            if (*sheet)
                closeSheet(*sheet);
            if (!self)
                return;
            self->m_presenter->state().setCategory(category);
            self->rebuild();
        };
        *sheet = BasePage::create<ChooseCategorySheetWidget>(std::move(options));
        return sheet->data();
    });
}

void RepeatTaskSubmitPage::showAssetPicker(bool second)
{
    dropFocus();
    const RepeatTaskSubmitState& state = m_presenter->state();
    const bool twoAssets = RepeatTaskSubmitState::isTwoAssetType(state.billType());
    ChooseAssetSheetWidget::Options options;
    options.title = second ? state.secondAssetTitle() : state.firstAssetTitle();
    // An empty choice is offered only for types with a single account; a type with two accounts
    // needs both.
    options.canChooseNull = !twoAssets;
    QPointer<RepeatTaskSubmitPage> self(this);
    openSheet(this, [self, options, second](QWidget*) -> QWidget* {
        auto sheet = std::make_shared<QPointer<ChooseAssetSheetWidget>>();
        *sheet = BasePage::create<ChooseAssetSheetWidget>(
            [self, sheet, second](const std::optional<Asset>& asset) {
                if (*sheet)
                    closeSheet(*sheet);
                if (!self)
                    return;
                // Refuses the same account on both sides. The sheet is already closed by then,
                // unlike in the date pickers, so the user has to tap the row again to choose
                // another.
                if (!self->m_presenter->state().chooseAsset(second, asset)) {
                    toast(S::repeattask_account_error_same());
                    return;
                }
                self->rebuild();
            },
            options);
        return sheet->data();
    });
}

void RepeatTaskSubmitPage::showTimePicker()
{
    dropFocus();
    const QDateTime start = m_presenter->state().timePickerStart(Clock::instance().now());
    QPointer<RepeatTaskSubmitPage> self(this);
    openSheet(this, [self, start](QWidget* sheet) -> QWidget* {
        QPointer<QWidget> holder(sheet);
        auto* content = new QWidget();
        content->setObjectName(QStringLiteral("repeat_task_time_sheet"));
        auto* box = new QVBoxLayout(content);
        box->setContentsMargins(16, 16, 16, 16);
        // Shared by the wheel callback, which overwrites it, and confirm, which reads it. It
        // starts at the opening time, so confirming without moving the picker stores that time.
        auto pending = std::make_shared<QDateTime>(start);
        // Used by both the picker and the button below, so either way of confirming closes the
        // sheet and stores the value. Only hour and minute are kept: 14:30:45 is stored as 14 and
        // 30.
        auto confirm = [self, holder, pending] {
            if (holder)
                closeSheet(holder);
            if (!self)
                return;
            self->m_presenter->state().setTime(pending->time().hour(), pending->time().minute());
            self->rebuild();
        };
        auto* picker = new CompatTimePicker(
            start, [pending](const QDateTime& time) { *pending = time; }, confirm, content);
        box->addWidget(picker);
        auto* button = new ProcessButton(S::common_confirm(), confirm, content);
        button->setObjectName(QStringLiteral("repeat_task_time_confirm"));
        box->addWidget(button);
        return content;
    });
}

void RepeatTaskSubmitPage::showMoneyDialog()
{
    const RepeatTaskSubmitState& state = m_presenter->state();
    QPointer<RepeatTaskSubmitPage> self(this);
    // Total and fee travel as a pair in this order, and the callback hands them back to setMoney()
    // in the same order.
    BillMoneyInputDialog::show(this, state.billType(), {state.total(), state.fee()},
                               [self](const BillMoneyInputDialog::MoneyPair& pair) {
                                   if (!self)
                                       return;
                                   self->m_presenter->state().setMoney(pair.first, pair.second);
                                   self->rebuild();
                               });
}

// The flag, the panel's visibility and the redrawn indicator change together. The panel is only
// hidden, not destroyed, so its images remain when it is closed.
void RepeatTaskSubmitPage::toggleImagePanel()
{
    dropFocus();
    m_panelOpen = !m_panelOpen;
    m_panel->setVisible(m_panelOpen);
    rebuild();
}

// Passes the image panel's state along because the pictures live there and not in the form state.
// The page may be destroyed while the save is awaited, so self is tested before the page is used;
// a failed save leaves the form open with its contents.
QCoro::Task<void> RepeatTaskSubmitPage::onSave()
{
    QPointer<RepeatTaskSubmitPage> self(this);
    const bool saved = co_await m_presenter->save(m_panel->state());
    if (self && saved)
        PageNavigator::maybePop(this);
}

// Suspending a running template asks for confirmation first, while any other status is toggled
// directly. The isToggling() test ignores a second tap while a request is under way.
QCoro::Task<void> RepeatTaskSubmitPage::startToggle()
{
    const RepeatTaskSubmitState& state = m_presenter->state();
    if (!state.task() || m_presenter->isToggling())
        co_return;
    QPointer<RepeatTaskSubmitPage> self(this);
    if (state.task()->status == RepeatTask::kStatusRunning) {
        dropFocus();
        DialogReactOptions options;
        // The confirmed toggle runs as a task of its own, since this coroutine ends as soon as the
        // dialog is open.
        options.confirmCallback = [self] {
            if (self)
                startTask(self->m_presenter->toggle());
        };
        openDialogReact(this, S::common_tips(), S::repeattask_suspend_confirm(), options);
        co_return;
    }
    co_await m_presenter->toggle();
}

// Only opens the confirmation; the removal itself starts in doDelete() when the user agrees.
QCoro::Task<void> RepeatTaskSubmitPage::startDelete()
{
    if (!m_presenter->state().isEdit())
        co_return;
    QPointer<RepeatTaskSubmitPage> self(this);
    DialogReactOptions options;
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    options.confirmCallback = [self] {
        if (self)
            startTask(self->doDelete());
    };
    openDialogReact(this, S::common_tips(), S::repeattask_delete_confirm(), options);
    co_return;
}

QCoro::Task<void> RepeatTaskSubmitPage::doDelete()
{
    // Prevents a second confirmation from starting another removal and overwriting m_loading while
    // the first dialog is still up.
    if (m_presenter->isDeleting())
        co_return;
    QPointer<RepeatTaskSubmitPage> self(this);
    m_loading = showLoadingDialog(this, {}, false);
    const bool removed = co_await m_presenter->remove();
    // If the page died during the wait, its members must not be touched; the destructor has
    // already closed the dialog.
    if (!self)
        co_return;
    if (m_loading)
        m_loading->close();
    m_loading = nullptr;
    // The dialog is closed before this point for success and failure alike; after a failure the
    // page stays open so the user can try again.
    if (removed)
        PageNavigator::maybePop(this);
}

} // namespace zv
