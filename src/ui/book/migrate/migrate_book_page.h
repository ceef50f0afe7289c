#pragma once

#include "model/book.h"
#include "ui/book/detail/book_work_page.h"

#include <QCoroTask>

class QLabel;

namespace zv {

class MigrateBookState;
class OptionItem;
class ProcessButton;

/// Moving every bill of a source book into a target book: the two book
/// rows, four notes and "Start Migration", which asks for the typed-back
/// code first. On success a dialog says the bills come back through the
/// synchronisation, then the page closes. The logic is `MigrateBookState`'s.
class MigrateBookPage final : public BookWorkPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MigrateBookPage)

public:
    MigrateBookPage(Key key, Book book, QWidget* parent = nullptr);

    MigrateBookState* state() const { return m_state; }
    OptionItem* sourceRow() const { return m_sourceRow; }
    OptionItem* targetRow() const { return m_targetRow; }
    QLabel* sourceText() const { return m_sourceText; }
    QLabel* targetText() const { return m_targetText; }
    ProcessButton* startButton() const { return m_button; }

    /// `_chooseBook` for the source (true) or the target.
    void chooseBook(bool source);
    QCoro::Task<void> startMigrate() { return runWork(); }

    QSize sizeHint() const override { return {520, 600}; }

protected:
    bool isBusy() const override;
    bool checkStart() override;
    QCoro::Task<bool> work() override;
    QCoro::Task<void> succeeded() override;

private:
    void refresh();

    MigrateBookState* m_state = nullptr;
    OptionItem* m_sourceRow = nullptr;
    OptionItem* m_targetRow = nullptr;
    QLabel* m_sourceText = nullptr;
    QLabel* m_targetText = nullptr;
    ProcessButton* m_button = nullptr;
};

} // namespace zv
