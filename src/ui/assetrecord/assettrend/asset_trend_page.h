#pragma once

#include "model/balance_sheet.h"
#include "ui/kit/base_page.h"
#include "ui/kit/zv_refresh_app_bar_button.h"

#include <QPointer>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace zv {

class AssetTrendChartState;
class AssetTrendChartWrapper;
class AssetTrendState;
class AssetTrendTipsWidget;
class DateFilterPickWidget;

/// The user's net worth month by month for one year: the year switch, the
/// trend chart card, the hint card and a timeline of month cards, newest
/// first, the current month's live sheet on top in the current year. Opens
/// on the current year, loads from the database once drawn and downloads
/// the adjusted months when their stamp has expired. Left and Right switch
/// the year. The logic lives in `AssetTrendState`.
class AssetTrendPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTrendPage)

public:
    static inline const QString kPageName = QStringLiteral("AssetTrendPage");
    /// Per-user flag set once the net-worth records were initialised.
    static inline const QString kInitDoneKey = QStringLiteral("asset_record_init_done");

    AssetTrendPage(Key key, std::optional<BalanceSheet> sheet, QWidget* parent = nullptr);
    ~AssetTrendPage() override;

    /// Nothing while the net-worth records are switched off; the guide first
    /// while the account is not initialised (it opens the page once it is);
    /// else the page with the current month's live sheet.
    static void start(QWidget* context, const BalanceSheet& sheet);
    /// Registers the builder of "AssetTrendPage" (argument "time", ignored:
    /// the live sheet is built afresh) and the asset list's opener.
    static void registerPages();

    AssetTrendState* state() const { return m_state; }
    AssetTrendChartWrapper* chartCard() const { return m_chart; }
    AssetTrendTipsWidget* tipsWidget() const { return m_tips; }
    DateFilterPickWidget* yearSwitch() const { return m_yearSwitch; }
    /// Null while nobody is signed in.
    ZVRefreshAppBarButton* refreshButton() const { return m_refresh; }
    /// The month entries, newest first.
    QList<QWidget*> entries() const { return m_entries; }

    /// Moves to the year before (true) or after.
    void stepYear(bool previous);
    void openHelp();

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuildYearSwitch();
    void rebuildList();

    AssetTrendState* m_state = nullptr;
    AssetTrendChartState* m_chartState = nullptr;
    QWidget* m_yearBox = nullptr;
    DateFilterPickWidget* m_yearSwitch = nullptr;
    QPointer<ZVRefreshAppBarButton> m_refresh;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    AssetTrendChartWrapper* m_chart = nullptr;
    AssetTrendTipsWidget* m_tips = nullptr;
    QWidget* m_listBox = nullptr;
    QList<QWidget*> m_entries;
};

} // namespace zv
