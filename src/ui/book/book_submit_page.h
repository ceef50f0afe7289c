#pragma once

#include "model/book.h"
#include "ui/kit/base_page.h"

#include <optional>

namespace zv {

/// The editor of one book: a new book without `editBook`. For now a titled
/// page that holds the place where a book's name, cover and month start are
/// set.
class BookSubmitPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookSubmitPage)

public:
    BookSubmitPage(Key key, std::optional<Book> editBook = std::nullopt, QWidget* parent = nullptr);

    /// Opens the editor from `context`: in a sheet on a desktop-sized
    /// window, a pushed page otherwise.
    static void show(QWidget* context, const std::optional<Book>& editBook = std::nullopt);
    using QWidget::show;
    /// Lets the month chooser's range entry open the current book's editor.
    static void install();

    const std::optional<Book>& editBook() const { return m_editBook; }

private:
    std::optional<Book> m_editBook;
};

} // namespace zv
