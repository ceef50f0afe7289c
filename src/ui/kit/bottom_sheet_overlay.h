#pragma once

#include "ui/kit/modal_overlay.h"

#include <QColor>
#include <optional>
#include <utility>

namespace zv {

class RoundedCard;

/// A modal panel along the bottom of the window, the width of the window,
/// with rounded top corners, over a dimmed barrier that closes it on a tap.
/// With `isFullHeight` it takes its content's height within 40%..80% of the
/// window's height; otherwise at most 9/16 of it.
class BottomSheetOverlay final : public ModalOverlay
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomSheetOverlay)

public:
    static constexpr int kCorner = 12;

    explicit BottomSheetOverlay(bool isFullHeight = false, std::optional<QColor> background = std::nullopt,
                                QWidget* parent = nullptr);

    /// Takes ownership of the content, replacing any earlier one.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    QWidget* panel() const;
    bool isFullHeight() const { return m_fullHeight; }

    /// The smallest and largest panel height in a window of this height.
    static std::pair<int, int> heightLimits(int windowHeight, bool isFullHeight);

protected:
    void placeContent() override;
    QRect contentGeometry() const override;

private:
    RoundedCard* m_panel = nullptr;
    QWidget* m_content = nullptr;
    bool m_fullHeight;
};

} // namespace zv
