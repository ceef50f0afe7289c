#pragma once

#include "ui/statistics/filter/stat_filter_page_for_mobile.h"

#include <QColor>
#include <QWidget>

class QAbstractButton;

namespace zv {

class StatPageState;

/// The statistics page's filter action on narrow windows: the filter icon,
/// in the accent colour while the page's filters differ from the first ones
/// (see `isFiltered`), opening `StatFilterPageForMobile`.
class StatFilterActionButtonForMobile final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatFilterActionButtonForMobile)

public:
    StatFilterActionButtonForMobile(StatPageState& page, StatFilterPageForMobile::OnConfirm onConfirm,
                                    QWidget* parent = nullptr);

    /// A complete custom range, any ledgers but exactly the current one, or
    /// a chosen member. Another preset month or year does not count.
    static bool isFiltered(const StatPageState& page);
    QColor iconColor() const { return m_color; }
    QAbstractButton* button() const { return m_button; }
    /// Opens the phone filter page.
    void open();

private:
    void update();

    StatPageState& m_page;
    StatFilterPageForMobile::OnConfirm m_onConfirm;
    QAbstractButton* m_button = nullptr;
    QColor m_color;
};

} // namespace zv
