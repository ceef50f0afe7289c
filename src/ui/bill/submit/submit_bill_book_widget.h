#pragma once

#include "model/book.h"
#include "ui/bill/submit/add_bill_action_chip.h"

namespace zv {

class BillEditorState;

/// The book chip: the name of the editor's book. A tap opens the book
/// chooser with that book marked; choosing another book makes it the
/// editor's book, choosing the same one changes nothing. The owner leaves
/// it out while nobody is signed in.
class SubmitBillBookWidget final : public AddBillActionChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitBillBookWidget)

public:
    SubmitBillBookWidget(BillEditorState& entry, const QMargins& margin, QWidget* parent = nullptr);

    /// Opens the book chooser over the window.
    void chooseBook();
    /// The chooser's answer.
    void onBookChosen(const Book& book);

private:
    void rebuild();

    BillEditorState& m_entry;
};

} // namespace zv
