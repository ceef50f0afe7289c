#pragma once

#include <QAbstractButton>
#include <functional>

namespace zv {

/// Base of the kit's tinted and solid buttons: a label, a small or normal
/// form, and a press action; without an action the button is disabled.
class AbsZVButton : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsZVButton)

public:
    bool isSmall() const { return m_small; }

protected:
    AbsZVButton(const QString& text, std::function<void()> onPressed, bool small, QWidget* parent);

private:
    bool m_small;
};

} // namespace zv
