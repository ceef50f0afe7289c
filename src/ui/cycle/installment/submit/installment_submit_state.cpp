/*
 * Builds an installment plan step by step from what the editor's pages pass in, and stores the
 * server's reply at the end. Each accept or check method returns an error text, or an empty
 * optional once it has written its values into the shared plan, so a refused step leaves the plan
 * as it was. The tips read the same raw field texts as the final check but change nothing. The
 * start date must be set before that check, and the check must pass before the plan is copied for
 * sending, because only then does the plan hold its totals.
 */
#include "ui/cycle/installment/submit/installment_submit_state.h"

#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/shared_functions.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "db/installment_dao.h"
#include "i18n/s.h"
#include "ui/cycle/installment/installment_utils.h"

#include <QJsonValue>

namespace zv {

namespace {

// The tips and preCheck both read amounts through here, so a tip is worked out from the same
// number that the plan later takes.
double readPlanAmount(const QString& text)
{
    return ZVMoneyFormatter::string2Double(text.trimmed());
}

// Fragments join with a blank, except before one that opens with its own
// punctuation (", and then ...", "，后续..."): no blank before a comma.
QString tipJoined(const QString& a, const QString& b)
{
    // The empty test must come first, since front() may not be called on an empty string.
    if (!b.isEmpty() && b.front().isPunct())
        return a + b;
    return a + QLatin1Char(' ') + b;
}

} // namespace

InstallmentSubmitState::InstallmentSubmitState() : m_plan(Installment::newInstance()) {}

int InstallmentSubmitState::parsePeriods(const QString& text)
{
    // Callers treat a result of 0 or less as no usable number of periods.
    return int(parseInt(QJsonValue(text.trimmed())));
}

std::optional<QString> InstallmentSubmitState::acceptStep0(const QString& name,
                                                           const std::optional<Asset>& account)
{
    const QString trimmed = name.trimmed();
    // Testing the trimmed text means a name made only of blanks is refused too.
    if (trimmed.isEmpty())
        return S::installment_name_required();
    if (!account)
        return S::installment_account_required();
    m_plan.name = trimmed;
    // Any id that is not positive is stored as -1.
    m_plan.assetid = account->assetId > 0 ? account->assetId : -1;
    m_step = 1;
    return std::nullopt;
}

QString InstallmentSubmitState::initialRemark() const
{
    // A remark that is present wins even when it is empty, so one the user cleared is not replaced
    // by the plan's name.
    if (m_plan.data && m_plan.data->remark)
        return *m_plan.data->remark;
    return m_plan.name.value_or(QString());
}

std::optional<QString> InstallmentSubmitState::acceptStep1(const std::optional<Category>& category,
                                                           const QString& remark,
                                                           const QStringList& imageKeys, int billFlag)
{
    if (!category)
        return S::installment_category_required();
    // Existing data is kept and only filled in, so fee and remainder rules already chosen survive
    // another pass through this step.
    if (!m_plan.data)
        m_plan.data = InstallmentData();
    m_plan.data->category = *category;
    m_plan.data->cateid = category->id.value_or(-1);
    m_plan.data->remark = remark;
    m_plan.data->billflag = billFlag;
    if (!imageKeys.isEmpty())
        m_plan.data->images = imageKeys;
    m_step = 2;
    return std::nullopt;
}

void InstallmentSubmitState::setStartDate(const QDateTime& start, const QDate& today)
{
    m_startDate = start;
    // Only the date part of the start counts, not its time. The result is kept until the next
    // call, and both preCheck and executedOverPeriods compare against it.
    m_executed = countInstallmentExecutedPeriods(start.date(), today);
}

QString InstallmentSubmitState::moneyTips(const QString& principalText, const QString& periodsText) const
{
    const int n = parsePeriods(periodsText);
    const double a = readPlanAmount(principalText);
    if (n <= 0 || a <= 0)
        return QString();
    const QString rule = m_plan.data ? m_plan.data->lefttype.value_or(QString()) : QString();
    const QPair<double, double> v = getInstallmentLeftValue(a, n, rule);
    // Equal parts mean the amount splits evenly, so one figure is enough and the remainder rule
    // does not matter.
    if (v.first == v.second)
        return tipJoined(S::installment_ave_money_tips_average(), formatMoney(v.first));
    if (rule == QStringLiteral("first") || rule == QStringLiteral("rndf"))
        return tipJoined(tipJoined(tipJoined(S::installment_ave_money_tips_first_1(), formatMoney(v.first)),
                                   S::installment_ave_money_tips_first_2()),
                         formatMoney(v.second));
    if (rule == QStringLiteral("last") || rule == QStringLiteral("rnd"))
        return tipJoined(tipJoined(tipJoined(S::installment_ave_money_tips_last_1(), formatMoney(v.first)),
                                   S::installment_ave_money_tips_last_2()),
                         formatMoney(v.second));
    // Reached when the split is uneven and the rule is unset or none of the four above.
    return QStringLiteral("--");
}

QString InstallmentSubmitState::feeTips(const QString& interestText, const QString& periodsText) const
{
    const int n = parsePeriods(periodsText);
    const double a = readPlanAmount(interestText);
    if (n <= 0 || a <= 0)
        return QString();
    const QString feeType = m_plan.data ? m_plan.data->feetype.value_or(QString()) : QString();
    // Here the whole interest falls in one period, so it is shown undivided: 36 over 12 periods
    // shows 36, not 3. The number of periods only has to be above zero.
    if (feeType == QStringLiteral("first"))
        return tipJoined(tipJoined(S::installment_ave_fee_tips_first_1(), formatMoney(a)),
                         S::installment_ave_fee_tips_first_2());
    if (feeType == QStringLiteral("last"))
        return tipJoined(S::installment_ave_fee_tips_last_1() + S::installment_ave_fee_tips_first_2(),
                         formatMoney(a));
    if (feeType != QStringLiteral("ave"))
        return QStringLiteral("--");
    // The data can be read without a test here, because the type "ave" can only have come from
    // data that exists.
    const QString rule = m_plan.data->lefttype.value_or(QString());
    const QPair<double, double> v = getInstallmentLeftValue(a, n, rule);
    if (v.first == v.second)
        return tipJoined(S::installment_ave_fee_tips_average(), formatMoney(v.first));
    if (rule == QStringLiteral("first") || rule == QStringLiteral("rndf"))
        return tipJoined(
            tipJoined(tipJoined(S::installment_ave_fee_tips_average_first_1(), formatMoney(v.first)),
                      S::installment_ave_fee_tips_average_first_2()),
            formatMoney(v.second));
    if (rule == QStringLiteral("last") || rule == QStringLiteral("rnd"))
        return tipJoined(
            tipJoined(tipJoined(S::installment_ave_fee_tips_average_last_1(), formatMoney(v.first)),
                      S::installment_ave_fee_tips_average_last_2()),
            formatMoney(v.second));
    return QStringLiteral("--");
}

std::optional<QString> InstallmentSubmitState::preCheck(const QString& principalText,
                                                        const QString& periodsText,
                                                        const QString& interestText)
{
    // The checks run in a fixed order and the first failure is the one shown. Nothing is written
    // to the plan until all have passed.
    if (!m_startDate)
        return S::common_select_start_date();
    const double principal = readPlanAmount(principalText);
    if (principal <= 0)
        return S::installment_total_money_required();
    const int periods = parsePeriods(periodsText);
    if (periods <= 0)
        return S::installment_total_count_required();
    // The server refuses such a plan; a plan cannot have run more periods
    // than it has, so the start or the periods are wrong.
    if (m_executed > periods)
        return S::installment_executed_over_total();
    // A negative interest is refused rather than quietly replaced by an
    // earlier one the user no longer sees.
    const double interest = readPlanAmount(interestText);
    // Zero passes, so a plan without interest is accepted.
    if (interest < 0)
        return S::installment_fee_negative();
    m_plan.totalMoney = principal;
    m_plan.totalCount = periods;
    // The plan keeps the start in whole seconds, so milliseconds are dropped.
    m_plan.startInSec = m_startDate->toSecsSinceEpoch();
    m_plan.count = m_executed;
    m_plan.totalFee = interest;
    return std::nullopt;
}

bool InstallmentSubmitState::executedOverPeriods(const QString& periodsText) const
{
    // With 8 executed periods, a field of 6 gives true and a field of 8 gives false. A missing or
    // zero number also gives false, while preCheck reports that case with its own error.
    const int periods = parsePeriods(periodsText);
    return periods > 0 && m_executed > periods;
}

Installment InstallmentSubmitState::planToSubmit(const QString& userId) const
{
    // Works on a copy, so the user and the debt flag never reach the plan being edited, and the
    // flag is read as it stands at sending.
    Installment plan = m_plan;
    plan.userid = userId;
    plan.inCount = m_inCount ? 1 : 0;
    return plan;
}

DbResult<void> InstallmentSubmitState::applyReply(const InstallmentSubmitBean& reply) const
{
    if (reply.install) {
        // Only the error matters here; the stored bool is not looked at. A failure returns before
        // the bills are saved or any event is sent.
        if (const DbResult<bool> stored = InstallmentDao().insertOrReplace(*reply.install); !stored)
            return DbError{stored.error()};
    }
    if (reply.bills && !reply.bills->isEmpty()) {
        if (const DbResult<void> saved = BillDao().saveAll(*reply.bills); !saved)
            return saved;
        // The events follow the save so that listeners reading the tables find the new bills.
        EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_force"));
        EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
    }
    // Sent even when the reply held neither a plan nor bills.
    EventBus::eventBus().sendEvent(QStringLiteral("install_refresh_loc"));
    return {};
}

} // namespace zv
