/*
 * Builds the popup for choosing a list's order and works out what a choice means. The menu is a
 * disabled header followed by one widget action per entry, and a triggered entry passes only its
 * sort type to the callback. No filter changes in here: next turns the chosen type into the new
 * filter. The arrow and colour of the type in use are fixed while the menu is built, so a changed
 * order needs a new menu.
 */
#include "ui/cycle/cycle_sort_menu.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace zv {

namespace {

constexpr int kItemHeight = 48;
constexpr int kMenuWidth = 240;

QString arrowOf(bool asc)
{
    return asc ? QStringLiteral("\u2191") : QStringLiteral("\u2193");
}

} // namespace

SortFilter CycleSortMenu::next(const SortFilter& current, int sortType)
{
    // With type 2 ascending in use, choosing 2 gives type 2 descending, while choosing 3 gives
    // type 3 ascending.
    if (sortType == current.sortType)
        return SortFilter(sortType, !current.asc);
    return SortFilter(sortType, current.asc);
}

QString CycleSortMenu::entryText(const Entry& entry, const SortFilter& current)
{
    if (entry.sortType != current.sortType)
        return entry.text;
    return entry.text + QLatin1Char(' ') + arrowOf(current.asc);
}

QMenu* CycleSortMenu::build(QWidget* parent, const QList<Entry>& entries, const SortFilter& current,
                            std::function<void(int)> onChoose)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("cycle_sort_menu"));
    menu->setMinimumWidth(kMenuWidth);

    auto* header = new QWidget(menu);
    header->setMinimumHeight(kItemHeight);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 4, 16, 4);
    column->setSpacing(0);
    auto* title = new PlainLabel(S::installment_sort_title(), header);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* subtitle = new PlainLabel(S::installment_sort_subtitle(), header);
    subtitle->setAlignment(Qt::AlignCenter);
    applyTextStyle(subtitle, buildHintTextStyle());
    // The hint wraps within the menu's width rather than widening the menu
    // past a phone's edge; a menu sizes its rows by their hints, so the
    // wrapped height is fixed here.
    subtitle->setWordWrap(true);
    // The header's side margins of 16 each come off the menu width: 240 - 32 = 208.
    const int textWidth = kMenuWidth - 32;
    subtitle->setFixedWidth(textWidth);
    // The height depends on the font and on wrapping, so the text style and word wrap have to be
    // set before it is asked for.
    subtitle->setFixedHeight(subtitle->heightForWidth(textWidth));
    column->addWidget(title);
    column->addWidget(subtitle, 0, Qt::AlignHCenter);
    // The header is disabled so it cannot be chosen, but reads as a title.
    for (QLabel* label : {static_cast<QLabel*>(title), static_cast<QLabel*>(subtitle)}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         palette.color(QPalette::Active, QPalette::WindowText));
        label->setPalette(palette);
    }
    auto* headerAction = new QWidgetAction(menu);
    headerAction->setDefaultWidget(header);
    // Disabling the action disables its widget too, which is why the labels' disabled colour was
    // replaced above.
    headerAction->setEnabled(false);
    menu->addAction(headerAction);

    for (const Entry& entry : entries) {
        auto* label = new PlainLabel(entryText(entry, current), menu);
        label->setObjectName(QStringLiteral("sort_label_") + QString::number(entry.sortType));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(kItemHeight);
        // The menu takes the clicks and keys; the label only draws.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Only the type in use gets the accent colour; entryText gives the arrow by the same
        // comparison, so the two marks stay together.
        if (entry.sortType == current.sortType) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, theme.scheme.secondary);
            label->setPalette(palette);
        }
        auto* action = new QWidgetAction(menu);
        action->setObjectName(QStringLiteral("sort_") + QString::number(entry.sortType));
        action->setText(entryText(entry, current));
        action->setDefaultWidget(label);
        const int type = entry.sortType;
        // The lambda outlives this loop and the caller's list, so it keeps copies of the type and
        // the callback instead of a reference to the entry. An empty callback is allowed and makes
        // the choice do nothing.
        QObject::connect(action, &QAction::triggered, menu, [onChoose, type] {
            if (onChoose)
                onChoose(type);
        });
        menu->addAction(action);
    }
    return menu;
}

} // namespace zv
