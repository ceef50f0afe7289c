#pragma once

#include "ui/kit/modal_overlay.h"

#include <functional>

class QLabel;

namespace zv {

/// Covers the window while a caller works: a 100 x 100 box (corners 8, the
/// theme's card colour) with a spinner in the middle. With
/// `cancelOnTouchOutSide` a tap anywhere (or Escape) closes it and then
/// runs `onCancel`; without, taps do nothing and only the caller closes it.
class LoadingDialog final : public ModalOverlay
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadingDialog)

public:
    explicit LoadingDialog(bool cancelOnTouchOutSide = true, std::function<void()> onCancel = {},
                           QWidget* parent = nullptr);

    bool cancelOnTouchOutSide() const { return m_cancelOnTouch; }
    QWidget* box() const { return m_box; }
    /// A line under the spinner (the progress of a long piece of work); the
    /// box widens to hold it. Empty hides it.
    void setText(const QString& text);
    QString text() const;

protected:
    void placeContent() override;
    QRect contentGeometry() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cancel();

    QWidget* m_box = nullptr;
    QLabel* m_text = nullptr;
    bool m_cancelOnTouch;
    std::function<void()> m_onCancel;
};

} // namespace zv
