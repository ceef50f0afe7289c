#pragma once

#include "ui/kit/base_page.h"

#include <optional>

namespace zv {

/// The list of the user's books. For now a titled page that holds the place
/// where books are switched, created and managed.
class BookListPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookListPage)

public:
    /// 1: the book list; 0: the hidden books.
    BookListPage(Key key, int visible = 1, QWidget* parent = nullptr);

    /// Opens the book list from `context`: a dialog on a desktop-sized
    /// window, a pushed page otherwise.
    static void start(QWidget* context, const std::optional<QString>& pageSource = std::nullopt);

    int visible() const { return m_visible; }

private:
    int m_visible;
};

} // namespace zv
