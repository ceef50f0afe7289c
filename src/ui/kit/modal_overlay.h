#pragma once

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace zv {

class PageNavigator;

/// A modal layer inside the window: it covers the window's content with a
/// dimmed barrier, shows its content on top and keeps the keyboard focus
/// inside itself while it is the top layer. It is the base of the kit's
/// dialogs and bottom sheets, which lay their content out in `placeContent`.
///
/// `close` hides the layer, tells the close callbacks and deletes it from
/// the event loop; a layer destroyed without `close` (its window went)
/// tells them too. A tap on the barrier or Escape closes it only when the
/// barrier is dismissible.
class ModalOverlay : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModalOverlay)

public:
    static constexpr QRgb kBarrierColor = 0x8A000000;

    ~ModalOverlay() override;

    /// Places the (still hidden) layer in the window of `context` and
    /// remembers the page stack of `context` for code running inside, so a
    /// builder can make content with the layer as its context.
    void attach(QWidget* context);
    /// Attaches when not yet attached, lays itself over the window and shows.
    void open(QWidget* context);
    void close();
    bool isClosed() const { return m_closed; }
    /// Called once when the layer closes (at once when it already has).
    void onClosed(std::function<void()> callback);
    /// Completes once the layer has closed (at once for none).
    static QCoro::Task<void> waitClosed(ModalOverlay* overlay);

    bool barrierDismissible() const { return m_barrierDismissible; }
    void setBarrierDismissible(bool on) { m_barrierDismissible = on; }
    PageNavigator* navigator() const;

    /// The widget the layer is placed in: the window's central widget, or
    /// the window itself.
    static QWidget* hostFor(const QWidget* context);
    /// The layer that holds `widget`, or null.
    static ModalOverlay* enclosing(const QWidget* widget);
    /// The top open layer over the window of `context`, or null.
    static ModalOverlay* topOf(const QWidget* context);
    /// Whether this layer draws the dimming: only the top open layer of a
    /// window does, so the dialogs under it are shaded with the window and
    /// stacked dialogs do not darken the window twice.
    bool dimsWindow() const;

Q_SIGNALS:
    void closed();

protected:
    explicit ModalOverlay(bool barrierDismissible, QWidget* parent = nullptr);

    /// Places the content within the layer's rectangle; called whenever
    /// the window's size changes.
    virtual void placeContent() = 0;
    /// The content's area: a press outside it is a press on the barrier.
    virtual QRect contentGeometry() const = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void notifyClosed();
    void keepFocusInside(QWidget* now);

    bool m_barrierDismissible = true;
    bool m_closed = false;
    bool m_notified = false;
    bool m_attached = false;
    QPointer<PageNavigator> m_navigator;
    QList<std::function<void()>> m_callbacks;
};

} // namespace zv
