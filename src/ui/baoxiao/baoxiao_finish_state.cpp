#include "ui/baoxiao/baoxiao_finish_state.h"

#include "core/format_money.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "net/currency_helper.h"
#include "ui/baoxiao/baoxiao_currency_check.h"
#include "ui/baoxiao/select_bill_notifier.h"

#include <QDebug>

namespace zv {

namespace {

QString currencyOf(const std::optional<Asset>& account)
{
    return account && account->currency && !account->currency->isEmpty() ? *account->currency
                                                                          : UserApiConfigs::getBaseCurrency();
}

QString moneyWithSign(double value, const QString& code)
{
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getCurrencySign(code);
    return formatMoney(value, options);
}

} // namespace

BaoxiaoFinishState::BaoxiaoFinishState(std::shared_ptr<const SelectBillNotifier> selection, QDateTime now)
    : time(std::move(now)), m_selection(std::move(selection))
{
}

void BaoxiaoFinishState::loadLastInAsset(const QString& userId)
{
    if (!assetOpen)
        return;
    const qint64 id = KV::getUserInt(kLastAccountKey, -1);
    if (id <= 0)
        return;
    const DbResult<std::optional<Asset>> read = AssetDao().findById(id);
    if (!read) {
        qWarning().noquote() << "last reimbursement account not read:" << read.error();
        return;
    }
    if (read.value() && read.value()->userid == userId)
        account = read.value();
}

double BaoxiaoFinishState::selectMoney() const
{
    return m_selection->totalMoney();
}

double BaoxiaoFinishState::finalMoney() const
{
    return customMoney.value_or(selectMoney());
}

std::optional<QString> BaoxiaoFinishState::srcCurrency() const
{
    if (m_selection->isEmpty())
        return std::nullopt;
    return BaoxiaoCurrencyCheck::sourceOf(m_selection->bills().first()).value_or(UserApiConfigs::getBaseCurrency());
}

QString BaoxiaoFinishState::srcCurrencySign() const
{
    const std::optional<QString> code = srcCurrency();
    return code ? CurrencyHelper::getCurrencySign(*code) : QString();
}

QString BaoxiaoFinishState::convertedLine() const
{
    if (!account || !values)
        return QString();
    const QString own = currencyOf(account);
    if (values->targetSymbol && own == *values->targetSymbol)
        return QStringLiteral("+") + moneyWithSign(values->targetValue, own);
    if (values->srcSymbol && own == *values->srcSymbol)
        return QStringLiteral("+") + moneyWithSign(values->srcValue, own);
    return QString();
}

bool BaoxiaoFinishState::setCustomText(const QString& text)
{
    const double value = ZVMoneyFormatter::string2Double(text);
    if (value > kMaxAmount)
        return false;
    customMoney = value;
    values.reset();
    return true;
}

BaoxiaoFinishState::Check BaoxiaoFinishState::checkCurrency() const
{
    const QList<Bill>& bills = m_selection->bills();
    if (BaoxiaoCurrencyCheck::isMixed(bills))
        return Check::Mixed;
    const bool plainBills = bills.isEmpty() || !BaoxiaoCurrencyCheck::sourceOf(bills.first());
    if (plainBills && currencyOf(account) == UserApiConfigs::getBaseCurrency())
        return Check::Pass;
    return values ? Check::Pass : Check::NeedConvert;
}

CurrencyValues BaoxiaoFinishState::convertStart() const
{
    CurrencyValues start;
    start.srcSymbol = srcCurrency().value_or(UserApiConfigs::getBaseCurrency());
    start.srcValue = finalMoney();
    start.targetSymbol = currencyOf(account);
    start.targetValue = 0;
    start.baseSymbol = UserApiConfigs::getBaseCurrency();
    start.baseValue = 0;
    start.srcFeeOrCoupon = 0;
    return start;
}

void BaoxiaoFinishState::onConverted(const CurrencyValues& converted)
{
    values = converted;
    customMoney = converted.srcValue;
}

void BaoxiaoFinishState::onDone()
{
    customMoney.reset();
    values.reset();
    if (!assetOpen)
        return;
    if (account)
        KV::saveUserInt(kLastAccountKey, account->assetId);
    else
        KV::removeUser(kLastAccountKey);
}

} // namespace zv
