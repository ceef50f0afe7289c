#pragma once

#include "ui/kit/corner_radii.h"

#include <QIcon>
#include <QPushButton>
#include <functional>

namespace zv {

/// A flat action button of the account detail pages: the icon at 18, 4 of
/// space and the title, centred, in the on-surface colour; at least 32 wide
/// and 46 high, its press shade inside the given corners.
class AssetDetailEntryButton2 final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetDetailEntryButton2)

public:
    AssetDetailEntryButton2(const QString& title, const QIcon& icon, std::function<void()> onTap,
                            const CornerRadii& shape = {}, QWidget* parent = nullptr);

    CornerRadii shape() const { return m_shape; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CornerRadii m_shape;
};

} // namespace zv
