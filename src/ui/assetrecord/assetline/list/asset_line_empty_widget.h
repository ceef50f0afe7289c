#pragma once

#include "ui/kit/plain_label.h"

namespace zv {

/// The chart card's text when the history holds no month: "No asset records".
class AssetLineEmptyWidget final : public PlainLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetLineEmptyWidget)

public:
    explicit AssetLineEmptyWidget(QWidget* parent = nullptr);
};

} // namespace zv
