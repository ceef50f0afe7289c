#pragma once

#include "model/home/weekly_entry_stat_params.h"

#include <QWidget>
#include <memory>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace zv {

class WeeklyEntryData;
class WeeklyChartWidget;

/// The weekly card of the phone and tablet month list: the title of the
/// card's code with the range's total, a button that opens the settings
/// sheet, and the chart of the loaded data.
///
/// It follows `HomeState`'s weekly params: every new params value loads the
/// data again (from the event loop, so the loading state shows first) and
/// publishes it there, where the month list's bill events update it. Code -1
/// takes no room at all.
class WeeklyEntryWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeeklyEntryWidget)

public:
    static constexpr int kTopMargin = 12;
    /// The name under which the month list builds the card.
    static constexpr const char* kPageName = "WeeklyEntryWidget";

    enum class Phase
    {
        Loading,
        Loaded,
        Failed,
    };

    explicit WeeklyEntryWidget(QWidget* parent = nullptr);
    ~WeeklyEntryWidget() override;

    /// Registers the card under its name and fills the month list's weekly step.
    static void registerPage();

    /// "Total" and the money text of the code's total; empty for a code
    /// outside the table.
    static QString totalText(int code, double total);

    int code() const { return m_params.code; }
    Phase phase() const { return m_phase; }
    QString errorText() const { return m_error; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* totalLabel() const { return m_total; }
    QToolButton* moreButton() const { return m_more; }
    /// The chart of the loaded data; null while loading or after an error.
    WeeklyChartWidget* chart() const { return m_chart; }
    QLabel* errorLabel() const { return m_errorLabel; }
    /// Finished loads (tests).
    int loads() const { return m_loads; }

    /// Opens the settings sheet for the current code.
    void openSettings();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onParams(const WeeklyEntryStatParams& params);
    void scheduleLoad();
    void load(int generation);
    void showData(const std::shared_ptr<WeeklyEntryData>& data);
    void applyCode();
    int chartHeight(int width) const;
    void followWidth();

    WeeklyEntryStatParams m_params;
    std::weak_ptr<WeeklyEntryData> m_shownData;
    Phase m_phase = Phase::Loading;
    QString m_error;
    int m_generation = 0;
    int m_loads = 0;
    QWidget* m_body = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_total = nullptr;
    QToolButton* m_more = nullptr;
    QWidget* m_chartArea = nullptr;
    QStackedLayout* m_chartStack = nullptr;
    WeeklyChartWidget* m_chart = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_empty = nullptr;
};

} // namespace zv
