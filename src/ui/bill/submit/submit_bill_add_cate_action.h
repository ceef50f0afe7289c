#pragma once

#include <QWidget>

class QAbstractButton;

namespace zv {

class BillEditorState;

/// The add-category action of the editor's app bar: absent on transfers and
/// repayments. A tap needs a signed-in user (else a toast says categories
/// are customised after signing in) and opens the category management of
/// the editor's book on the tab of the bill's kind.
class SubmitBillAddCateAction final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitBillAddCateAction)

public:
    explicit SubmitBillAddCateAction(BillEditorState& entry, QWidget* parent = nullptr);

    QAbstractButton* button() const { return m_button; }
    void onTap();

private:
    void rebuild();

    BillEditorState& m_entry;
    QAbstractButton* m_button = nullptr;
};

} // namespace zv
