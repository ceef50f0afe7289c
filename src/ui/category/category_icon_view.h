#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace zv {

class CircleImage;

/// How a category icon is drawn.
struct CategoryIconViewOptions
{
    int iconSize = 34;
    bool isSelected = false;
    /// The selected background (the theme's secondary colour when none).
    std::optional<QColor> selectedColor{};
    /// The circle behind the icon; transparent without it.
    bool withBg = true;
    /// The badge that marks a category with sub-categories.
    bool withSub = false;
};

/// A category's round icon: the picture at 60 % of the circle tinted in the
/// category icon colour, or the first character of the label in bold when
/// there is no picture; with `withSub` a small card-coloured badge holding a
/// "more" mark sits in the bottom-right corner.
class CategoryIconView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryIconView)

public:
    CategoryIconView(const QString& label, const QString& icon, const CategoryIconViewOptions& options,
                     QWidget* parent = nullptr);

    /// The placeholder shown without a picture ("-" when the label has no character to take).
    QString placeHolder() const { return m_placeHolder; }
    /// The badge; none without `withSub`.
    QWidget* badge() const { return m_badge; }
    /// The circle's background colour.
    QColor background() const { return m_background; }

private:
    CircleImage* m_circle = nullptr;
    QWidget* m_badge = nullptr;
    QString m_placeHolder;
    QColor m_background;
};

} // namespace zv
