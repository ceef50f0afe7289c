/*
 * Joins an app bar, a bill list headed by the figures card, and a bottom row of buttons to the
 * state object that holds the account. The state reports back by two signals: one rebuilds the
 * header, list and buttons, the other normally just updates the finish button's loading look. Each
 * rebuild replaces the header and the buttons, so pointers to them must not be kept across it.
 * Finishing runs from beforeFinish() through a confirmation and the date picker to finishOn(),
 * while taking a finish back skips the picker. Callbacks that may outlive the page hold a QPointer
 * to it and do nothing once it is gone.
 */
#include "ui/asset/debtloan/detail/debt_asset_detail_page.h"

#include "core/clock.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "ui/asset/asset_helper.h"
#include "ui/asset/debtloan/debt_form_sheets.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_header.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_state.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_button_common.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kDebtDetailMargin = 12;
constexpr int kDebtDetailFinishIconSize = 18;
// The lighter grey marks an account that is already finished, the darker one an account that can
// still be finished.
const QColor kDebtFinishedColor(0xFF9E9E9E);
const QColor kDebtFinishColor(0xFF757575);

// White matches the finish button's text colour, which rebuildBottom() sets to white in both of
// its states.
QIcon debtFinishIcon()
{
    return QIcon(KitIcon::assetPixmap(QStringLiteral("assets/icons/ic_done_all.svg"), Qt::white,
                                      kDebtDetailFinishIconSize));
}

} // namespace

DebtAssetDetailPage::DebtAssetDetailPage(Key key, const Asset& asset, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("DebtAssetDetailPage"));
    // Created before any widget, since the button actions and rebuild() all read the account
    // through it. As a child of the page it is destroyed with it, even while a finish request is
    // running.
    m_state = new DebtAssetDetailState(asset, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ZVAppBar::Params bar;
    bar.centerTitle = false;
    bar.tapScrollToTop = true;
    QAbstractButton* edit = buildSimpleBarAction(this, [this] { editAsset(); }, {.title = S::common_edit()});
    edit->setObjectName(QStringLiteral("debt_detail_edit"));
    QAbstractButton* remove =
        buildSimpleBarAction(this, [this] { deleteAsset(); }, {.title = S::common_delete()});
    remove->setObjectName(QStringLiteral("debt_detail_delete"));
    bar.actions << edit << remove;
    m_appBar = AppTheme::buildAppBar(asset.name, bar, this);
    column->addWidget(m_appBar);

    auto* body = new QWidget(this);
    auto* bodyRow = new QHBoxLayout(body);
    bodyRow->setContentsMargins(kDebtDetailMargin, 0, kDebtDetailMargin, 0);
    m_list = new MonthBillListView(false, body);
    m_list->setObjectName(QStringLiteral("debt_detail_list"));
    // On a wide window the summary and the bills keep to a readable column.
    ReadableColumn::centreViewport(m_list);
    bodyRow->addWidget(m_list);
    column->addWidget(body, 1);

    m_bottom = new QWidget(this);
    m_bottomRow = new QGridLayout(m_bottom);
    m_bottomRow->setContentsMargins(kDebtDetailMargin, 8, kDebtDetailMargin, kDebtDetailMargin);
    m_bottomRow->setHorizontalSpacing(12);
    m_bottomRow->setVerticalSpacing(8);
    // The buttons line up with the column above, whose sides are the body's.
    column->addWidget(new ReadableColumn(m_bottom, ReadableColumn::kWidth + 2 * kDebtDetailMargin, this));

    connect(m_state, &DebtAssetDetailState::changed, this, &DebtAssetDetailPage::rebuild);
    // m_shownStatus is the status the buttons were last built for. If a rebuild has already taken
    // in the new status, the two are equal here and only the loading look has to be cleared.
    connect(m_state, &DebtAssetDetailState::finishingChanged, this, [this] {
        // A new status changes the header's figures and the buttons.
        if (m_state->asset().status != m_shownStatus)
            rebuild();
        else if (m_finish)
            m_finish->setLoading(m_state->isFinishing());
    });
    // Shows the account as it was passed in, before the refresh that initState() starts has
    // brought anything.
    rebuild();
}

DebtAssetDetailPage::~DebtAssetDetailPage() = default;

void DebtAssetDetailPage::initState()
{
    QPointer<DebtAssetDetailPage> self(this);
    // The refresh waits for the next turn of the event loop, so its signals cannot reach the page
    // while it is still being initialised.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_state->doRefresh();
    });
}

