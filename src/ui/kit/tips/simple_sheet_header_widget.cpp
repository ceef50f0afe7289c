/*
 * Composes a sheet's title row from an optional action of the caller's and a close button. The
 * close button comes from a factory function placed in the action list, which also stores the
 * button for the accessor when it runs. A press starts from this header and closes the overlay
 * around it.
 */
#include "ui/kit/tips/simple_sheet_header_widget.h"

#include "i18n/s.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"
#include "ui/theme/theme_change_watcher.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

SimpleSheetHeaderWidget::SimpleSheetHeaderWidget(const QString& title, const std::optional<QString>& subTitle,
                                                 std::optional<ActionItem> action, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SimpleSheetHeaderWidget"));
    QList<ActionItem> actions;
    if (action)
        actions.append(*action);
    ActionItem close;
    // The factory captures this header, so it must not run after the header is gone. Until it has
    // run, the stored button is null, and a further run would replace it.
    close.child = [this](QWidget* parent) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QStringLiteral("sheetCloseButton"));
        b->setToolTip(S::common_close());
        b->setAccessibleName(S::common_close());
        b->setCursor(Qt::PointingHandCursor);
        b->setIconSize(QSize(kCloseIconSize, kCloseIconSize));
        // The icon and the padding on both sides give 20 + 2 * 4 = 28; half of that, 14, rounds
        // the background to a circle.
        const int side = kCloseIconSize + 2 * kClosePadding;
        b->setFixedSize(side, side);
        // The icon and the style sheet both have a theme colour written into them, so one function
        // sets both: once now and again when the theme changes.
        const auto paint = [b, side] {
            const ThemeData& now = ThemeHelper::currentTheme();
            b->setIcon(KitIcon::icon(KitIcon::Kind::Close, now.hintColor, kCloseIconSize));
            b->setStyleSheet(
                QStringLiteral("QToolButton { background-color: %1; border: none; border-radius: %2px;"
                               " padding: %3px; }")
                    .arg(now.canvasColor.name(QColor::HexArgb))
                    .arg(side / 2)
                    .arg(kClosePadding));
        };
        paint();
        new ThemeChangeWatcher(b, paint);
        // The header is the connection's context, so the link ends with it. With no open overlay
        // around it, a press does nothing.
        connect(b, &QToolButton::clicked, this, [this] { closeSheet(this); });
        m_close = b;
        return b;
    };
    actions.append(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new SheetTitleWidget(title, subTitle, actions, this);
    layout->addWidget(m_title);
}

} // namespace zv
