#pragma once

#include "ui/share/year_card_config.h"
#include "ui/share/year_card_theme.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

class QLabel;

namespace zv {

class CardDataItemWidget;
class YearCardAvatarWidget;
class YearCardFooter;
class YearCardStarWidget;

/// The yearly share card: the year with its sparkles, how long the user has
/// kept accounts, the avatar, a two-column grid of the figures and the
/// footer, in the theme's colours. As tall as its content. On small windows
/// (at most 375 wide) margins, insets, the avatar and the item ratio shrink.
///
/// The card paints its own background; `setCornerRadius` rounds it (and the
/// footer) for the page, and a capture sets it to 0 for square corners.
class YearCardWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YearCardWidget)

public:
    /// The sizes that depend on the window.
    struct Sizes
    {
        int sideMargin = 24;
        int headerInset = 36;
        int titleGap = 12;
        int avatarSize = 64;
        double itemAspect = 2.6;
    };

    static Sizes sizesFor(bool small);
    /// Whether a window counts as small for the card.
    static bool isSmall(const QSizeF& window);

    YearCardWidget(const YearCardConfig& config, const YearCardTheme& theme, bool small,
                   QWidget* parent = nullptr);

    const Sizes& sizes() const { return m_sizes; }
    bool small() const { return m_small; }
    const YearCardTheme& theme() const { return m_theme; }
    QList<CardDataItemWidget*> itemWidgets() const { return m_items; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* registrationLabel() const { return m_registration; }
    YearCardAvatarWidget* avatar() const { return m_avatar; }
    YearCardFooter* footer() const { return m_footer; }

    void setCornerRadius(double radius);
    double cornerRadius() const { return m_radius; }

    /// The registration line: its five pieces a space apart, none before a
    /// comma.
    static QString registrationText(const YearCardConfig& config);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layoutItems();

    YearCardTheme m_theme;
    bool m_small;
    Sizes m_sizes;
    double m_radius = 0;
    QLabel* m_title = nullptr;
    YearCardStarWidget* m_star = nullptr;
    QLabel* m_registration = nullptr;
    YearCardAvatarWidget* m_avatar = nullptr;
    QWidget* m_grid = nullptr;
    QList<CardDataItemWidget*> m_items;
    YearCardFooter* m_footer = nullptr;
};

} // namespace zv
