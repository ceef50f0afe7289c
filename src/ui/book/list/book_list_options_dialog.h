#pragma once

#include <functional>

class QWidget;

namespace zv {

class DialogOverlay;

/// The options of the book list: "Hidden Books" (the dialog stays open
/// beneath the pushed page), "User Guide", on the phone layout the column
/// choice ("1 column" / "2 columns", which closes the dialog), and Cancel.
/// A tap outside closes it.
class BookListOptionsDialog final
{
public:
    struct Options
    {
        bool showColumns = false;
        int columns = 1;
        std::function<void()> onHidden{};
        std::function<void()> onGuide{};
        std::function<void(int columns)> onColumns{};
    };

    BookListOptionsDialog() = delete;
    static DialogOverlay* show(QWidget* context, Options options);
};

} // namespace zv
