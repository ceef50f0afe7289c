#pragma once

#include "ui/kit/press_hold.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

/// One cell of the home tab bar: a drawn icon and, when given, a label below
/// it, 6 pixels of space above and below. A press anywhere in the cell counts.
class HomePageTabItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePageTabItemWidget)

public:
    enum class Icon
    {
        Home,
        Card,
        Add,
    };

    HomePageTabItemWidget(Icon icon, const QString& label, QWidget* parent = nullptr);

    Icon icon() const { return m_icon; }
    /// Empty for the add button.
    QString label() const;
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    QColor currentColor() const;

Q_SIGNALS:
    void clicked();
    /// Held for 500 ms; no click follows.
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect iconRect() const;

    Icon m_icon;
    QLabel* m_label = nullptr;
    bool m_highlighted = false;
    PressHold* m_hold;
};

/// The bottom bar of the phone home while assets are shown: the bills tab,
/// the round add-bill button and the assets tab. The bar holds no choice of
/// its own; the frame tells it the current tab (0 or 2) and hears the taps.
/// The add button is never a tab: it opens the bill editor, a spending on a
/// click, an income when held.
class HomePageTabBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePageTabBar)

public:
    static constexpr int kHoldMs = PressHold::kHoldMs;

    HomePageTabBar(int currentIndex, std::function<void(int)> onTabClick, QWidget* parent = nullptr);

    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    HomePageTabItemWidget* billTab() const { return m_bill; }
    HomePageTabItemWidget* addButton() const { return m_add; }
    HomePageTabItemWidget* assetTab() const { return m_asset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onClickTab(int index);
    void openEditor(int initType);

    int m_current;
    std::function<void(int)> m_onTabClick;
    HomePageTabItemWidget* m_bill = nullptr;
    HomePageTabItemWidget* m_add = nullptr;
    HomePageTabItemWidget* m_asset = nullptr;
};

} // namespace zv
