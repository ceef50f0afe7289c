/*
 * Runs the form that adds or edits a refund of a bill. The static openers check the bill and push
 * the page; the constructor builds the form around m_state, and initState() then reads the account
 * and, for an edit, the source bill. What the user enters goes into m_state, and rebuildSource()
 * and refreshRows() redraw the parts that depend on it. onSave() checks the entry, sends it to the
 * server, stores the reply locally and leaves the page.
 */
#include "ui/bill/refund/refund_submit_page.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "core/format_money.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "net/sync/bill_api.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/currency/currency_dialogs.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QDebug>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kRefundSide = 12;
constexpr int kLoadDelayMs = 250;

QLabel* refundGroupTitle(const QString& text, QWidget* parent)
{
    auto* title = new PlainLabel(text, parent);
    title->setContentsMargins(4, 16, 4, 8);
    applyTextStyle(title, ThemeHelper::currentTheme().bodySmall);
    return title;
}

// Empties a box so that it can be filled again. takeAt() hands over the layout item, which must be
// deleted here, while its widget is a separate object. deleteLater() lets a widget that is still
// handling an event finish first. Items that are nested layouts would lose their widgets from view
// of this loop, so the boxes hold widgets only.
void clearBox(QVBoxLayout* box)
{
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

} // namespace

// Opens the page for a new refund, or returns null when the user is not logged in, the bill is
// another user's or its type cannot be refunded. The tests run in that order and the first that
// fails decides the message.
RefundSubmitPage* RefundSubmitPage::newRefund(QWidget* context, const Bill& bill)
{
    if (!AccountManager::instance().checkLogin())
        return nullptr;
    if (Bill::isOtherUserBill(&bill)) {
        toast(S::error_can_not_option_other_bill());
        return nullptr;
    }
    if (!bill.canRefund()) {
        toast(S::refund_not_support_type());
        return nullptr;
    }
    auto* page = BasePage::create<RefundSubmitPage>(bill, true);
    gotoPage(context, page);
    return page;
}

// Here the bill is the refund itself, not the bill it was made from; that one is looked up later
// by initState().
RefundSubmitPage* RefundSubmitPage::editRefund(QWidget* context, const Bill& bill)
{
    if (!AccountManager::instance().checkLogin())
        return nullptr;
    if (bill.type != Bill::kRefund) {
        toast(QStringLiteral("wrong refund bill type"));
        return nullptr;
    }
    auto* page = BasePage::create<RefundSubmitPage>(bill, false);
    gotoPage(context, page);
    return page;
}

void RefundSubmitPage::registerPages()
{
    // Connects the named page to the two openers. A missing "isNew" reads as false and so means an
    // edit, which accepts only a refund bill; callers that start a new refund have to pass true,
    // as the preview sheet does.
    NamedPages::setOpener(PageNames::kRefundSubmit, [](QWidget* context, const QVariantMap& args) -> QWidget* {
        const QVariant bill = args.value(QStringLiteral("bill"));
        if (!bill.canConvert<Bill>())
            return nullptr;
        if (args.value(QStringLiteral("isNew")).toBool())
            return newRefund(context, bill.value<Bill>());
        return editRefund(context, bill.value<Bill>());
    });
}

