/*
 * Holds the body on a card and works out the card's place: the inset gives the room, then come the
 * width, the height for that width and the centring. The width has to be settled first, since
 * wrapped text makes the height depend on it.
 */
#include "ui/kit/dialog_overlay.h"

#include "ui/kit/rounded_card.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/theme/theme_helper.h"

#include <QStyle>
#include <QLayout>

namespace zv {

DialogOverlay::DialogOverlay(bool barrierDismissible, QWidget* parent)
    : ModalOverlay(barrierDismissible, parent)
{
    setObjectName(QStringLiteral("DialogOverlay"));
    m_card = new RoundedCard(
        CornerRadii::all(ZVDialogReact::kCorner), [] { return ThemeHelper::currentTheme().dialogBackground; },
        this);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->installEventFilter(this);
}

void DialogOverlay::setBody(QWidget* body)
{
    if (m_body == body)
        return;
    m_body = body;
    m_card->setContent(body);
    if (isVisible())
        placeContent();
}

QWidget* DialogOverlay::card() const
{
    return m_card;
}

QMargins DialogOverlay::insetPadding() const
{
    // An inset set by the caller wins over the body's own, and that over the default.
    if (m_inset)
        return *m_inset;
    if (auto* react = qobject_cast<ZVDialogReact*>(m_body))
        return react->insetPadding(size());
    return ZVDialogReact::defaultInsetPadding(size());
}

void DialogOverlay::placeContent()
{
    auto* react = qobject_cast<ZVDialogReact*>(m_body);
    // The frame learns the window size before the hint and its maximum width are read.
    if (react)
        react->setWindowSize(size());
    const QRect room = rect().marginsRemoved(insetPadding());
    m_card->layout()->activate();
    const QSize hint = m_card->sizeHint();
    const int minWidth = std::min(ZVDialogReact::kMinDialogWidth, room.width());
    // A dialog frame offers its body all the width it may take, as a text
    // or a row of buttons would fill; other bodies keep their own width.
    const int wanted = react ? react->maximumWidthInWindow() : hint.width();
    // With 600 of room a body hinting 150 gets the minimum of 280; with 200 of room the minimum
    // shrinks to 200, so the lower bound never passes the upper.
    const int w = std::clamp(wanted, std::max(1, minWidth), std::max(1, room.width()));
    int h = m_card->hasHeightForWidth() ? m_card->heightForWidth(w) : hint.height();
    // A layout may give no usable height for a width; the plain hint then serves.
    if (h <= 0)
        h = hint.height();
    h = std::clamp(h, 1, std::max(1, room.height()));
    m_card->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(w, h), room));
}

QRect DialogOverlay::contentGeometry() const
{
    return m_card->geometry();
}

} // namespace zv
