/*
 * Wraps a given widget so that a left click on it opens a menu summing up a StatSet. The release
 * handler calls openMenu, which replaces the previous menu with a new one from buildMenu and shows
 * it. buildMenu takes its entries from InOutSummary and can also be called alone, as it changes
 * nothing in this object.
 */
#include "ui/asset/in_out_details_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "ui/asset/in_out_pop_menu_divider.h"
#include "ui/asset/in_out_summary.h"

#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zv {

InOutDetailsWidget::InOutDetailsWidget(const StatSet& stat, const QString& currency, QWidget* face,
                                       QWidget* parent)
    : QWidget(parent), m_stat(stat), m_currency(currency), m_face(face)
{
    setObjectName(QStringLiteral("InOutDetailsWidget"));
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_face) {
        // The face lets mouse events through, so clicks on it reach this widget's release handler.
        // A null face leaves the layout empty.
        m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_face);
    }
}

QMenu* InOutDetailsWidget::buildMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("InOutDetailsMenu"));
    // A dark pop-up with white entries; disabled entries keep that colour.
    menu->setStyleSheet(QStringLiteral("QMenu{background:#E6303030;color:white;padding:4px 0;}"
                                       "QMenu::item{padding:4px 16px;color:white;}"
                                       "QMenu::item:disabled{color:white;}"));
    const QString sign = CurrencyHelper::getCurrencySign(m_currency);
    // Entries are disabled so that they can't be chosen; the style sheet above keeps their text
    // white all the same.
    const auto entry = [&](const QString& text, bool bold = false) {
        QAction* action = menu->addAction(text);
        action->setEnabled(false);
        if (bold) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
    };
    const QColor line(255, 255, 255, 26);
    entry(S::asset_group_detail_title(), true);
    menu->addAction(new InOutPopMenuDivider(line, menu));
    const InOutSummary summary = InOutSummary::of(m_stat);
    MoneyFormatOptions options;
    options.currencySign = sign;
    for (const InOutSummary::Entry& e : summary.inEntries)
        entry(e.label + QStringLiteral(": ") + formatMoney(e.amount, options));
    // The second line separates two lists, so it appears only when both totals are above 0. With
    // neither, the menu ends after the title and first line.
    if (summary.inflow > 0 && summary.outflow > 0)
        menu->addAction(new InOutPopMenuDivider(line, menu));
    for (const InOutSummary::Entry& e : summary.outEntries)
        entry(e.label + QStringLiteral(": ") + formatMoney(e.amount, options));
    return menu;
}

QMenu* InOutDetailsWidget::openMenu()
{
    if (m_menu)
        m_menu->deleteLater();
    m_menu = buildMenu(this);
    // Closing the menu must not delete it, because m_menu is still returned by lastMenu and used
    // by the next openMenu.
    m_menu->setAttribute(Qt::WA_DeleteOnClose, false);
    // popup returns at once, without waiting for a choice. The point is this widget's bottom left
    // corner in screen coordinates.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
    return m_menu;
}

void InOutDetailsWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the widget opens nothing, so a press can be cancelled by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        openMenu();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
