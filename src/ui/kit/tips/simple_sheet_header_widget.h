#pragma once

#include "ui/kit/sheet/action_item.h"

#include <QWidget>
#include <optional>

class QAbstractButton;

namespace zv {

class SheetTitleWidget;

/// The closable header of a sheet: a `SheetTitleWidget` with the title, the
/// subtitle and, as actions, `action` when given followed by the close
/// button, which closes the sheet that holds the header and runs nothing else.
class SimpleSheetHeaderWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimpleSheetHeaderWidget)

public:
    static constexpr int kCloseIconSize = 20;
    static constexpr int kClosePadding = 4;

    explicit SimpleSheetHeaderWidget(const QString& title,
                                     const std::optional<QString>& subTitle = std::nullopt,
                                     std::optional<ActionItem> action = std::nullopt,
                                     QWidget* parent = nullptr);

    SheetTitleWidget* titleWidget() const { return m_title; }
    QAbstractButton* closeButton() const { return m_close; }

private:
    SheetTitleWidget* m_title = nullptr;
    QAbstractButton* m_close = nullptr;
};

} // namespace zv
