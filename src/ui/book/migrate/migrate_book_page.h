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
    OptionItem* sourceRow() const { return rows().at(0); }
    OptionItem* targetRow() const { return rows().at(1); }
    QLabel* sourceText() const { return rowTexts().at(0); }
    QLabel* targetText() const { return rowTexts().at(1); }
    ProcessButton* startButton() const { return button(); }

    /// `_chooseBook` for the source (true) or the target.
    void chooseBook(bool source);
    QCoro::Task<void> startMigrate() { return runWork(); }

    QSize sizeHint() const override { return {520, 600}; }

protected:
    void refresh() override;
    QCoro::Task<void> succeeded() override;

private:
    MigrateBookState* m_state = nullptr;
};

} // namespace zv
