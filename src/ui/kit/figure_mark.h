#pragma once

class QWidget;

namespace zv {

/// Marks a label that shows an amount or a count (a figure the reader came
/// for), so that the screenshot test holds it to showing its text whole: an
/// elided or clipped figure fails there. `AmountLabel` counts as marked.
class FigureMark final
{
public:
    FigureMark() = delete;

    /// The property that carries the mark.
    static constexpr const char* kProperty = "figure";

    static void mark(QWidget* label);
    /// Whether the widget shows a figure: marked, or an amount label.
    static bool isMarked(const QWidget* widget);
};

} // namespace zv
