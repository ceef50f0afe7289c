#pragma once

#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

namespace zv {

class FabButton;
class ZVAppBar;

/// The "bills" pane of portrait tablet windows: the month chooser as title
/// with the calendar and statistics actions over the month bill list, and
/// the floating add button (rebuilt on sign-in and out, and when the
/// month's list turns empty or not). The rail beside it gives the navigation, so
/// there is no drawer and no tab bar.
class HomePageForTablet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePageForTablet)

public:
    explicit HomePageForTablet(QWidget* parent = nullptr);
    ~HomePageForTablet() override;

    ZVAppBar* appBar() const { return m_bar; }
    QAbstractButton* calendarAction() const { return m_calendar; }
    QAbstractButton* statAction() const { return m_stat; }
    FabButton* fab() const { return m_fab; }
    QWidget* monthList() const { return m_list; }

    void scrollToTop();
    /// Builds the floating button again (sign-in or the list changed).
    void rebuildFab();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildAppBar();
    void placeFab();

    QVBoxLayout* m_column = nullptr;
    ZVAppBar* m_bar = nullptr;
    QAbstractButton* m_calendar = nullptr;
    QAbstractButton* m_stat = nullptr;
    QWidget* m_list = nullptr;
    FabButton* m_fab = nullptr;
};

} // namespace zv
