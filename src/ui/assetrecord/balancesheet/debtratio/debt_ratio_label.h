#pragma once

#include "model/debt_ratio.h"
#include "ui/kit/display/boxed_text.h"

namespace zv {

/// A level's title as a coloured label: the level's colour at size 14 on a
/// box of the colour at 15 %, no outer margin.
class DebtRatioLabel final : public BoxedText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtRatioLabel)

public:
    explicit DebtRatioLabel(const DebtRatio& level, QWidget* parent = nullptr);

    QColor color() const { return m_look.textColor; }

protected:
    Look look() const override { return m_look; }

private:
    Look m_look;
};

} // namespace zv
