#pragma once

#include "ui/kit/press_hold.h"

#include <QToolButton>
#include <functional>

namespace zv {

/// The floating add button: a round button (56, elevation 2) with the add
/// icon padded 12. A click runs the press action; pressing and holding
/// shows the tooltip and runs the tooltip action instead.
class FabButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FabButton)

public:
    static constexpr int kSize = 56;
    static constexpr int kHoldMs = PressHold::kHoldMs;

    FabButton(std::function<void()> onPressed, std::function<void()> onTooltipTriggered,
              const QString& tooltip, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onPressed;
    std::function<void()> m_onTooltip;
    PressHold* m_hold;
};

/// The page's floating add button.
FabButton* buildFabButton(std::function<void()> onPressed, std::function<void()> onTooltipTriggered,
                          const QString& tooltip, QWidget* parent = nullptr);

} // namespace zv
