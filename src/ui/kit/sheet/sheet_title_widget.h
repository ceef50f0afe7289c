#pragma once

#include "ui/kit/sheet/action_item.h"

#include <QList>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace zv {

class ListSheetActionButton;

/// The header row of a sheet, on the sheet's own colour (which keeps the
/// sheet's rounded corners whole): the title on one
/// line (18, weight 600), the subtitle below it in the small body style, and
/// trailing one `ListSheetActionButton` per action, 12 apart. A divider line
/// lies over its bottom edge.
class SheetTitleWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetTitleWidget)

public:
    static constexpr int kActionGap = 12;
    static constexpr int kTitleSize = 18;

    explicit SheetTitleWidget(const QString& title, const std::optional<QString>& subTitle = std::nullopt,
                              const QList<ActionItem>& actions = {}, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    /// None without a subtitle.
    QLabel* subTitleLabel() const { return m_subTitle; }
    QList<ListSheetActionButton*> actionButtons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_subTitle = nullptr;
    QList<ListSheetActionButton*> m_buttons;
};

} // namespace zv
