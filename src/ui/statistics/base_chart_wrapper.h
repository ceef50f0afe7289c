#pragma once

#include "model/book_config.h"
#include "model/filter/date_filter.h"
#include "model/stat/time_group_stat.h"
#include "ui/statistics/stat_card_surface.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace zv {

class ChartModeButton;
class SwitchButton;

/// The time chart card of the statistics page: its title, the bars-or-lines
/// button (daily and monthly cards), the chart of the chosen series and the
/// series switch. The series (`statType`: 0 spending, 1 income, -1 both,
/// -2 balance) belongs to the card; the chart mode is read from the device
/// setting when the card is made and written when the button flips it.
/// New data from the page keep both; a card made later reads the stored
/// mode again.
class BaseChartWrapper : public StatCardSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseChartWrapper)

public:
    using Entries = std::optional<QList<std::shared_ptr<TimeGroupStat>>>;

    struct Data
    {
        DateFilter dateFilter;
        /// The configuration the chosen ledgers share, if any.
        std::optional<BookConfig> bookConfig;
        /// Newest period first, the Average row last.
        Entries timeGroupStats;
    };

    int statType() const { return m_statType; }
    int chartMode() const { return m_chartMode; }
    const Data& data() const { return m_data; }
    /// New statistics of the page: the chart is drawn again with the card's
    /// series and mode.
    void setData(Data data);
    /// Shows series `statType`; nothing when it is already shown.
    void onSwitchType(int statType);
    /// Flips bars and lines and stores the new mode.
    void toggleChartMode();

    SwitchButton* switchButton() const { return m_switch; }
    /// None on the yearly card.
    ChartModeButton* modeButton() const { return m_modeButton; }
    QWidget* chart() const { return m_chart; }
    /// Number of times the chart was built (tests and the bench).
    int chartBuilds() const { return m_builds; }

protected:
    BaseChartWrapper(int statType, Data data, QWidget* parent);

    /// Lays the card out; the subclass constructor calls it.
    void build();

    virtual QString title() const = 0;
    virtual bool hasModeButton() const { return true; }
    virtual QStringList switchItems() const = 0;
    /// The switch position shown for a series.
    virtual int selectedIndex(int statType) const = 0;
    /// The series chosen by a switch position.
    virtual int typeAt(int index) const = 0;
    virtual QWidget* buildChart(int chartMode, const Data& data) = 0;

    /// The switch of the monthly and yearly cards: Expense, Income, Balance, All.
    static QStringList fourSwitchItems();
    static int fourSwitchIndex(int statType);
    static int fourSwitchType(int index);

    /// The entries of one kind; other kinds and missing ones are skipped.
    template <typename T> static QList<T> entriesOf(const Entries& entries)
    {
        QList<T> out;
        if (!entries)
            return out;
        out.reserve(entries->size());
        for (const std::shared_ptr<TimeGroupStat>& entry : *entries) {
            if (const auto* typed = dynamic_cast<const T*>(entry.get()))
                out.append(*typed);
        }
        return out;
    }

private:
    void rebuildChart();

    int m_statType;
    int m_chartMode = 1;
    Data m_data;
    QVBoxLayout* m_chartBox = nullptr;
    QWidget* m_chart = nullptr;
    SwitchButton* m_switch = nullptr;
    ChartModeButton* m_modeButton = nullptr;
    int m_builds = 0;
};

} // namespace zv
