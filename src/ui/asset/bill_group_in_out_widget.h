#pragma once

#include "ui/kit/option/tap_surface.h"

#include <functional>
#include <memory>

class QLabel;

namespace zv {

class AbsBillGroup;
class ArrowIndicatorRightWidget;
class InOutDetailsWidget;

/// The header of one bill group on an account's detail page: the group's
/// title (with the statement period of a card's group), the money that
/// flowed in and out with its summary pop-up, and the collapse arrow. A tap
/// runs the owner's handler (collapsing or expanding the group).
class BillGroupInOutWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillGroupInOutWidget)

public:
    BillGroupInOutWidget(std::shared_ptr<AbsBillGroup> group, bool collapsed, std::function<void()> onTap,
                         QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    /// The statement period line; null when there is none.
    QLabel* rangeLabel() const { return m_range; }
    QLabel* inflowLabel() const { return m_inflow; }
    QLabel* outflowLabel() const { return m_outflow; }
    InOutDetailsWidget* details() const { return m_details; }
    ArrowIndicatorRightWidget* arrow() const { return m_arrow; }

private:
    std::shared_ptr<AbsBillGroup> m_group;
    QLabel* m_title = nullptr;
    QLabel* m_range = nullptr;
    QLabel* m_inflow = nullptr;
    QLabel* m_outflow = nullptr;
    InOutDetailsWidget* m_details = nullptr;
    ArrowIndicatorRightWidget* m_arrow = nullptr;
};

} // namespace zv
