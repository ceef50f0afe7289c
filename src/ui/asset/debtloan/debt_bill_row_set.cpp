/*
 * Builds the three rows that pick a bill's book, account and date, and shows the form's current
 * values in them. Choices go to the form through the binding, not into the rows, so a row's text
 * changes only when refresh is called.
 */
#include "ui/asset/debtloan/debt_bill_row_set.h"

#include "i18n/s.h"
#include "ui/asset/debtloan/debt_form_sheets.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"

#include <QVBoxLayout>

namespace zv {

void DebtBillRowSet::build(QWidget* page, QWidget* holder, QVBoxLayout* rows, const Texts& texts,
                           Binding binding)
{
    // The current book and the date parameters travel as functions, so each tap reads what the
    // form holds then and not what it held at construction.
    m_book =
        DebtFormSheets::buildBookRow(page, holder, std::move(binding.bookId), std::move(binding.setBook));
    rows->addWidget(m_book);
    m_account = DebtFormSheets::buildAccountRow(texts.accountTitle, texts.accountHint, page, holder,
                                                std::move(binding.setAccount));
    rows->addWidget(m_account);
    m_date = DebtFormSheets::buildDateRow(texts.dateTitle, page, holder, std::move(binding.dateParams),
                                          std::move(binding.setDate));
    rows->addWidget(m_date);
}

void DebtBillRowSet::refresh(const Book& book, const std::optional<Asset>& account, const QString& timeText)
{
    // A book with a null name and one with an empty name both show the placeholder.
    const bool hasBook = book.name && !book.name->isEmpty();
    DebtFormSheets::setValue(m_book, hasBook ? *book.name : S::common_to_select(), hasBook);
    DebtFormSheets::setValue(m_account, account ? account->name : S::common_to_select(), account.has_value());
    DebtFormSheets::setValue(m_date, timeText, true);
}

} // namespace zv
