/*
 * Holds what the user has picked in the filter panel until Confirm copies it out. An amount is
 * kept twice, as the typed text and as the number read from it, and the setters write both
 * together so that they agree. The choice lists pair a code with its translated label, and the
 * code is what the choose methods take.
 */
#include "ui/search/more_filter_state.h"

#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "model/bill.h"

namespace zv {

QList<MoreFilterState::Choice> MoreFilterState::imageChoices()
{
    return {{ImageFilter::kAll, S::all()},
            {ImageFilter::kWithoutImages, S::bill_image_none()},
            {ImageFilter::kWithImages, S::bill_image_has()}};
}

QList<MoreFilterState::Choice> MoreFilterState::sourceChoices()
{
    return {{SourceFilter::kAll, S::all()},
            {SourceFilter::kByHand, S::bill_source_by_hand()},
            {SourceFilter::kImport, S::bill_source_import()},
            {SourceFilter::kRepeat, S::repeattask_list_title()},
            {SourceFilter::kInstallment, S::installment_list_title()}};
}

QList<MoreFilterState::Choice> MoreFilterState::typeChoices()
{
    QList<Choice> choices;
    for (int type :
         {int(TypesFilter::kAll), int(Bill::kSpend), int(Bill::kIncome), int(Bill::kTransfer),
          int(Bill::kCreditRepay), int(Bill::kBaoxiao), int(Bill::kBaoxiaoRecord), int(Bill::kRefund)})
        choices.append({type, Bill::getBillTitle(type, nullptr, -1, false)});
    // Not one of the `Bill` types, so its label is not asked of `getBillTitle`.
    choices.append({kLoanDebt, S::zhaiwu_loan_debt()});
    return choices;
}

// Blanks alone count as empty. -1 stands for no bound, which leaves 0 free as a real minimum.
double MoreFilterState::bound(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? -1 : ZVMoneyFormatter::string2Double(trimmed);
}

void MoreFilterState::setMinText(const QString& text)
{
    m_minText = text;
    m_money.min = bound(text);
}

void MoreFilterState::setMaxText(const QString& text)
{
    m_maxText = text;
    m_money.max = bound(text);
}

bool MoreFilterState::showsClear() const
{
    // A minimum of 0 counts as entered, a maximum of 0 does not.
    return m_money.min >= 0 || m_money.max > 0;
}

void MoreFilterState::clearMoney()
{
    m_minText.clear();
    m_maxText.clear();
    m_money.clear();
}

void MoreFilterState::reset()
{
    *this = MoreFilterState();
}

MoreFilterState::Result MoreFilterState::confirm()
{
    // A range of 50 to 20 loses both texts and both bounds; 50 with a maximum of 0 or -1 is handed
    // over as it is.
    if (m_money.min >= 0 && m_money.max > 0 && m_money.min > m_money.max)
        clearMoney();
    Result r;
    r.money = m_money;
    r.types = m_types;
    r.source = m_source;
    r.image = m_image;
    r.withoutAsset = m_withoutAsset;
    r.includeSubCategories = m_includeSub;
    return r;
}

} // namespace zv
