#pragma once

#include "model/book.h"
#include "ui/book/detail/book_work_page.h"

#include <QCoroTask>
#include <optional>

class QLabel;

namespace zv {

class ClearBookState;
class OptionItem;
class ProcessButton;

/// Clearing the bills of one of the user's books within a range of days:
/// the book row (signed in only), the first and the last day, the warning
/// and "Start Clearing", which asks for the typed-back code first. A
/// success closes the page (as a settings pane it starts over instead).
/// Opened from a book's details with the book, and without one from the
/// settings and the in-app link "open_clear". The logic is `ClearBookState`'s.
class ClearBookPage final : public BookWorkPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClearBookPage)

public:
    static constexpr const char* kPageName = "ClearBookPage";

    ClearBookPage(Key key, std::optional<Book> book = std::nullopt, QWidget* parent = nullptr);

    /// The named page and the in-app link's opener.
    static void registerPages();

    ClearBookState* state() const { return m_state; }
    /// Null while signed out.
    OptionItem* bookRow() const { return m_hasBookRow ? rows().at(0) : nullptr; }
    OptionItem* startRow() const { return rows().at(m_hasBookRow ? 1 : 0); }
    OptionItem* endRow() const { return rows().last(); }
    ProcessButton* startButton() const { return button(); }
    QLabel* bookText() const { return m_hasBookRow ? rowTexts().at(0) : nullptr; }
    QLabel* startText() const { return rowTexts().at(m_hasBookRow ? 1 : 0); }
    QLabel* endText() const { return rowTexts().last(); }

    /// `_chooseBook`.
    void chooseBook();
    /// `_showDatePicker` for the first (true) or the last day.
    void showDatePicker(bool start);
    QCoro::Task<void> startClear() { return runWork(); }

    QSize sizeHint() const override { return {520, 560}; }

protected:
    void refresh() override;
    QCoro::Task<void> succeeded() override;

private:
    ClearBookState* m_state = nullptr;
    bool m_hasBookRow = false;
};

} // namespace zv
