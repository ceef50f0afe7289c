#include "ui/asset/debtloan/debt_loan_pages.h"

#include "ui/asset/asset_helper.h"
#include "ui/asset/debtloan/append/append_debt_page.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_page.h"
#include "ui/asset/debtloan/home/debt_loan_home_page.h"
#include "ui/asset/debtloan/pay/pay_debt_page.h"
#include "ui/asset/debtloan/submit/submit_loan_page.h"
#include "ui/namedpages/named_pages.h"

namespace zv {

void DebtLoanPages::registerPages()
{
    NamedPages::setBuilder(QStringLiteral("AppendDebtPage"), [](const QVariantMap& args) -> QWidget* {
        const QVariant bill = args.value(QStringLiteral("bill"));
        if (bill.canConvert<Bill>())
            return BasePage::create<AppendDebtPage>(bill.value<Bill>());
        return BasePage::create<AppendDebtPage>(args.value(QStringLiteral("asset")).value<Asset>());
    });
    NamedPages::setBuilder(QStringLiteral("PayDebtPage"), [](const QVariantMap& args) -> QWidget* {
        return BasePage::create<PayDebtPage>(args.value(QStringLiteral("asset")).value<Asset>());
    });
    NamedPages::setBuilder(QStringLiteral("DebtLoanHomePage"), [](const QVariantMap& args) -> QWidget* {
        return BasePage::create<DebtLoanHomePage>(
            args.value(QStringLiteral("stype"), Asset::kSTypeDebt).toInt(),
            args.value(QStringLiteral("status"), Asset::kStatusNormal).toInt());
    });
    NamedPages::setBuilder(QStringLiteral("DebtAssetDetailPage"), [](const QVariantMap& args) -> QWidget* {
        return BasePage::create<DebtAssetDetailPage>(args.value(QStringLiteral("asset")).value<Asset>());
    });
    // Editing a debt or loan from the asset rows and the detail pages.
    AssetHelper::editLoan = [](QWidget* context, const Asset& asset) {
        SubmitLoanPage::show(context, asset.stype, asset);
    };
}

} // namespace zv
