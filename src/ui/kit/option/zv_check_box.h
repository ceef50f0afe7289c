#pragma once

#include <QMargins>
#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

/// An 18 × 18 check box that keeps its own value. A click (anywhere on the
/// box and its margin) first asks `beforeChange`: false vetoes, true or no
/// answer lets it flip and report the new value to `onChanged`. Without
/// `onChanged` the box only shows its value.
///
/// setValue() is the page giving a value again: a value different from the
/// one given last replaces the box's own, the same value leaves the box as
/// the user set it.
class ZVCheckBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVCheckBox)

public:
    static constexpr int kBoxSize = 18;

    struct Options
    {
        std::function<void(bool)> onChanged{};
        std::function<std::optional<bool>()> beforeChange{};
        QMargins margin{};
    };

    explicit ZVCheckBox(bool value, QWidget* parent = nullptr);
    ZVCheckBox(bool value, Options options, QWidget* parent = nullptr);

    /// The box's own value.
    bool value() const { return m_value; }
    void setValue(bool value);
    /// What a click does.
    void tap();
    /// The box inside the margin.
    QRect boxRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_given;
    bool m_value;
    Options m_options;
};

} // namespace zv
