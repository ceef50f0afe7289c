#include "ui/kit/modal_overlay.h"

#include "ui/kit/completion.h"
#include "ui/kit/page_navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>

namespace zv {

ModalOverlay::ModalOverlay(bool barrierDismissible, QWidget* parent)
    : QWidget(parent), m_barrierDismissible(barrierDismissible)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

ModalOverlay::~ModalOverlay()
{
    // Focus moves while the window's widgets go: the layer, already no
    // longer a ModalOverlay then, must not hear of it.
    disconnect(qApp, nullptr, this, nullptr);
    notifyClosed();
}

PageNavigator* ModalOverlay::navigator() const
{
    return m_navigator;
}

QWidget* ModalOverlay::hostFor(const QWidget* context)
{
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
        return main->centralWidget();
    return window;
}

ModalOverlay* ModalOverlay::enclosing(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<const ModalOverlay*>(w))
            return const_cast<ModalOverlay*>(overlay);
    }
    return nullptr;
}

ModalOverlay* ModalOverlay::topOf(const QWidget* context)
{
    QWidget* host = hostFor(context);
    if (!host)
        return nullptr;
    // Children are kept in stacking order, the top one last.
    const QObjectList& children = host->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* overlay = qobject_cast<ModalOverlay*>(*it);
        if (overlay && !overlay->isClosed() && overlay->isVisibleTo(host))
            return overlay;
    }
    return nullptr;
}

void ModalOverlay::attach(QWidget* context)
{
    if (m_attached)
        return;
    m_navigator = PageNavigator::of(context);
    QWidget* host = hostFor(context);
    if (!host)
        return;
    m_attached = true;
    setParent(host);
    hide();
    host->installEventFilter(this);
    setGeometry(host->rect());
}

void ModalOverlay::open(QWidget* context)
{
    attach(context);
    if (!m_attached) {
        close();
        return;
    }
    setGeometry(parentWidget()->rect());
    placeContent();
    show();
    raise();
    // The layers below leave the dimming to this one now.
    for (ModalOverlay* other : parentWidget()->findChildren<ModalOverlay*>(Qt::FindDirectChildrenOnly)) {
        if (other != this)
            other->update();
    }
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { keepFocusInside(now); });
    // The first text field takes the keyboard, else the layer itself (so
    // Escape and Tab work and nothing is pressed by accident).
    QWidget* first = nullptr;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->testAttribute(Qt::WA_InputMethodEnabled) && (w->focusPolicy() & Qt::TabFocus) &&
            w->isVisibleTo(this) && w->isEnabled()) {
            first = w;
            break;
        }
    }
    (first ? first : static_cast<QWidget*>(this))->setFocus(Qt::PopupFocusReason);
}

void ModalOverlay::keepFocusInside(QWidget* now)
{
    if (m_closed || !now || now == this || isAncestorOf(now) || topOf(this) != this)
        return;
    if (now->window() != window())
        return;
    // The layers above this one hold their own focus.
    if (auto* other = enclosing(now); other && other != this)
        return;
    setFocus(Qt::OtherFocusReason);
}

void ModalOverlay::close()
{
    if (m_closed)
        return;
    m_closed = true;
    hide();
    if (QWidget* host = parentWidget()) {
        host->removeEventFilter(this);
        // The layer below this one takes the dimming back.
        for (ModalOverlay* other : host->findChildren<ModalOverlay*>(Qt::FindDirectChildrenOnly))
            other->update();
    }
    notifyClosed();
    deleteLater();
}

void ModalOverlay::notifyClosed()
{
    if (m_notified)
        return;
    m_notified = true;
    const auto callbacks = std::exchange(m_callbacks, {});
    for (const auto& callback : callbacks)
        callback();
    Q_EMIT closed();
}

void ModalOverlay::onClosed(std::function<void()> callback)
{
    if (!callback)
        return;
    if (m_notified)
        callback();
    else
        m_callbacks.append(std::move(callback));
}

QCoro::Task<void> ModalOverlay::waitClosed(ModalOverlay* overlay)
{
    if (!overlay)
        co_return;
    Completion<bool> done;
    overlay->onClosed([done] { done.complete(true); });
    co_await done;
}

bool ModalOverlay::dimsWindow() const
{
    // One dimming layer however many dialogs are stacked, the top one: the
    // window and every dialog under it lie behind the same shade, so the
    // dialog on top stands out from one below (both have the same card
    // colour) and the window is not darkened twice.
    const QWidget* host = parentWidget();
    if (!host)
        return true;
    bool above = false;
    for (const QObject* child : host->children()) {
        if (child == this) {
            above = true;
            continue;
        }
        const auto* overlay = qobject_cast<const ModalOverlay*>(child);
        if (above && overlay && !overlay->isClosed() && overlay->isVisibleTo(host))
            return false;
    }
    return true;
}

void ModalOverlay::paintEvent(QPaintEvent*)
{
    if (!dimsWindow())
        return;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kBarrierColor));
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_barrierDismissible && !contentGeometry().contains(event->position().toPoint()))
        close();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_barrierDismissible)
            close();
        event->accept();
        return;
    }
    // Keys never reach the page beneath.
    event->accept();
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeContent();
    } else if (watched != parentWidget() && event->type() == QEvent::LayoutRequest && isVisible()) {
        // The content's box asks for another size (rows arrived, a text
        // changed): place it anew, as a sheet follows its content.
        placeContent();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
