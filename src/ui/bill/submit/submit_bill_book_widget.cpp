/*
 * Shows the name of the entry's book and lets the user swap it. A tap opens the chooser, its
 * answer goes into the entry, and selectBookChanged brings the new name back through rebuild, so
 * the label is not written directly on choosing.
 */
#include "ui/bill/submit/submit_bill_book_widget.h"

#include "i18n/s.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/kit/show_sheet.h"

#include <QPointer>

namespace zv {

SubmitBillBookWidget::SubmitBillBookWidget(BillEditorState& entry, const QMargins& margin, QWidget* parent)
    : AddBillActionChip(Params{true, S::book(), {}, S::book(), margin}, {}, parent), m_entry(entry)
{
    setObjectName(QStringLiteral("book_chip"));
    connect(this, &QAbstractButton::clicked, this, &SubmitBillBookWidget::chooseBook);
    connect(&m_entry, &BillEditorState::selectBookChanged, this, [this] { rebuild(); });
    rebuild();
}

void SubmitBillBookWidget::rebuild()
{
    Params p = chip();
    const std::optional<QString>& name = m_entry.selectBook().name;
    // A book with a missing or empty name shows the general word for a book, so the chip does not
    // go blank.
    p.label = name && !name->isEmpty() ? *name : S::book();
    p.spokenLabel = S::a11y_book_entry_button() + p.label;
    setChip(p);
}

void SubmitBillBookWidget::chooseBook()
{
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book();
    options.selectedBookId = m_entry.selectBook().bookid;
    ChooseBookSheet::openSingle(this, std::move(options), [this](const Book& book) { onBookChosen(book); });
}

void SubmitBillBookWidget::onBookChosen(const Book& book)
{
    // Compared by id, so choosing the current book again does not reach setSelectBook.
    if (book.bookid != m_entry.selectBook().bookid)
        m_entry.setSelectBook(book);
}

} // namespace zv
