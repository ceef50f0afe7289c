/*
 * Centres a segment's label and sets its side insets; only the small form changes the font, and
 * only its size.
 */
#include "ui/kit/option/cupertino_seg_item.h"

#include "ui/theme/font_configs.h"

namespace zv {

CupertinoSegItem::CupertinoSegItem(const QString& text, bool small, QWidget* parent)
    : PlainLabel(text, parent), m_small(small)
{
    setAlignment(Qt::AlignCenter);
    const int side = small ? 8 : 12;
    setContentsMargins(side, 0, side, 0);
    if (small) {
        QFont f = font();
        f.setPointSize(12);
        setFont(f);
    }
}

} // namespace zv
