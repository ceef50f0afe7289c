#pragma once

#include "ui/kit/plain_label.h"

namespace zv {

/// The chosen rule's name at the end of an installment row. It asks for its
/// whole text on one line and gives way only down to its longest word, so
/// a wide row shows "Average Monthly Amortization" in one line and a phone
/// row wraps it between words, never inside one.
class InstallmentRuleLabel final : public PlainLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentRuleLabel)

public:
    explicit InstallmentRuleLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int framedWidth(int textWidth) const;
};

} // namespace zv
