#pragma once

#include "model/category.h"

#include <QWidget>
#include <functional>

namespace zv {

/// A full-width, card-coloured row of the category chooser with a divider
/// under it: the icon, 12 pixels, the name. Top-level categories start 16
/// pixels from the left edge, sub-categories 62 (under their parent's
/// name). A tap (or Enter/Space) hands back the category.
class CategoryChooseRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryChooseRow)

public:
    static constexpr int kTopInset = 16;
    static constexpr int kSubInset = 16 + 34 + 12;

    CategoryChooseRow(Category category, std::function<void(const Category&)> onTap, QWidget* parent = nullptr);

    const Category& category() const { return m_category; }
    /// Where the icon starts.
    int leftInset() const;
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Category m_category;
    std::function<void(const Category&)> m_onTap;
};

} // namespace zv
