#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QTimer>
#include <functional>

namespace zv {

/// One key of the amount keypad: a rounded key on the card colour showing
/// its text or its drawn icon. Keys never take the keyboard focus, so typed
/// keys keep going to the editor. Only a key given a long-press callback
/// reacts to a long press; that press then does not count as a tap.
class InputCell final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InputCell)

public:
    enum class Icon
    {
        None,
        Delete,
        Minus,
        Plus,
    };

    struct Params
    {
        int index = 0;
        QString text{};
        Icon icon = Icon::None;
        /// The body text colour when none.
        QColor textColor{};
        int fontSize = 18;
        bool bold = false;
        std::function<void(int index)> onTap{};
        std::function<void(int index)> onLongPress{};
    };

    static constexpr int kLongPressMs = 500;
    static constexpr int kCorner = 6;

    explicit InputCell(Params params, QWidget* parent = nullptr);

    int index() const { return m_params.index; }
    Icon iconKind() const { return m_params.icon; }
    void setTextColor(const QColor& color);
    /// Fires the long-press action as a held press would (tests).
    void longPress();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintIcon(QPainter& painter, const QRectF& box, const QColor& color) const;

    Params m_params;
    QTimer m_longPressTimer;
    bool m_longPressed = false;
};

} // namespace zv
