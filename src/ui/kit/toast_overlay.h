#pragma once

#include "core/toast.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QFont;
class QLabel;

namespace zv {

/// Draws the toasts of the whole application over its host widget. While it
/// lives it is the core's ToastSink. One toast shows at a time, for at least
/// the time it takes to read (`shownMs`); a toast that arrives sooner waits
/// until the one on screen has been shown `kMinShownMs`, then replaces it,
/// and the same text again while it shows is not repeated. It never takes
/// mouse or keyboard input. Texts show as plain text, cut to a few lines.
class ToastOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToastOverlay)

public:
    explicit ToastOverlay(QWidget* host);
    ~ToastOverlay() override;

    /// The least time a toast stays before a newer one may replace it.
    static constexpr int kMinShownMs = 1500;

    void showToast(const ToastMessage& message);
    /// How long a message shows: what was asked, but never less than a
    /// second and a half plus 60 ms a character, nor (unless asked) more than
    /// ten seconds.
    static int shownMs(const ToastMessage& message);
    /// The text of the toast on screen, as fitted; empty when none shows.
    QString currentText() const;
    /// The label of the toast on screen, or null (tests).
    QLabel* currentLabel() const;

    /// The text broken into lines of the given width, at word boundaries
    /// where it can and anywhere else where it must, with at most six lines;
    /// a longer text ends in "…" on the last line.
    static QString fitText(const QString& text, const QFont& font, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(const ToastMessage& message);
    void showNext();
    void place();

    QPointer<QLabel> m_label;
    ToastGravity m_gravity;
    QString m_text;
    QElapsedTimer m_shown;
    QList<ToastMessage> m_waiting;
    QTimer m_next;
};

} // namespace zv
