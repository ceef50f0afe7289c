#pragma once

#include <QWidget>

namespace zv {

/// The empty view of the home month: no bills yet, and how to choose
/// another month.
class MainBillListEmptyWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainBillListEmptyWidget)

public:
    static constexpr int kImageHeight = 200;

    explicit MainBillListEmptyWidget(QWidget* parent = nullptr);
};

} // namespace zv
