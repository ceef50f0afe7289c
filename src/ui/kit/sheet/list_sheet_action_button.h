#pragma once

#include "ui/kit/sheet/action_item.h"

#include <QAbstractButton>

namespace zv {

/// The outlined button of one `ActionItem` in a sheet header: icon (20) and
/// bold text 2 apart (text first and plain with `textFirst`), text only, or
/// icon only; corners 8, padding 8 left and right, the theme's outline
/// unless `noBorder`. At least 64 by 32 with a text, 48 by 36 with an icon
/// only. An item with `child` shows that view alone, which handles its own
/// taps. A click runs `onTap`.
class ListSheetActionButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListSheetActionButton)

public:
    static constexpr int kIconSize = 20;
    static constexpr int kGap = 2;
    static constexpr int kPaddingH = 8;
    static constexpr int kCorner = 8;
    static constexpr QSize kMinTextSize{64, 32};
    static constexpr QSize kMinIconSize{48, 36};

    explicit ListSheetActionButton(ActionItem item, QWidget* parent = nullptr);

    const ActionItem& item() const { return m_item; }
    /// The ready view of an item with `child`, else nullptr.
    QWidget* childView() const { return m_child; }
    /// The colour of the label and the icon.
    QColor labelColor() const;
    QFont labelFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize minimumBox() const;
    QSize contentSize() const;

    ActionItem m_item;
    QWidget* m_child = nullptr;
};

} // namespace zv