ZVButtonCommon* DebtAssetDetailPage::repayButton() const
{
    return m_repay;
}

ZVButtonCommon* DebtAssetDetailPage::appendButton() const
{
    return m_append;
}

ProcessButton* DebtAssetDetailPage::finishButton() const
{
    return m_finish;
}

QAbstractScrollArea* DebtAssetDetailPage::primaryScrollArea() const
{
    return m_list;
}

// Brings title, header, bills and buttons in line with the state. The name is set again because an
// edit can change it while the page is open.
void DebtAssetDetailPage::rebuild()
{
    const Asset& asset = m_state->asset();
    if (m_appBar->titleLabel())
        m_appBar->titleLabel()->setText(asset.name);
    BillItemOptions options;
    options.asset = asset;
    options.showDate = true;
    options.fullDate = true;
    m_list->setBillOptions(options);
    // The header computes its figures in its constructor, so a fresh one is made for each rebuild.
    // It has no parent at this point and is handed to the list.
    m_list->setContent({new DebtAssetDetailHeader(asset, m_state->billList())}, m_state->billList().rows,
                       true);
    rebuildBottom();
}

void DebtAssetDetailPage::rebuildBottom()
{
    const Asset& asset = m_state->asset();
    // Recorded on each rebuild, so that the finishingChanged handler can tell a new status from a
    // mere change of the loading flag.
    m_shownStatus = asset.status;
    // The buttons may be inside their own press: they go from the event loop.
    while (QLayoutItem* item = m_bottomRow->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion is deferred, so without hiding them the old buttons would stay visible
            // beside the new ones until the event loop runs.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands over the layout item but not its widget, so the item is freed here on its
        // own.
        delete item;
    }
    // The old buttons still exist until their deferred deletion, so these pointers would not be
    // null yet. placeBottom() takes a null m_repay as the sign of a finished account and would
    // otherwise lay out buttons that are about to go.
    m_repay = nullptr;
    m_append = nullptr;
    if (!m_state->isFinished()) {
        m_repay = new ZVButtonCommon(
            m_state->isDebt() ? S::tranfser_credit_simple() : S::title_pay_loan(), [this] { repay(); }, {},
            m_bottom);
        m_repay->setObjectName(QStringLiteral("debt_detail_repay"));
        // With its width hint ignored, a long label cannot claim a wider column than its
        // neighbours, and the equal stretches decide the width.
        m_repay->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_append = new ZVButtonCommon(
            S::title_debtloan_append(), [this] { appendDebt(); }, {}, m_bottom);
        m_append->setObjectName(QStringLiteral("debt_detail_append"));
        m_append->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    ProcessButton::Options finish;
    finish.icon = debtFinishIcon();
    finish.textColor = QColor(Qt::white);
    finish.bgColor = m_state->isFinished() ? kDebtFinishedColor : kDebtFinishColor;
    // Read from the state because a rebuild can happen in the middle of a request, and the new
    // button must then start out loading.
    finish.loading = m_state->isFinishing();
    m_finish = new ProcessButton(
        m_state->isFinished() ? S::title_debtloan_finish_status() : S::title_debtloan_finish(),
        [this] { beforeFinish(); }, finish, m_bottom);
    m_finish->setObjectName(QStringLiteral("debt_detail_finish"));
    m_finish->setIconSize(QSize(kDebtDetailFinishIconSize, kDebtDetailFinishIconSize));
    placeBottom();
}

// Only moves the existing buttons, so it can run again on a resize without creating anything. At a
// width of 559 the finish button spans both columns of a second row; at 560 all three share one
// row.
void DebtAssetDetailPage::placeBottom()
{
    // One row of equal buttons; on narrow windows the finish button goes
    // under the other two, so no label is cut.
    m_bottomNarrow = width() < kOneRowMinWidth;
    for (QWidget* w : {static_cast<QWidget*>(m_repay.data()), static_cast<QWidget*>(m_append.data()),
                       static_cast<QWidget*>(m_finish.data())})
        if (w)
            m_bottomRow->removeWidget(w);
    // Stretches survive the removal of widgets. Going from three columns to two without this reset
    // would leave a third of the row empty.
    for (int c = 0; c < 3; ++c)
        m_bottomRow->setColumnStretch(c, 0);
    // Repay and append are created together, so one null check covers both: a finished account has
    // just the finish button, across the full width.
    if (!m_repay) {
        m_bottomRow->addWidget(m_finish, 0, 0);
        m_bottomRow->setColumnStretch(0, 1);
        return;
    }
    m_bottomRow->addWidget(m_repay, 0, 0);
    m_bottomRow->addWidget(m_append, 0, 1);
    if (m_bottomNarrow)
        m_bottomRow->addWidget(m_finish, 1, 0, 1, 2);
    else
        m_bottomRow->addWidget(m_finish, 0, 2);
    for (int c = 0; c < (m_bottomNarrow ? 2 : 3); ++c)
        m_bottomRow->setColumnStretch(c, 1);
}

void DebtAssetDetailPage::resizeEvent(QResizeEvent* event)
{
    BasePage::resizeEvent(event);
    // The buttons move only when the width crosses the limit, not at each step of a drag.
    if ((width() < kOneRowMinWidth) != m_bottomNarrow)
        placeBottom();
}

// A balance of 0 ends in a toast, as there is nothing left to repay. Otherwise the payment page
// gets a copy of the account as shown now.
void DebtAssetDetailPage::repay()
{
    if (m_state->isCleared()) {
        toast(S::debgloan_has_cleared());
        return;
    }
    NamedPages::open(this, PageNames::kPayDebt,
                     {{QStringLiteral("asset"), QVariant::fromValue(m_state->asset())}});
}

// Unlike repay(), this has no check for a cleared balance: an open account at 0 can still be added
// to.
void DebtAssetDetailPage::appendDebt()
{
    NamedPages::open(this, PageNames::kAppendDebt,
                     {{QStringLiteral("asset"), QVariant::fromValue(m_state->asset())}});
}

// Decides the direction from the current status and asks for confirmation first; no request is
// sent from here. A press during a running request, or without a login, does nothing.
void DebtAssetDetailPage::beforeFinish()
{
    if (m_state->isFinishing() || !AccountManager::instance().checkLogin())
        return;
    QPointer<DebtAssetDetailPage> self(this);
    if (m_state->isFinished()) {
        DialogReactOptions options;
        options.confirmCallback = [self] {
            // No date means taking the finish back, so this path goes straight to the request.
            if (self)
                self->finishOn(std::nullopt);
        };
        openDialogReact(this, S::common_tips(), S::debtloan_cancel_finish_msg(), options);
        return;
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    // The message gets its own label so that it can carry the theme's error colour. It has no
    // parent here and is passed on through the dialog options.
    auto* message = new PlainLabel(S::debtloan_finish_msg());
    message->setObjectName(QStringLiteral("debt_finish_message"));
    message->setWordWrap(true);
    TextStyle style = theme.bodyMedium;
    style.color = theme.scheme.error;
    applyTextStyle(message, style);
    DialogReactOptions options;
    options.messageWidget = message;
    options.confirmCallback = [self] {
        if (self)
            self->showFinishDatePicker();
    };
    openDialogReact(this, S::common_tips(), S::debtloan_finish_msg(), options);
}

// Starts at the current day and asks for a day without a time, since only the date part is sent to
// the server.
DatePickerParams DebtAssetDetailPage::finishDateParams()
{
    DatePickerParams params;
    params.initDate = Clock::instance().now();
    params.withTime = false;
    params.title = S::select_debtloan_finish_date();
    return params;
}

void DebtAssetDetailPage::showFinishDatePicker()
{
    QPointer<DebtAssetDetailPage> self(this);
    DebtFormSheets::chooseDate(this, finishDateParams(), [self](const QDateTime& date) {
        if (self)
            self->finishOn(date);
    });
}

// Starts the request without waiting for it. The outcome reaches the page through the state's
// signals, so the returned result is not needed here.
void DebtAssetDetailPage::finishOn(const std::optional<QDateTime>& date)
{
    startTask(m_state->doFinish(date));
}

void DebtAssetDetailPage::editAsset()
{
    AssetHelper::gotoEdit(this, m_state->asset());
}

void DebtAssetDetailPage::deleteAsset()
{
    QPointer<DebtAssetDetailPage> self(this);
    // The page closes from the callback rather than right after this call, and only if it still
    // exists by then.
    AssetHelper().deleteAsset(this, m_state->asset(), [self] {
        if (self)
            PageNavigator::maybePop(self);
    });
}

} // namespace zv
