#pragma once

#include "ui/kit/abs_zv_button.h"

#include <QColor>

namespace zv {

/// A tinted button in one colour c that the subclass chooses: background c
/// at 15%, text and press highlight c. Small: the small body style in c and
/// at least 56 x 28; normal: plain text in c and at least 64 x 36.
class AbsZVColoredButton : public AbsZVButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsZVColoredButton)

public:
    virtual QColor color() const = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    AbsZVColoredButton(const QString& text, std::function<void()> onPressed, bool small, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyFont();
};

} // namespace zv
