#pragma once

#include "core/toast.h"

#include <QPointer>
#include <QWidget>

class QFont;
class QLabel;

namespace zv {

/// Draws the toasts of the whole application over its host widget. While it
/// lives it is the core's ToastSink; one toast shows at a time, a new one
/// replacing the old. It never takes mouse or keyboard input. Texts show as
/// plain text, cut to a few lines.
class ToastOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToastOverlay)

public:
    explicit ToastOverlay(QWidget* host);
    ~ToastOverlay() override;

    void showToast(const ToastMessage& message);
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
    void place();

    QPointer<QLabel> m_label;
    ToastGravity m_gravity;
};

} // namespace zv
