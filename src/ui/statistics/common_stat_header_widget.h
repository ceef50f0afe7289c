#pragma once

#include <QLabel>

namespace zv {

/// The bold centred title of a statistics card.
class CommonStatHeaderWidget final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommonStatHeaderWidget)

public:
    explicit CommonStatHeaderWidget(const QString& title, QWidget* parent = nullptr);
};

} // namespace zv
