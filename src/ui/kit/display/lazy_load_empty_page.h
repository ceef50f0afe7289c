#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

namespace zv {

class ZVAppBar;

/// Stands in for a page until the page is ready to build its content: the
/// page's own app bar (when it has a title) over an empty body.
class LazyLoadEmptyPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LazyLoadEmptyPage)

public:
    struct Options
    {
        std::optional<QString> title{};
        bool centerTitle = false;
        /// The app bar's colour; the bar's own when none.
        std::optional<QColor> backgroundColor{};
        /// A close control in front of the title; the page takes it.
        QWidget* leading = nullptr;
    };

    explicit LazyLoadEmptyPage(QWidget* parent = nullptr);
    explicit LazyLoadEmptyPage(Options options, QWidget* parent = nullptr);

    /// Null without a title.
    ZVAppBar* appBar() const { return m_appBar; }

private:
    ZVAppBar* m_appBar = nullptr;
};

} // namespace zv