// The state counts in seconds while the clock gives milliseconds, hence the division:
// 1700000000999 becomes 1700000000.
RefundSubmitPage::RefundSubmitPage(Key key, const Bill& bill, bool isNew, QWidget* parent)
    : BasePage(key, parent), m_state(isNew ? RefundSubmitState::forNew(bill, Clock::instance().nowMs() / 1000)
                                           : RefundSubmitState::forEdit(bill))
{
    setObjectName(QStringLiteral("refund_submit_page"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    // Decides both how the time row is written and whether the picker offers a time of day, so the
    // two agree. It is read once and holds for the life of the page.
    m_withTime = !CoreHooks::userId().isEmpty() && UserApiConfigs::isBillTimeOpen();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = m_state.isEdit() ? S::refund_title_edit() : S::refund_title_add();
    column->addWidget(new ZVAppBar(std::move(bar), this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget(scroll);
    form->setObjectName(QStringLiteral("refund_form"));
    auto* body = new QVBoxLayout(form);
    body->setContentsMargins(kRefundSide, 0, kRefundSide, 0);
    body->setSpacing(0);

    body->addWidget(refundGroupTitle(S::source_bill(), form));
    m_sourceBox = new QVBoxLayout();
    body->addLayout(m_sourceBox);

    body->addWidget(refundGroupTitle(S::refund_info(), form));
    m_accountBox = new QVBoxLayout();
    body->addLayout(m_accountBox);
    m_timeBox = new QVBoxLayout();
    body->addLayout(m_timeBox);

    OptionEditItem::Options amountOptions;
    amountOptions.isMoney = true;
    amountOptions.lengthLimit = 12;
    // For an edit the source bill may not be known yet; rebuildSource() sets this placeholder
    // again once it is.
    amountOptions.hintText = formatMoney(m_state.remainingRefundable());
    // Enter in the amount goes on to the remark; Enter in the remark ends the entry.
    amountOptions.onFieldSubmitted = [this](const QString&) {
        // The remark field is created further down. The lambda reads the member when Enter is
        // pressed, by which time it is set.
        if (m_remark)
            m_remark->lineEdit()->setFocus(Qt::TabFocusReason);
    };
    m_amount = new OptionEditItem(S::refund_money(), amountOptions, form);
    m_amount->setObjectName(QStringLiteral("refund_amount"));
    m_amount->setFocusTarget(m_amount->lineEdit());
    m_amount->setText(m_state.amountText());
    body->addWidget(divideWidget(m_amount, false));

    body->addSpacing(12);
    OptionEditItem::Options remarkOptions;
    remarkOptions.lengthLimit = 64;
    remarkOptions.hintText = S::common_click_to_input();
    remarkOptions.onFieldSubmitted = [this](const QString&) { dropFocus(); };
    m_remark = new OptionEditItem(S::bill_remark_title(), remarkOptions, form);
    m_remark->setObjectName(QStringLiteral("refund_remark"));
    m_remark->setFocusTarget(m_remark->lineEdit());
    m_remark->setText(m_state.remark());
    body->addWidget(m_remark);
    // Both line edits have to exist before the tab order can join them.
    setTabOrder(m_amount->lineEdit(), m_remark->lineEdit());

    // Images already stored with the refund enter the panel by key alone. They must be there from
    // the start, because onSave() sends the keys the panel holds, and one left out here would be
    // missing from the saved refund.
    QList<FileItemPtr> images;
    if (m_state.refundBill() && m_state.refundBill()->images) {
        for (const QString& name : *m_state.refundBill()->images) {
            auto item = std::make_shared<FileItem>();
            item->fileKey = name;
            images << item;
        }
    }
    m_panel = new ImagePanelWidget(ImagePanelWidget::Params{images, false}, form);
    ListTileWithLongTrailing::Options imageRow;
    imageRow.title = S::bill_image_title();
    imageRow.trailingWidgets = {ImagePanelState::buildImageIndicator(form, m_panel->state(), false)};
    imageRow.onTap = [this] { toggleImagePanel(); };
    body->addWidget(divideWidget(new ListTileWithLongTrailing(std::move(imageRow), form), false));
    body->addWidget(m_panel);
    // The panel starts open when there are images to see and closed otherwise; toggleImagePanel()
    // flips the same flag.
    m_panelOpen = !images.isEmpty();
    m_panel->setVisible(m_panelOpen);

    QPointer<RefundSubmitPage> self(this);
    m_save = new ProcessButton(
        S::common_save(),
        [self] {
            // onSave() sets m_saving before it first waits, so a second press during the request
            // does not start another save.
            if (self && !self->m_saving)
                startTask(self->onSave());
        },
        form);
    m_save->setObjectName(QStringLiteral("refund_save"));
    body->addSpacing(24);
    body->addWidget(m_save);
    body->addSpacing(24);
    body->addStretch(1);
    // On a wide window the form keeps a readable column in the middle: a
    // value stays beside its label instead of a screen's width away.
    scroll->setWidget(ReadableColumn::centreCapped(form, scroll));
    column->addWidget(scroll, 1);
    // A press on the form beside the fields ends the entry.
    m_form = form;
    form->installEventFilter(this);

    // textEdited fires for typing but not for setText(), so the amount written after a currency
    // conversion does not come back through setAmountText(). The remark uses textChanged, which
    // reports both.
    connect(m_amount->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state.setAmountText(text); });
    connect(m_remark->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { m_state.setRemark(text); });
    Q_UNUSED(theme)
    rebuildSource();
    // Draws the rows from what the state knows now; initState() draws them again when its reads
    // bring more.
    refreshRows();
}

// Schedules up to two reads from the local tables, each after kLoadDelayMs so that the page can
// appear first. They are independent, and each redraws what it affects when it succeeds.
void RefundSubmitPage::initState()
{
    QPointer<RefundSubmitPage> self(this);
    // An edit starts from the account of the refund, a new one from the account of the source
    // bill. With neither, -1 skips the read below.
    const qint64 assetId = m_state.isEdit()       ? m_state.refundBill()->assetid
                           : m_state.sourceBill() ? m_state.sourceBill()->assetid
                                                  : -1;
    if (assetId > 0) {
        QTimer::singleShot(kLoadDelayMs, this, [self, assetId] {
            if (!self)
                return;
            const DbResult<std::optional<Asset>> read = AssetDao().findById(assetId);
            // The user may have picked an account during the delay; that choice is kept over the
            // stored one.
            if (read && read.value() && !self->m_state.account()) {
                self->m_state.setAccount(*read.value());
                self->refreshRows();
            }
        });
    }
    if (m_state.isEdit() && !m_state.sourceBill()) {
        // The refund's extra data names its source bill. Without extra data the id is -1, and the
        // timer's callback returns before reading.
        const qint64 sourceId = m_state.refundBill()->extra ? m_state.refundBill()->extra->refundsid : -1;
        QTimer::singleShot(kLoadDelayMs, this, [self, sourceId] {
            if (!self || sourceId <= 0)
                return;
            const DbResult<std::optional<Bill>> read = BillDao().findById(sourceId, true);
            if (read && read.value()) {
                self->m_state.setSourceBill(*read.value());
                // Shows the bill in place of the busy indicator and updates the remaining amount
                // in the placeholder.
                self->rebuildSource();
                self->refreshRows();
            }
        });
    }
}

// Redraws the source section from the state: a busy indicator while there is no source bill, a row
// that cannot be clicked once there is one. Call it after setSourceBill(), which does not redraw
// by itself here.
void RefundSubmitPage::rebuildSource()
{
    clearBox(m_sourceBox);
    // The remaining amount is known once the source bill is.
    if (m_amount && m_amount->lineEdit())
        m_amount->lineEdit()->setPlaceholderText(formatMoney(m_state.remainingRefundable()));
    if (!m_state.sourceBill()) {
        auto* busy = new ActivityIndicator(20, QColor(), this);
        busy->setObjectName(QStringLiteral("refund_source_busy"));
        busy->setContentsMargins(0, 12, 0, 0);
        m_sourceBox->addWidget(busy, 0, Qt::AlignHCenter);
        return;
    }
    BillItemOptions options;
    options.canClick = false;
    options.withDivider = false;
    auto* row = new BillItemWidget(0, *m_state.sourceBill(), options, this);
    row->setObjectName(QStringLiteral("refund_source_row"));
    m_sourceBox->addWidget(row);
}

// Builds the account and time rows anew instead of changing them, so it has to be called after
// each change to the account or the time. m_accountRow and m_timeRow then point to the new rows,
// and a pointer to an old row must not be kept across the call.
void RefundSubmitPage::refreshRows()
{
    clearBox(m_accountBox);
    ListTileWithLongTrailing::Options account;
    account.title = S::refund_account();
    account.hint = S::refund_account_hint();
    if (m_state.account()) {
        account.trailingText = m_state.account()->name;
    } else {
        account.trailingText = S::common_to_select();
        account.trailingTextStyle = TextStyle{ThemeHelper::currentTheme().hintColor, 15, QFont::Normal};
    }
    QPointer<RefundSubmitPage> self(this);
    account.onTap = [self] {
        if (!self)
            return;
        ChooseAssetSheetWidget::Options options;
        // The user may also choose no account. That arrives in onChangeAsset() as an empty
        // optional, and the row goes back to its "to select" text.
        options.canChooseNull = true;
        openSheet(self, [self, options](QWidget*) {
            return BasePage::create<ChooseAssetSheetWidget>(
                [self](const std::optional<Asset>& asset) {
                    if (self)
                        self->onChangeAsset(asset);
                },
                options);
        });
    };
    m_accountRow = new ListTileWithLongTrailing(std::move(account), this);
    m_accountRow->setObjectName(QStringLiteral("refund_account"));
    m_accountBox->addWidget(m_accountRow);

    clearBox(m_timeBox);
    ListTileWithLongTrailing::Options time;
    time.title = S::refund_time();
    time.trailingText = m_withTime ? time2DateTimeNoSecond(m_state.time())
                                   : format2Date(QDateTime::fromSecsSinceEpoch(m_state.time()));
    time.onTap = [self] {
        if (self)
            self->showDatePicker();
    };
    m_timeRow = new ListTileWithLongTrailing(std::move(time), this);
    m_timeRow->setObjectName(QStringLiteral("refund_time"));
    m_timeBox->addWidget(divideWidget(m_timeRow, false));
}

void RefundSubmitPage::onChangeAsset(const std::optional<Asset>& asset)
{
    // Closes the overlay on top of this page, the account chooser when called from it, before the
    // rows beneath are rebuilt.
    if (ModalOverlay* sheet = ModalOverlay::topOf(this))
        sheet->close();
    m_state.setAccount(asset);
    refreshRows();
}

void RefundSubmitPage::showDatePicker()
{
    // The source bill supplies the earliest date allowed, so the picker does not open until that
    // bill is loaded.
    if (!m_state.sourceBill()) {
        toast(S::refund_source_bill_not_found());
        return;
    }
    dropFocus();
    DatePickerParams params;
    params.initDate = QDateTime::fromSecsSinceEpoch(m_state.time());
    params.withTime = m_withTime;
    params.showQuickDates = true;
    // A refund cannot be dated before the bill it refunds.
    params.minDate = QDateTime::fromSecsSinceEpoch(m_state.sourceBill()->time);
    QPointer<RefundSubmitPage> self(this);
    openSheet(this, [self, params](QWidget* sheet) {
        // Sheet and page are guarded separately, because either may be gone when a date is picked.
        // The sheet is closed first, even if the page no longer exists.
        QPointer<QWidget> holder(sheet);
        return new DatePickerWidget(
            params,
            [self, holder](const QDateTime& picked) {
                if (holder)
                    closeSheet(holder);
                if (!self)
                    return;
                // Back to seconds, the unit m_state holds; refreshRows() then puts the new time in
                // the row.
                self->m_state.setTime(picked.toSecsSinceEpoch());
                self->refreshRows();
            },
            [holder] {
                if (holder)
                    closeSheet(holder);
            });
    });
}

bool RefundSubmitPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form && event->type() == QEvent::MouseButtonPress)
        dropFocus();
    // The press is only observed, not consumed, so the form still handles it as usual.
    return BasePage::eventFilter(watched, event);
}

void RefundSubmitPage::dropFocus()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void RefundSubmitPage::toggleImagePanel()
{
    dropFocus();
    m_panelOpen = !m_panelOpen;
    m_panel->setVisible(m_panelOpen);
}

// Keeps the flag that blocks a second save and the button's loading look together; change them
// through here, not one at a time.
void RefundSubmitPage::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setLoading(saving);
}

