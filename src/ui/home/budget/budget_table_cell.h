#pragma once

#include "ui/kit/plain_label.h"

#include <functional>

namespace zv {

/// A text cell of the budget table: 12 at the sides, 6 above and below; the
/// whole cell reacts to a tap when it has an action.
class BudgetTableCell final : public PlainLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetTableCell)

public:
    BudgetTableCell(const QString& text, Qt::Alignment alignment, std::function<void()> onTap = {},
                    QWidget* parent = nullptr);

    bool hasTapAction() const { return bool(m_onTap); }
    /// The action of a tap from now on (none for no action).
    void setTapAction(std::function<void()> onTap);
    void tap() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace zv
