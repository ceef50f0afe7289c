#pragma once

#include <QWidget>
#include <functional>

namespace zv {

/// The heading card that opens a group of rows: the title (bold, or what
/// `titleBuilder` builds) filling the row, then what `trailingBuilder`
/// builds. The card has rounded top corners in the surface colour, a gap of
/// 12 above it, and is kept out of the accessibility tree.
class OptionGroup final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionGroup)

public:
    using Builder = std::function<QWidget*(QWidget* context)>;

    struct Options
    {
        QString title{};
        Builder titleBuilder{};
        Builder trailingBuilder{};
    };

    explicit OptionGroup(Options options, QWidget* parent = nullptr);
    explicit OptionGroup(const QString& title, QWidget* parent = nullptr);

    QWidget* titleView() const { return m_titleView; }
    /// Null without a trailing builder.
    QWidget* trailingView() const { return m_trailingView; }

private:
    QWidget* m_titleView = nullptr;
    QWidget* m_trailingView = nullptr;
};

} // namespace zv
