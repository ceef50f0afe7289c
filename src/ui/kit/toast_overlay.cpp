#include "ui/kit/toast_overlay.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace zv {

namespace {
constexpr int kOverlayPadding = 16;
constexpr int kMaxWidth = 420;
} // namespace

ToastOverlay::ToastOverlay(QWidget* host) : QWidget(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (host) {
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
    ToastSink::install([this](const ToastMessage& m) { showToast(m); });
}

ToastOverlay::~ToastOverlay()
{
    ToastSink::reset();
}

void ToastOverlay::showToast(const ToastMessage& message)
{
    delete m_label;
    auto* label = new QLabel(message.text, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMaximumWidth(kMaxWidth);
    const QColor bg = message.background.isValid()
                          ? message.background
                          : (message.isError ? QColor(0xFF, 0x52, 0x52) : QColor::fromRgba(0xDE000000));
    const int padding = message.padding < 0 ? kOverlayPadding : message.padding;
    label->setStyleSheet(QStringLiteral("QLabel { background-color: rgba(%1, %2, %3, %4); color: white;"
                                        " border-radius: %5px; padding: %6px; }")
                             .arg(bg.red())
                             .arg(bg.green())
                             .arg(bg.blue())
                             .arg(bg.alpha())
                             .arg(message.cornerRadius)
                             .arg(padding));
    m_label = label;
    m_gravity = message.gravity;
    label->adjustSize();
    place();
    raise();
    show();
    label->show();
    QTimer::singleShot(std::max(0, message.durationMs), label, &QObject::deleteLater);
}

QString ToastOverlay::currentText() const
{
    return m_label ? m_label->text() : QString();
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        raise();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay::place()
{
    if (!m_label)
        return;
    const QRect area = rect();
    const QSize size = m_label->sizeHint().boundedTo(QSize(kMaxWidth, area.height()));
    int x = area.center().x() - size.width() / 2;
    int y = area.center().y() - size.height() / 2;
    const Qt::Alignment a = m_gravity.alignment;
    if (a & Qt::AlignLeft)
        x = area.left();
    else if (a & Qt::AlignRight)
        x = area.right() - size.width();
    if (a & Qt::AlignTop)
        y = area.top();
    else if (a & Qt::AlignBottom)
        y = area.bottom() - size.height();
    m_label->setGeometry(QRect(QPoint(x, y) + m_gravity.offset, size));
}

} // namespace zv
