/*
 * Wraps a child in a styled panel and keeps it at the bottom centre, with a stretch above that
 * takes the free height. A watcher renews the shadow's colour when the theme changes.
 */
#include "ui/kit/tips/bottom_panel_wrapper.h"

#include "ui/theme/colors.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

namespace zv {

BottomPanelWrapper::BottomPanelWrapper(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("BottomPanelWrapper"));
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    // The top margin equals the blur radius of 10, which leaves the shadow room to be painted
    // above the panel.
    outer->setContentsMargins(0, kShadowBlur, 0, 0);
    outer->addStretch(1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("bottomPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    // The rule names the panel by its object name, so widgets inside it are not restyled. The
    // colour fills %1, then the corner of 8 fills both uses of %2.
    m_panel->setStyleSheet(QStringLiteral("QWidget#bottomPanel { background-color: %1;"
                                          " border-top-left-radius: %2px; border-top-right-radius: %2px; }")
                               .arg(t.cardColor.name(QColor::HexArgb))
                               .arg(kCorner));
    auto* shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setBlurRadius(kShadowBlur);
    shadow->setOffset(0, 0);
    shadow->setColor(withOpacity(t.hintColor, 0.5));
    m_panel->setGraphicsEffect(shadow);
    // The shadow is drawn by the effect, which hears of no palette change.
    new ThemeChangeWatcher(
        this, [shadow] { shadow->setColor(withOpacity(ThemeHelper::currentTheme().hintColor, 0.5)); });
    auto* inner = new QVBoxLayout(m_panel);
    inner->setContentsMargins(0, 0, 0, 0);
    // A null child is allowed and leaves the panel empty.
    if (child)
        inner->addWidget(child);
    outer->addWidget(m_panel, 0, Qt::AlignBottom | Qt::AlignHCenter);
}

} // namespace zv
