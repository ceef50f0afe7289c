#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class LineSpacedLabel;
class SimpleSheetConfirmButtonWidget;
class SimpleSheetHeaderWidget;

/// A tips sheet of one paragraph: the closable header with the title, the
/// text (line height 1.6), a full-width button when `confirmText` is given
/// (it runs `onConfirm` with the sheet and does not close it), and a gap of 24.
class SimpleTipsSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimpleTipsSheet)

public:
    static constexpr double kLineHeight = 1.6;

    SimpleTipsSheet(const QString& title, const QString& text,
                    std::optional<QString> confirmText = std::nullopt,
                    std::function<void(QWidget* sheet)> onConfirm = {}, QWidget* parent = nullptr);

    SimpleSheetHeaderWidget* header() const { return m_header; }
    LineSpacedLabel* textView() const { return m_text; }
    /// None without `confirmText`.
    SimpleSheetConfirmButtonWidget* confirmButton() const { return m_confirm; }

private:
    SimpleSheetHeaderWidget* m_header = nullptr;
    LineSpacedLabel* m_text = nullptr;
    SimpleSheetConfirmButtonWidget* m_confirm = nullptr;
};

} // namespace zv
