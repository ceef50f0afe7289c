#pragma once

#include <QWidget>
#include <functional>

class QVariantAnimation;

namespace zv {

/// The on/off switch, drawn in the iOS style at 80 % of its natural size
/// with the active track in the theme's secondary colour. It shows the
/// caller's value: a click calls `onChanged` with the opposite value and
/// changes nothing itself; the caller sets the new value. Without
/// `onChanged` the switch is disabled.
class ZVSwitchWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVSwitchWidget)

public:
    using OnChanged = std::function<void(bool)>;

    explicit ZVSwitchWidget(bool value = false, OnChanged onChanged = {}, QWidget* parent = nullptr);

    bool value() const { return m_value; }
    /// The caller's new value.
    void setValue(bool value);
    void setOnChanged(OnChanged onChanged);
    bool isInteractive() const { return bool(m_onChanged); }
    /// What a click does.
    void toggle();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_value;
    OnChanged m_onChanged;
    /// 0 off .. 1 on, moving while the thumb slides.
    double m_position;
    QVariantAnimation* m_slide = nullptr;
};

} // namespace zv
