/*
 * Ties the page names of the debt and loan screens to the code that creates them, so other screens
 * can open them by name with a map of arguments. Four names get a builder that returns a new page;
 * the submit form gets an opener, which receives the calling widget and shows the form itself. The
 * names resolve to these pages only once registerPages has run.
 */
#include "ui/asset/debtloan/debt_loan_pages.h"

#include "ui/asset/debtloan/append/append_debt_page.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_page.h"
#include "ui/asset/debtloan/home/debt_loan_home_page.h"
#include "ui/asset/debtloan/pay/pay_debt_page.h"
#include "ui/asset/debtloan/submit/submit_loan_page.h"
#include "ui/namedpages/named_pages.h"

namespace zv {

void DebtLoanPages::registerPages()
{
    NamedPages::setBuilder(PageNames::kAppendDebt, [](const QVariantMap& args) -> QWidget* {
        const QVariant bill = args.value(QStringLiteral("bill"));
        // A bill wins over an asset and opens the page for editing that bill. A missing "bill"
        // gives an invalid variant, which cannot convert, so the page is then made from the asset.
        if (bill.canConvert<Bill>())
            return BasePage::create<AppendDebtPage>(bill.value<Bill>());
        return BasePage::create<AppendDebtPage>(args.value(QStringLiteral("asset")).value<Asset>());
    });
    NamedPages::setBuilder(PageNames::kPayDebt, [](const QVariantMap& args) -> QWidget* {
        return BasePage::create<PayDebtPage>(args.value(QStringLiteral("asset")).value<Asset>());
    });
    NamedPages::setBuilder(PageNames::kDebtLoanHome, [](const QVariantMap& args) -> QWidget* {
        // The defaults apply only when a key is absent: with no arguments the page opens on debts
        // of normal status.
        return BasePage::create<DebtLoanHomePage>(
            args.value(QStringLiteral("stype"), Asset::kSTypeDebt).toInt(),
            args.value(QStringLiteral("status"), Asset::kStatusNormal).toInt());
    });
    NamedPages::setBuilder(PageNames::kDebtAssetDetail, [](const QVariantMap& args) -> QWidget* {
        return BasePage::create<DebtAssetDetailPage>(args.value(QStringLiteral("asset")).value<Asset>());
    });
    // Editing a debt or loan from the asset rows and the detail pages.
    NamedPages::setOpener(PageNames::kSubmitLoan, [](QWidget* context, const QVariantMap& args) -> QWidget* {
        const QVariant asset = args.value(QStringLiteral("asset"));
        // Without an asset there is nothing to edit, so no form is shown and the caller gets null.
        if (!asset.canConvert<Asset>())
            return nullptr;
        const Asset loan = asset.value<Asset>();
        // The asset's own stype selects the kind of form, so callers pass only the asset.
        return SubmitLoanPage::show(context, loan.stype, loan);
    });
}

} // namespace zv
