#pragma once

#include "ui/share/share_card_params.h"

#include <QDate>
#include <QWidget>

class QLabel;

namespace zv {

class DateFilter;
class StatPageState;
class TapSurface;

/// The New-Year banner at the foot of the statistics summary: it offers the
/// yearly report of the year shown and opens the share card page. Around
/// the turn of the year only (see `shareVisibleYear`); otherwise it takes no
/// space. The year follows the page's period at once; the statistics and
/// ledgers come with `setParams` after each run.
class ShareCardEntryWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareCardEntryWidget)

public:
    explicit ShareCardEntryWidget(const StatPageState& selection, QWidget* parent = nullptr);

    /// The year the banner offers for a period on the given day, -1 for none:
    /// whole years only, none later than today's; in January the earlier
    /// years, from 25 to 31 December this year or an earlier one.
    static int shareVisibleYear(const DateFilter& period, const QDate& today);

    void setParams(ShareCardParams params);
    const ShareCardParams& params() const { return m_params; }
    /// The year offered now, -1 while hidden.
    int shownYear() const { return m_shownYear; }
    /// Opens the share card page, as a tap does.
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateVisibility();

    const StatPageState& m_selection;
    ShareCardParams m_params;
    int m_shownYear = -1;
    TapSurface* m_surface = nullptr;
    QLabel* m_yearLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
};

} // namespace zv
