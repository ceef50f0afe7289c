#pragma once

#include "ui/kit/base_page.h"

class QLabel;

namespace zv {

class TapSurface;

/// "Today's grace period" in the open credit-card group of the asset list:
/// the enabled card that gives today's purchases the most interest-free
/// days ("Visa 47 days"), "--" when every card is left out, and nothing at
/// all while the feature is off or no card has its dates. A tap opens the
/// grace period list. It computes the rows when made and again on
/// "grace_period.refresh".
class CreditGracePeriodEntry final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CreditGracePeriodEntry)

public:
    explicit CreditGracePeriodEntry(Key key, QWidget* parent = nullptr);

    /// The trailing text, card name and days; empty while the entry is hidden.
    QString valueText() const;
    /// The days part alone, which never gives way to a long card name.
    QLabel* daysLabel() const { return m_days; }
    bool isShown() const { return m_shown; }
    /// Opens the list page as the tap does.
    void openList();

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    void refresh();

    TapSurface* m_row = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_days = nullptr;
    bool m_shown = false;
};

} // namespace zv
