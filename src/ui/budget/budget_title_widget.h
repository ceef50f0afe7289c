#pragma once

#include "ui/kit/plain_label.h"

namespace zv {

/// The bold title of a budget card: weight 700 at the medium body size plus 1.
class BudgetTitleWidget final : public PlainLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetTitleWidget)

public:
    explicit BudgetTitleWidget(const QString& text, QWidget* parent = nullptr);
};

} // namespace zv
