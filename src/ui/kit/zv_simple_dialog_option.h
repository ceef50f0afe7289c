#pragma once

#include "ui/theme/theme_data.h"

#include <QAbstractButton>
#include <functional>
#include <optional>

namespace zv {

/// One choice row of a simple choice dialog: the text centred (in the
/// theme's secondary colour unless a style is given), padded 4 by 12, with
/// a 0.5 divider line below when `showDivider`; pressing runs `onPressed`.
class ZVSimpleDialogOption : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVSimpleDialogOption)

public:
    ZVSimpleDialogOption(const QString& text, std::function<void()> onPressed, bool showDivider,
                         const std::optional<TextStyle>& textStyle = std::nullopt, QWidget* parent = nullptr);

    bool showDivider() const { return m_showDivider; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// A text wider than the dialog wraps, and the row grows to hold its
    /// lines.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showDivider;
    QColor m_color;
};

} // namespace zv
