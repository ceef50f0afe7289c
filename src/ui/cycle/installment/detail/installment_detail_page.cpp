/*
 * Shows one installment plan with its figures, its progress and the bills made for it, and lets
 * the user delete it. The plan's data is what the page was given; only the bills are read again,
 * and their changed signal leads to rebuild, which fills the list with fresh widgets. Deletion
 * passes through a warning dialog, a code dialog and a server request, and the local row is
 * removed only after the server reports success.
 */
#include "ui/cycle/installment/detail/installment_detail_page.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/installment_dao.h"
#include "i18n/s.h"
#include "net/api/installment_api.h"
#include "net/catcher/start_task.h"
#include "ui/cycle/cycle_pack_bills.h"
#include "ui/cycle/installment/detail/installment_detail_header.h"
#include "ui/cycle/installment/installment_plan_bills_sheet.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSide = 12;

} // namespace

InstallmentDetailPage::InstallmentDetailPage(Key key, const Installment& plan, QWidget* parent)
    : BasePage(key, parent), m_plan(plan), m_bills(new CyclePackBills(plan.packId, this))
{
    setObjectName(QStringLiteral("InstallmentDetailPage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The callbacks here and below hold a guarded pointer, because a tap or dialog answer may
    // arrive after the page is gone.
    QPointer<InstallmentDetailPage> self(this);
    m_delete = buildSimpleBarAction(
        this,
        [self] {
            if (self)
                self->showDeleteDialog();
        },
        BarActionOptions{.title = S::common_delete()});
    m_delete->setObjectName(QStringLiteral("installment_delete"));
    ZVAppBar::Params bar;
    bar.title = S::installment_detail_title();
    bar.withDivider = true;
    bar.centerTitle = false;
    bar.tapScrollToTop = true;
    bar.actions = {m_delete};
    m_appBar = new ZVAppBar(std::move(bar), this);
    layout->addWidget(m_appBar);
    m_list = CyclePackBills::addBillList(QStringLiteral("installment_bills"), this, layout);
    // Connected before initState starts the first load, so the result of that read is shown too.
    connect(m_bills, &CyclePackBills::changed, this, &InstallmentDetailPage::rebuild);
}

InstallmentDetailPage::~InstallmentDetailPage() = default;

QAbstractScrollArea* InstallmentDetailPage::primaryScrollArea() const
{
    return m_list;
}

BasePage::EventHandlers InstallmentDetailPage::initEventBus()
{
    return m_bills->reloadHandlers();
}

void InstallmentDetailPage::initState()
{
    // The plan shows at once, and a successful load rebuilds the page with the bills. Without a
    // pack id or after a failed read, this first build is what stays.
    rebuild();
    m_bills->load();
}

QString InstallmentDetailPage::statusText(const Installment& plan)
{
    if (plan.status == Installment::kStatusDone)
        return S::installment_status_finished();
    if (plan.status == Installment::kStatusError)
        return S::installment_status_error();
    // With a count of 3 and a total of 12, the text carries 3 and then 9 as what is left. A
    // missing number is taken as 0.
    const int count = plan.count.value_or(0);
    const int left = plan.totalCount.value_or(0) - count;
    const QChar blank(QLatin1Char(' '));
    return S::installment_status_count_1() + blank + QString::number(count) + blank +
           S::installment_status_count_2() + blank + QString::number(left) + blank +
           S::installment_status_count_3();
}

QColor InstallmentDetailPage::statusColor(const Installment& plan)
{
    // The states are told apart as in statusText, so a new state has to be added in both.
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (plan.status == Installment::kStatusDone)
        return theme.hintColor;
    if (plan.status == Installment::kStatusError)
        return theme.scheme.error;
    return theme.bodyMedium.color;
}

QWidget* InstallmentDetailPage::buildPlanRow()
{
    // The box is returned without a parent, so the caller has to pass it on to something that
    // takes it; rebuild gives it to the list.
    auto* box = new QWidget;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new TapSurface(box);
    row->setObjectName(QStringLiteral("installment_plan_row"));
    row->setCorners(buildOptionBg());
    row->setCursor(Qt::PointingHandCursor);
    QPointer<InstallmentDetailPage> self(this);
    row->setOnTap([self] {
        if (self)
            self->openPlan();
    });
    // One colour serves the status text, the count and the arrow, so the whole row shows the
    // state.
    const QColor color = statusColor(m_plan);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(kSide, 16, kSide, 16);
    line->setSpacing(8);
    auto* status = new PlainLabel(statusText(m_plan), row);
    status->setObjectName(QStringLiteral("installment_status"));
    status->setWordWrap(true);
    TextStyle bold;
    bold.weight = QFont::Bold;
    bold.color = color;
    applyTextStyle(status, bold);
    line->addWidget(status, 1);
    // Shows the progress as a fraction, such as 3/12, with 0 for a missing number.
    auto* count = new PlainLabel(QString::number(m_plan.count.value_or(0)) + QLatin1Char('/') +
                                     QString::number(m_plan.totalCount.value_or(0)),
                                 row);
    TextStyle countStyle = buildMoneyBoldText(18);
    countStyle.color = color;
    applyTextStyle(count, countStyle);
    line->addWidget(count);
    line->addWidget(new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, color, true, row));
    boxLayout->addWidget(row);
    // Each rebuild makes a new row, so these members are set again to point at the newest widgets.
    m_planRow = row;
    m_status = status;
    return box;
}

void InstallmentDetailPage::rebuild()
{
    QList<QWidget*> items;
    // The header and plan row are made anew on every call, so a pointer to either must not be kept
    // across a rebuild.
    auto* header = new InstallmentDetailHeader(m_plan);
    m_header = header;
    items << header << buildPlanRow();
    // A null group means there are no bills, and the list then holds only the header and the plan
    // row.
    if (QWidget* group = m_bills->buildGroupHeader(S::installment_bill_record(), nullptr))
        items << group;
    m_list->setContent(items, m_bills->billRows(), false);
}

void InstallmentDetailPage::openPlan()
{
    InstallmentPlanBillsSheet::show(this, m_plan);
}

DialogOverlay* InstallmentDetailPage::showDeleteDialog()
{
    QPointer<InstallmentDetailPage> self(this);
    DialogReactOptions options;
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    // Cancel closes only the dialog: the user stays on the plan.
    options.confirmCallback = [self] {
        if (self)
            self->askCode();
    };
    return openDialogReact(this, S::common_delete(), S::installment_delete_message(), std::move(options));
}

void InstallmentDetailPage::askCode()
{
    QPointer<InstallmentDetailPage> self(this);
    showConfirmCodeDialog(this, [self] {
        // The flag is checked when the code is confirmed, not when the dialog opens, so a second
        // confirmed dialog cannot start another request while one runs.
        if (self && !self->m_deleting)
            startTask(self->doDelete());
    });
}

QCoro::Task<void> InstallmentDetailPage::doDelete()
{
    // Set before the first wait, so that the check in askCode sees it for as long as the request
    // runs.
    m_deleting = true;
    QPointer<InstallmentDetailPage> self(this);
    // Guarded because the dialog may be gone by the time the reply arrives.
    QPointer<LoadingDialog> busy = showLoadingDialog(this, {}, false);
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    const qint64 planId = m_plan.dataId.value_or(0);
    auto call = InstallmentAPI().deletePlan(uid, planId);
    const APIResult result = co_await std::move(call);
    // The dialog is closed before the page is checked, so it does not stay open when the page has
    // gone in the meantime.
    if (busy && !busy->isClosed())
        busy->close();
    // The page may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self)
        co_return;
    // Cleared on failure as well, so the user can try again from the page, which stays open with
    // the local row untouched.
    m_deleting = false;
    if (!result.isSuccess())
        co_return;
    // The plan's bills stay: only the plan's own row goes.
    if (const DbResult<bool> removed = InstallmentDao().deleteById(planId); !removed)
        qWarning().noquote() << "installment row not removed:" << removed.error();
    // The server has already reported the deletion by now, so a local row that could not be
    // removed is only logged, and the event and the closing of the page still follow.
    EventBus::eventBus().sendEvent(kRefreshEvent);
    PageNavigator::maybePop(this);
}

} // namespace zv
