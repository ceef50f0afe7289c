#include "ui/kit/amount_fit_group.h"

#include "ui/kit/amount_label.h"

#include <QFontInfo>

namespace zv {

AmountFitGroup::AmountFitGroup(QObject* parent) : QObject(parent) {}

void AmountFitGroup::add(AmountLabel* label)
{
    if (!label)
        return;
    m_members.removeAll(nullptr);
    m_members.append(label);
}

int AmountFitGroup::sharedPixelSize() const
{
    int shared = 0;
    for (const QPointer<AmountLabel>& member : m_members) {
        // A hidden row (a collapsed group, a row on its way out) has no
        // width to fit; it follows the others once it is shown.
        if (!member || !member->isVisible() || member->text().isEmpty())
            continue;
        const QFont own = member->ownFittedFont();
        if (own == member->font())
            continue;
        const int size = QFontInfo(own).pixelSize();
        if (shared == 0 || size < shared)
            shared = size;
    }
    return shared;
}

void AmountFitGroup::refresh()
{
    for (const QPointer<AmountLabel>& member : m_members) {
        if (member)
            member->update();
    }
}

} // namespace zv
