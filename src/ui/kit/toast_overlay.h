#pragma once

#include "core/toast.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace zv {

/// Draws the toasts of the whole application over its host widget. While it
/// lives it is the core's ToastSink; one toast shows at a time, a new one
/// replacing the old. It never takes mouse or keyboard input.
class ToastOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToastOverlay)

public:
    explicit ToastOverlay(QWidget* host);
    ~ToastOverlay() override;

    void showToast(const ToastMessage& message);
    /// The text of the toast on screen; empty when none shows.
    QString currentText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QLabel> m_label;
    ToastGravity m_gravity;
};

} // namespace zv
