#include "ui/kit/dialog_overlay.h"

#include "ui/kit/corner_radii.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace zv {

namespace {

class DialogCard final : public QWidget
{
public:
    explicit DialogCard(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dialogCard"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(CornerRadii::all(ZVDialogReact::kCorner).path(QRectF(rect())),
                   ThemeHelper::currentTheme().dialogBackground);
    }
};

} // namespace

DialogOverlay::DialogOverlay(bool barrierDismissible, QWidget* parent)
    : ModalOverlay(barrierDismissible, parent)
{
    setObjectName(QStringLiteral("DialogOverlay"));
    m_card = new DialogCard(this);
    m_card->installEventFilter(this);
}

void DialogOverlay::setBody(QWidget* body)
{
    if (m_body == body)
        return;
    delete m_body;
    m_body = body;
    if (body)
        m_card->layout()->addWidget(body);
    if (isVisible())
        placeContent();
}

QMargins DialogOverlay::insetPadding() const
{
    if (m_inset)
        return *m_inset;
    if (auto* react = qobject_cast<ZVDialogReact*>(m_body))
        return react->insetPadding(size());
    return ZVDialogReact::defaultInsetPadding(size());
}

void DialogOverlay::placeContent()
{
    auto* react = qobject_cast<ZVDialogReact*>(m_body);
    if (react)
        react->setWindowSize(size());
    const QRect room = rect().marginsRemoved(insetPadding());
    m_card->layout()->activate();
    const QSize hint = m_card->sizeHint();
    const int minWidth = std::min(ZVDialogReact::kMinDialogWidth, room.width());
    // A dialog frame offers its body all the width it may take, as a text
    // or a row of buttons would fill; other bodies keep their own width.
    const int wanted = react ? react->maximumWidthInWindow() : hint.width();
    const int w = std::clamp(wanted, std::max(1, minWidth), std::max(1, room.width()));
    int h = m_card->hasHeightForWidth() ? m_card->heightForWidth(w) : hint.height();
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
