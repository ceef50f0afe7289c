/*
 * Builds the display title of a bill from its type, category and pack size, and the address of a
 * bill image from its stored name. The title is chosen in two steps: types with a fixed title
 * return at once, and the remaining ones use the category name when it is wanted and present, else
 * a plain type name.
 */
#include "model/bill.h"

#include "core/image_host_config.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"

namespace zv {

QString Bill::getBillTitle(int type, const Category* category, int packCount, bool withCategory)
{
    switch (type) {
    case kTransfer:
        return S::tranfser();
    case kCreditRepay:
        return S::tranfser_credit_simple();
    case kDebtReceive:
        return S::zhaiwu_shoukuan();
    case kDebtBorrow:
        return S::zhaiwu_debt();
    case kDebtLend:
        return S::zhaiwu_loan();
    case kDebtRepay:
        return S::zhaiwu_huankuan();
    case kDebtInterestOut:
        return S::zhaiwu_lixi_outcome();
    case kDebtInterestIn:
        return S::zhaiwu_lixi_income();
    case kAllTypes:
        return S::all();
    case kPack:
        // A pack of 0 or 1 records shows no count; from 2 on the count is added.
        if (packCount < 2)
            return S::ed_baoxiao();
        return countedTitle(S::ed_baoxiao(), QString::number(packCount));
    default:
        break;
    }
    // With a category named Food, a spending bill is titled just "Food", while a refund gets its
    // type name in front, joined by "-". A reimbursement record ignores the name.
    if (withCategory && category && category->name) {
        const QString& name = *category->name;
        switch (type) {
        case kBaoxiao:
            return S::baoxiao() + QLatin1Char('-') + name;
        case kRefund:
            return S::refund() + QLatin1Char('-') + name;
        case kBaoxiaoRecord:
            return S::ed_baoxiao();
        default:
            return name;
        }
    }
    switch (type) {
    case kSpend:
        return S::spend();
    case kIncome:
        return S::income();
    case kBaoxiao:
        return S::baoxiao();
    case kRefund:
        return S::refund();
    case kBaoxiaoRecord:
        return S::ed_baoxiao();
    default:
        return S::bill_type_other();
    }
}

QString Bill::getTitle(bool withCategory) const
{
    const int packCount = packBills ? static_cast<int>(packBills->size()) : 0;
    return getBillTitle(type, category.get(), packCount, withCategory);
}

std::optional<QString> Bill::getImageUrls(const std::optional<QString>& name, bool small)
{
    if (!name || name->isEmpty())
        return std::nullopt;
    // A name that already starts with "http" is returned unchanged, without host or size suffix,
    // even when a small image is asked for.
    if (name->startsWith(QLatin1String("http")))
        return *name;
    // The ending of the name selects the suffix pair: "a_hg" asked for small ends as
    // "a_hg!hugesm240", and "a" as "a!webpsmall240".
    const bool huge = name->endsWith(QLatin1String("_hg"));
    const QLatin1String suffix =
        huge ? (small ? QLatin1String("!hugesm240") : QLatin1String("!huge"))
             : (small ? QLatin1String("!webpsmall240") : QLatin1String("!webporigin"));
    return ImageHostConfig::getImageHost() + *name + suffix;
}

} // namespace zv
