/*
 * Keeps a full-size child above a frame and shows or hides it as a modal drawer. An event filter
 * on the frame makes the overlay follow its size; the overlay paints the barrier itself, and the
 * drawer column is a child widget covering its left part.
 */
#include "ui/home/drawer_overlay.h"

#include "ui/home/leftside/mobile_left_side.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

namespace {
// The margin a drawer leaves uncovered on narrow frames.
constexpr int kEdge = 56;
} // namespace

DrawerOverlay::DrawerOverlay(QWidget* frame) : QWidget(frame)
{
    setObjectName(QStringLiteral("DrawerOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    // Created before place() runs, which uses m_drawer without a null check.
    m_drawer = BasePage::create<MobileLeftSide>(this);
    frame->installEventFilter(this);
    hide();
    place();
}

void DrawerOverlay::open()
{
    place();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void DrawerOverlay::close()
{
    hide();
}

void DrawerOverlay::place()
{
    if (QWidget* frame = parentWidget())
        setGeometry(frame->rect());
    // A 400 wide frame gives min(304, 344) = 304, a 320 wide one 264; at 56 or less the width
    // stays 0 instead of going negative.
    m_drawer->setGeometry(0, 0, std::max(0, std::min(kMaxWidth, width() - kEdge)), height());
}

bool DrawerOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void DrawerOverlay::mousePressEvent(QMouseEvent* event)
{
    if (!m_drawer->geometry().contains(event->position().toPoint()))
        close();
    event->accept();
}

void DrawerOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DrawerOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 138));
}

} // namespace zv
