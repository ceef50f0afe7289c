#pragma once

#include "ui/kit/display/boxed_text.h"

namespace zv {

/// A pill with a blank on each side of its text, white at size 12 on `color`.
class StatusBadgeWidget final : public BoxedText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusBadgeWidget)

public:
    StatusBadgeWidget(const QString& text, const QColor& color, QWidget* parent = nullptr);

protected:
    Look look() const override { return m_look; }

private:
    Look m_look;
};

} // namespace zv
