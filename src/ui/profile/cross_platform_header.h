#pragma once

#include <QWidget>

class QHBoxLayout;

namespace zv {

/// The two feature cards above the platform list. Phones: a sideways
/// scrolling row of cards, each the window's width / 1.8 wide on a small
/// phone (375 or less) and / 2.25 on a larger one. Tablets and desktops: one
/// row of larger cards sharing the width. Follows the window's size class.
class CrossPlatformHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CrossPlatformHeader)

public:
    explicit CrossPlatformHeader(QWidget* parent = nullptr);

    /// The width of a phone card in a window of the given width.
    static int mobileCardWidth(double windowWidth);
    /// The cards shown.
    QList<QWidget*> cards() const { return m_cards; }
    bool isMobileLayout() const { return m_mobile; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();

    bool m_mobile = false;
    int m_builtForWidth = -1;
    QWidget* m_content = nullptr;
    QList<QWidget*> m_cards;
};

} // namespace zv
