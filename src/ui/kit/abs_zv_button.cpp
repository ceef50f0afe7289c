/*
 * Gives a button its label, hover tracking and click action; with no action it stays disabled.
 */
#include "ui/kit/abs_zv_button.h"

namespace zv {

AbsZVButton::AbsZVButton(const QString& text, std::function<void()> onPressed, bool small, QWidget* parent)
    : QAbstractButton(parent), m_small(small)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Must be read before the action is moved from.
    setEnabled(bool(onPressed));
    if (onPressed)
        connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
}

} // namespace zv