// Asks for the conversion that checkCurrency() found missing, starting from the values in the
// state. The result goes into the state first, and the amount field is then rewritten from it. It
// does not go on to save: the user presses Save again, and onSave() repeats its checks.
void RefundSubmitPage::showCurrencyDialog()
{
    dropFocus();
    QPointer<RefundSubmitPage> self(this);
    CurrencyDialogs::instance().showConvert(this, Bill::kRefund, m_state.account(), m_state.conversionStart(),
                                            [self](const CurrencyValues& values) {
                                                if (!self)
                                                    return;
                                                self->m_state.setConversion(values);
                                                self->m_amount->setText(self->m_state.amountText());
                                            });
}

// Checks the entry, sends it and stores the answer. Each check that fails ends the save with the
// page still open and m_saving untouched, because the flag is set only after the last check. From
// then on, the paths that keep the page open have to clear it again.
QCoro::Task<void> RefundSubmitPage::onSave()
{
    if (!m_state.sourceBill()) {
        toast(S::refund_source_bill_not_found());
        co_return;
    }
    // An empty or zero amount puts the cursor in the amount field, so the user can correct it at
    // once.
    if (m_state.refundMoney() <= 0) {
        m_amount->lineEdit()->setFocus();
        toast(S::refund_amount_required());
        co_return;
    }
    if (!m_state.checkCurrency()) {
        showCurrencyDialog();
        co_return;
    }
    ImagePanelState* images = m_panel ? m_panel->state() : nullptr;
    // The image keys are complete only when the panel reports its images as prepared, so the save
    // does not go ahead during an upload.
    if (!images || !images->isImagePrepared()) {
        toast(S::bill_image_is_uploading());
        co_return;
    }
    // The values are gathered before the request, so edits made while it runs are not part of what
    // is sent.
    const QJsonObject values = m_state.values(images->getImageKeys());
    setSaving(true);
    // The page can be closed and destroyed while the request runs. After the wait, members may be
    // touched only once this pointer has been tested.
    QPointer<RefundSubmitPage> self(this);
    const qint64 sourceId = m_state.sourceBill()->id;
    auto task = BillAPI().refund(AccountManager::instance().userId(), sourceId, values);
    const APIResult result = co_await std::move(task);
    if (!self)
        co_return;
    // A failed request releases the button and leaves the entry as it was, so the user can press
    // Save again.
    if (!result.isSuccess()) {
        setSaving(false);
        co_return;
    }
    const QList<Bill> reply = result.dataAs<QList<Bill>>();
    // The server's reply is a list of bills, which the state writes to the local tables. If that
    // fails, the cause is logged, the user sees a general error and the page stays open.
    if (const DbResult<void> stored = m_state.applyReply(reply); !stored) {
        qWarning().noquote() << "refund: the saved refund could not be stored:" << stored.error();
        toastError(S::common_error_failed());
        setSaving(false);
        co_return;
    }
    // Reached only when the request and the local store have both succeeded. The loading state is
    // left on, since the page is on its way out.
    PageNavigator::maybePop(this);
}

} // namespace zv
