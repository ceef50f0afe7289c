/*
 * Refits the label's text on each resize, always starting from the font saved at construction, so
 * a name shrunk in a narrow cell grows back when the cell widens.
 */
#include "ui/asset/asset_name_fitter.h"

#include "ui/kit/amount_fit.h"

#include <QEvent>
#include <QLabel>

namespace zv {

AssetNameFitter::AssetNameFitter(QLabel* label) : QObject(label), m_label(label), m_font(label->font())
{
    label->installEventFilter(this);
}

bool AssetNameFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

void AssetNameFitter::fit()
{
    const QMargins m = m_label->contentsMargins();
    // QLabel's margin applies on both sides: width 80 with margin 2 and no contents margins leaves
    // 76.
    const int room = m_label->width() - m.left() - m.right() - 2 * m_label->margin();
    const QFont fitted = AmountFit::fitted(m_font, m_label->text(), room);
    // Setting an equal font again would only cause needless layout work during a resize.
    if (fitted != m_label->font())
        m_label->setFont(fitted);
}

} // namespace zv
