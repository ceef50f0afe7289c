#pragma once

#include "ui/kit/modal_overlay.h"

#include <QMargins>
#include <optional>

namespace zv {

class RoundedCard;

/// A modal dialog inside the window: its body on a card with corners of 12
/// in the theme's dialog colour, centred, kept `insetPadding` from the
/// window's edges (a `ZVDialogReact` body decides it; others get its
/// default) and at least 280 wide while the window allows it.
class DialogOverlay final : public ModalOverlay
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogOverlay)

public:
    explicit DialogOverlay(bool barrierDismissible = true, QWidget* parent = nullptr);

    /// Takes ownership of the body, replacing any earlier one.
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }
    /// The card that holds the body.
    QWidget* card() const;

    void setInsetPadding(std::optional<QMargins> inset) { m_inset = inset; }
    QMargins insetPadding() const;

protected:
    void placeContent() override;
    QRect contentGeometry() const override;

private:
    RoundedCard* m_card = nullptr;
    QWidget* m_body = nullptr;
    std::optional<QMargins> m_inset;
};

} // namespace zv
