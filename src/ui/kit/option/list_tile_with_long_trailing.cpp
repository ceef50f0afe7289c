#include "ui/kit/option/list_tile_with_long_trailing.h"

#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/value_row_layout.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zv {

ListTileWithLongTrailing::ListTileWithLongTrailing(Options options, QWidget* parent) : TapSurface(parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    setCorners(options.shape);
    setAnimatesFill(true);
    if (options.withDivider)
        setBottomLine(buildDivider().width);
    setOnTap(std::move(options.onTap));

    const int vertical = options.hint ? 12 : 16;
    const int side = theme.listRowPaddingH;
    // Title and hint wrap onto a second line before they are cut.
    m_title = new ElidedLabel(options.title, this);
    m_title->setMaxLines(2);
    applyTextStyle(m_title, theme.bodyMedium);
    if (options.hint) {
        m_hint = new ElidedLabel(*options.hint, this);
        m_hint->setMaxLines(2);
        applyTextStyle(m_hint, buildHintTextStyle());
    }

    if (options.trailingText && options.trailingWidgets.isEmpty()) {
        // The text is the row's value: it keeps its width, the title wraps
        // beside it or, when that would cut the title, the value goes under it.
        auto* row = new ValueRowLayout(this);
        row->setContentsMargins(side, vertical, side, vertical);
        row->addLabel(m_title);
        if (m_hint)
            row->addLabel(m_hint);
        m_trailingText = new ElidedLabel(*options.trailingText, this);
        m_trailingText->setMaxLines(2);
        // Only a value wider than the whole row is made smaller, then cut.
        m_trailingText->setShrinkToFit(true);
        m_trailingText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        std::optional<QColor> arrowColor;
        if (options.trailingTextStyle) {
            applyTextStyle(m_trailingText, *options.trailingTextStyle);
            if (options.trailingTextStyle->color.isValid())
                arrowColor = options.trailingTextStyle->color;
        }
        row->setValue(m_trailingText);
        m_arrow =
            new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, arrowColor, true, this);
        row->setTrailing(m_arrow);
        return;
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(side, vertical, side, vertical);
    row->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(m_title);
    if (m_hint)
        left->addWidget(m_hint);
    row->addLayout(left, 1);
    if (!options.trailingWidgets.isEmpty()) {
        // The trailing widgets are the row's value: they keep their size and
        // the title column gives way.
        row->addSpacing(12);
        for (QWidget* w : options.trailingWidgets)
            row->addWidget(w, 0, Qt::AlignVCenter);
    }
}

} // namespace zv
