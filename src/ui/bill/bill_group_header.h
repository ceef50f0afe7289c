#pragma once

#include <QRect>
#include <QString>
#include <optional>

class QPainter;

namespace zv {

class AbsBillGroup;

/// What a group header of a bill list shows.
struct BillGroupHeader
{
    QString title;
    std::optional<QString> total;
    std::optional<QString> hint; // with a hint the total is not shown
    bool clickable = false;
    double topMargin = 12;
    std::optional<int> titleSize{}; // the caller's own title size, else 14
    std::optional<int> titleWeight{};

    bool showsTotal() const { return !hint; }
    /// The header of a list group: its title and total; a debt group has no total.
    static BillGroupHeader of(const AbsBillGroup& group, bool clickable = false, double topMargin = 12);
};

/// Lays out and paints a group header card (rounded top corners), shared by
/// the header widget and the list delegate.
class BillGroupHeaderPainter final
{
public:
    BillGroupHeaderPainter() = delete;

    static int height(const BillGroupHeader& header);
    /// The title and total rectangles inside `rect` (total empty when not shown).
    static QRect titleRect(const BillGroupHeader& header, const QRect& rect);
    static QRect totalRect(const BillGroupHeader& header, const QRect& rect);
    static void paint(QPainter& painter, const QRect& rect, const BillGroupHeader& header, bool pressed = false);
};

} // namespace zv
