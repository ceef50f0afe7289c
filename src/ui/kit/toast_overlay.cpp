/*
 * Shows toasts one at a time on a transparent layer over the host. A message enters through
 * `showToast`, which drops a repeat, queues it in `m_waiting` or hands it to `present`. The timer
 * `m_next` drives `showNext`, which takes queued messages in order of arrival. `present` replaces
 * the label and gives it its own end timer, and an event filter on the host keeps the layer sized
 * and on top.
 */
#include "ui/kit/toast_overlay.h"

#include "ui/kit/plain_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace zv {

namespace {
constexpr int kOverlayPadding = 16;
constexpr int kMaxWidth = 420;
constexpr int kMaxLines = 6;
// Enough for six full lines; the rest of a longer text is never laid out.
constexpr int kMaxChars = 1000;
const QChar kEllipsis(0x2026);
} // namespace

QString ToastOverlay::fitText(const QString& text, const QFont& font, int width)
{
    QString head = text.left(kMaxChars);
    bool cut = head.size() < text.size();
    // QTextLayout breaks a line at a line separator but not at a newline. The swap is one
    // character for one, so the positions reported by the layout still match `head`.
    head.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(head, font);
    QTextOption option;
    // A link has no spaces: it breaks anywhere rather than running off the toast.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A seventh line is created only to learn that text is left over; a text of exactly six
        // lines therefore gets no ellipsis.
        if (lines.size() == kMaxLines) {
            cut = true;
            break;
        }
        QString part = head.mid(line.textStart(), line.textLength());
        // A separator left at the end of a line would add a second break when the lines are joined
        // below.
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.append(part);
    }
    layout.endLayout();
    if (cut && !lines.isEmpty()) {
        const QFontMetrics metrics(font);
        QString& last = lines.last();
        // Drops characters until the ellipsis fits within the width too; at worst the last line is
        // the ellipsis alone.
        while (!last.isEmpty() && metrics.horizontalAdvance(last + kEllipsis) > width)
            last.chop(1);
        last += kEllipsis;
    }
    return lines.join(QLatin1Char('\n'));
}

ToastOverlay::ToastOverlay(QWidget* host) : QWidget(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (host) {
        host->installEventFilter(this);
        // The filter only reports later changes, so the present size of the host is taken here.
        setGeometry(host->rect());
    }
    m_next.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, cutting the least reading time short.
    m_next.setTimerType(Qt::PreciseTimer);
    connect(&m_next, &QTimer::timeout, this, &ToastOverlay::showNext);
    // The sink's function holds a bare `this`, so the destructor has to reset the sink before the
    // overlay is gone.
    ToastSink::install([this](const ToastMessage& m) { showToast(m); });
}

ToastOverlay::~ToastOverlay()
{
    ToastSink::reset();
}

int ToastOverlay::shownMs(const ToastMessage& message)
{
    constexpr int kPerCharMs = 60;
    constexpr int kLongestMs = 10000;
    // For 50 characters this gives 1500 + 3000 = 4500 ms; for 200 characters 13500 is capped to
    // 10000. A longer requested duration, say 12000, still wins in the line below.
    const int reading = std::min<qsizetype>(kMinShownMs + kPerCharMs * message.text.size(), kLongestMs);
    return std::max(message.durationMs, reading);
}

void ToastOverlay::showToast(const ToastMessage& message)
{
    // `m_text` keeps its value after a toast has gone, so a visible label is needed as well before
    // a message counts as a repeat.
    const bool onScreen = m_label && m_label->isVisible();
    if (onScreen && message.text == m_text)
        return;
    for (const ToastMessage& waiting : std::as_const(m_waiting)) {
        if (waiting.text == message.text)
            return;
    }
    if (!m_waiting.isEmpty() || (onScreen && m_shown.isValid() && m_shown.elapsed() < kMinShownMs)) {
        // A message just shown must stay long enough to be read; later ones keep their order.
        m_waiting.append(message);
        // A toast shown 400 ms ago leaves 1100 ms to wait. A timer already running is left alone,
        // or each new message would push the queue back.
        if (!m_next.isActive())
            m_next.start(int(std::max<qint64>(0, kMinShownMs - (m_shown.isValid() ? m_shown.elapsed() : 0))));
        return;
    }
    present(message);
}

void ToastOverlay::showNext()
{
    if (m_waiting.isEmpty())
        return;
    present(m_waiting.takeFirst());
    // Each queued toast gets its own minimum time before the next replaces it.
    if (!m_waiting.isEmpty())
        m_next.start(kMinShownMs);
}

void ToastOverlay::present(const ToastMessage& message)
{
    // The old label is also the context of its end timer, so deleting it cancels that timer and it
    // cannot act on the new toast.
    delete m_label;
    // Messages often come from the server: they show as written, never as markup.
    auto* label = new PlainLabel(this);
    const QColor bg = message.background.isValid()
                          ? message.background
                          : (message.isError ? QColor(0xFF, 0x52, 0x52) : QColor::fromRgba(0xDE000000));
    // A negative padding asks for the default of 16, which leaves 420 - 32 = 388 for the text.
    const int padding = message.padding < 0 ? kOverlayPadding : message.padding;
    label->setText(fitText(message.text, label->font(), kMaxWidth - 2 * padding));
    label->setAlignment(Qt::AlignCenter);
    label->setMaximumWidth(kMaxWidth);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: rgba(%1, %2, %3, %4); color: white;"
                                        " border-radius: %5px; padding: %6px; }")
                             .arg(bg.red())
                             .arg(bg.green())
                             .arg(bg.blue())
                             .arg(bg.alpha())
                             .arg(message.cornerRadius)
                             .arg(padding));
    m_label = label;
    m_text = message.text;
    m_shown.start();
    // Must be set before `place`, which reads it here and again whenever the host changes.
    m_gravity = message.gravity;
    label->adjustSize();
    place();
    raise();
    show();
    label->show();
    QTimer::singleShot(shownMs(message), label, [this, label] {
        label->deleteLater();
        // Waiting messages follow at once when the one on screen has had its time.
        if (!m_waiting.isEmpty() && !m_next.isActive())
            showNext();
    });
}

QString ToastOverlay::currentText() const
{
    return m_label ? m_label->text() : QString();
}

QLabel* ToastOverlay::currentLabel() const
{
    return m_label;
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // A child added to the host later would be stacked above the overlay, so that event raises it
    // again just as a resize refits it.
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
    // Starts from the centre; an alignment flag then overrides its own axis only, so a top
    // alignment alone stays centred across. The offset is added last, on top of the chosen edge or
    // centre.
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
