#pragma once

#include "ui/kit/base_page.h"
#include "ui/statistics/single/single_stat_item.h"

#include <QPointer>

class QAbstractButton;
class QLabel;
class QVariantAnimation;

namespace zv {

class CategoryDateFilterPanel;
class MonthBillListView;
class MonthSlider;
class SearchDimmingLayer;
class SingleStatCard;
class SingleStatState;
class ZVAppBar;

/// The statistics of one category, member or account over the period the
/// open single-item pages share: a card of figures and charts over the
/// item's bills grouped by day (a month) or by month. A month slider under
/// the app bar and a date drop-down from the bar's filter icon choose the
/// period; bill changes and the end of a sync reload the page, which keeps
/// its previous content until the new list is there.
class SingleStatPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleStatPage)

public:
    static constexpr int kListTop = 60;
    static constexpr int kListInset = 12;
    static constexpr int kPanelMs = 250;

    SingleStatPage(Key key, SingleStatItem item, QWidget* parent = nullptr);
    ~SingleStatPage() override;

    /// Registers the page under its name: args "category", "member" or "asset".
    static void registerPages();
    static void start(QWidget* context, const Category& category);
    static void startBookMember(QWidget* context, const BookMember& member);
    static void startAsset(QWidget* context, const Asset& asset);

    SingleStatState& state() const { return *m_state; }
    ZVAppBar* appBar() const { return m_bar; }
    QLabel* titleLabel() const { return m_title; }
    /// None while the title has one line.
    QLabel* subTitleLabel() const;
    QAbstractButton* filterButton() const { return m_filter; }
    MonthSlider* monthSlider() const { return m_slider; }
    MonthBillListView* listView() const { return m_list; }
    CategoryDateFilterPanel* datePanel() const { return m_panel; }
    /// None before the first load and while the period holds no bills.
    SingleStatCard* statCard() const;
    /// The "No bill data" box; none while there are bills.
    QWidget* emptyBox() const { return m_empty; }
    bool datePanelVisible() const { return m_panelVisible; }
    void setDatePanelVisible(bool visible);
    /// The tint of the filter icon now.
    QColor filterIconColor() const;

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onLoaded();
    void updateTitle();
    void placeLayers();
    void animatePanels();
    void openFlagSheet(int tab, const QString& title);

    SingleStatItem m_item;
    SingleStatState* m_state = nullptr;
    ZVAppBar* m_bar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subTitle = nullptr;
    QAbstractButton* m_filter = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_sliderBar = nullptr;
    MonthSlider* m_slider = nullptr;
    MonthBillListView* m_list = nullptr;
    SearchDimmingLayer* m_dim = nullptr;
    CategoryDateFilterPanel* m_panel = nullptr;
    QVariantAnimation* m_slide = nullptr;
    QPointer<QWidget> m_card; // a SingleStatCard
    QPointer<QWidget> m_empty;
    double m_level = 0;
    bool m_panelVisible = false;
};

} // namespace zv
