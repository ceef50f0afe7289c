/*
 * Turns an account into the texts and flags of its header card without touching a widget, so the
 * page can compare two results and keep the card when they match. Money and caption are filled for
 * each account; limit, statement day and repayment day only for a credit one.
 */
#include "ui/asset/detail/asset_detail_header.h"

#include "core/date_utils.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "net/currency_helper.h"

namespace zv {

namespace {

QString assetMoney(const Asset& asset, double value)
{
    MoneyFormatOptions options;
    options.currencySign = CurrencyHelper::getAssetSign(&asset);
    return formatMoney(value, options);
}

// Either mark is enough: a card with a shared balance but no owner attached still counts as
// sharing.
bool sharesLimit(const CreditInfo& credit)
{
    return credit.sharedOwner != nullptr || credit.sharedBalance.has_value();
}

} // namespace

// A day of 5 reads "05", or "+05" when it counts as a later pay date. An account without credit
// info reads as not set.
QString AssetDetailHeader::getPayDate(const Asset& asset)
{
    if (!asset.creditInfo || !asset.creditInfo->paydate2)
        return S::common_not_set();
    const std::optional<QString>& paydate = asset.creditInfo->paydate2;
    const QString day = twoDigits(CreditInfo::getPayDateInt(paydate));
    return CreditInfo::isLaterPayDate(paydate) ? QStringLiteral("+") + day : day;
}

AssetDetailHeader AssetDetailHeader::of(const Asset& asset)
{
    AssetDetailHeader header;
    // The balance with instalments also picks a credit card's caption: -200 reads as debt, 200 as
    // surplus.
    const double shown = asset.getMoneyWithInstalment();
    header.money = assetMoney(asset, shown);
    header.caption = S::yue();
    header.isCredit = asset.type == Asset::kTypeCredit;
    if (header.isCredit) {
        if (shown == 0) {
            header.caption = S::asset_credit_no_debt();
        } else if (shown > 0) {
            header.caption = S::asset_credit_over();
            header.captionKind = CaptionKind::Surplus;
        } else {
            header.caption = S::account_credit_debt();
        }
    }
    const double installment = asset.getInstallMoney();
    if (installment > 0)
        header.installment = S::asset_detail_has_installment_prefix() + assetMoney(asset, installment) +
                             S::asset_detail_has_installment_suffix();
    // For other accounts the three credit fields keep their defaults.
    if (!header.isCredit)
        return header;

    const CreditInfo credit = asset.creditInfo.value_or(CreditInfo());
    header.sharedLimit = sharesLimit(credit);
    double limit = credit.limit;
    if (header.sharedLimit && credit.sharedOwner) {
        const std::optional<CreditInfo>& owner = credit.sharedOwner->creditInfo;
        // The owner's limit replaces the card's own; -1 marks an owner without credit info as not
        // set.
        limit = owner ? owner->limit : -1;
    }
    header.limit.caption =
        header.sharedLimit ? S::account_credit_limit_shared() : S::account_credit_limit_short();
    // Zero is a limit and is shown; only a negative one reads as not set.
    header.limit.isSet = limit >= 0;
    header.limit.value = header.limit.isSet ? assetMoney(asset, limit) : S::common_not_set();

    const int stateDay = credit.statedate.value_or(-1);
    header.statement.caption = S::account_state_date_short();
    // Here zero also means not set, unlike for the limit.
    header.statement.isSet = stateDay > 0;
    header.statement.value = header.statement.isSet ? twoDigits(stateDay) : S::common_not_set();

    header.repayment.caption = S::account_pay_date_short();
    // Tests the same field as `getPayDate`, so flag and text agree.
    header.repayment.isSet = credit.paydate2.has_value();
    header.repayment.value = getPayDate(asset);
    return header;
}

} // namespace zv
