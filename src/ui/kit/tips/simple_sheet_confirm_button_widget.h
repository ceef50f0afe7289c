#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class ZVButtonCommon;

/// A full-width raised button of a sheet, padded 16 left and right: corners
/// 8, `color` (the theme's button colour when none) behind the text. A
/// press runs `onPressed` when there is one and nothing else; it never
/// closes the sheet by itself.
class SimpleSheetConfirmButtonWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimpleSheetConfirmButtonWidget)

public:
    SimpleSheetConfirmButtonWidget(const QString& text, std::function<void()> onPressed,
                                   std::optional<QColor> color = std::nullopt, QWidget* parent = nullptr);

    ZVButtonCommon* button() const { return m_button; }

private:
    ZVButtonCommon* m_button = nullptr;
};

} // namespace zv
