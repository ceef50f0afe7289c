#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace zv {

/// The flat button of the kit's dialogs: a rounded surface (corners 8) in
/// its background colour with the label centred in its label colour,
/// padded 16 by 6; it darkens while pressed. A tap runs the tap action.
class ZVDialogButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVDialogButton)

public:
    ZVDialogButton(const QString& text, const QColor& background, const QColor& labelColor,
                   std::function<void()> onTap, QWidget* parent = nullptr);

    QColor background() const { return m_background; }
    QColor labelColor() const { return m_labelColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QColor m_background;
    QColor m_labelColor;
    bool m_keyboardFocus = false;
};

} // namespace zv
