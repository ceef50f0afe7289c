#pragma once

#include <QWidget>

namespace zv {

/// A strip in the divider colour naming a sub-group of the asset group.
class BalanceSheetSubGroupWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetSubGroupWidget)

public:
    explicit BalanceSheetSubGroupWidget(int subType, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zv
