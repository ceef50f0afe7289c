/*
 * Assembles a tinted option card once, in the constructor, from a `Params` value. The outer widget
 * supplies the margins, and the `TapCard` inside it paints the surface, takes the taps and is the
 * parent of the image, texts and marks. Optional parts that are not asked for are not created, so
 * their pointers stay null and callers of the accessors must check them.
 */
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"

#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/sheet/tap_card.h"
#include "ui/kit/sheet/check_circle_mark.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

SheetOptionColoredItemWidget::SheetOptionColoredItemWidget(Params params, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SheetOptionColoredItemWidget"));
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    // Each card brings its own top margin, so a bottom margin on every card would double the gap
    // between two of them from 16 to 32.
    outer->setContentsMargins(16, 16, 16, params.isLast ? 16 : 0);

    m_card = new TapCard(this);
    m_card->setObjectName(QStringLiteral("optionCard"));
    m_card->setFill(withOpacity(params.color, 0.1));
    m_card->setCorners(buildOptionBg(kCorner));
    m_card->setOnTap(std::move(params.onTap));
    outer->addWidget(m_card);

    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(0);
    // Presence decides, not content: an `iconUrl` that is set but empty still takes the place of
    // `icon`.
    if (params.iconUrl) {
        m_leading = new NetworkImageWrapper(*params.iconUrl, kImageSize, kImageSize, m_card);
    } else if (params.icon) {
        auto* icon = new QLabel(m_card);
        icon->setFixedSize(kImageSize, kImageSize);
        icon->setAlignment(Qt::AlignCenter);
        QPixmap pm = params.icon->pixmap(QSize(24, 24), devicePixelRatioF());
        // A painter cannot open a null pixmap. For a real one, SourceIn keeps the icon's shape and
        // replaces its colours with the option's colour; the 24 icon then sits centred in the 32
        // label.
        if (!pm.isNull()) {
            QPainter p(&pm);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(pm.rect(), params.color);
        }
        icon->setPixmap(pm);
        m_leading = icon;
    }
    if (m_leading) {
        m_leading->setObjectName(QStringLiteral("optionLeading"));
        row->addWidget(m_leading, 0, Qt::AlignVCenter);
        // The row's own spacing is 0, so this gap exists only beside an image and a card without
        // one starts its text at the padding.
        row->addSpacing(12);
    }

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = new QLabel(params.title, m_card);
    m_title->setObjectName(QStringLiteral("optionTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    TextStyle title = t.bodyMedium;
    title.color = params.color;
    title.weight = QFont::Bold;
    applyTextStyle(m_title, title);
    texts->addWidget(m_title);
    // An empty subtitle counts as none, which also avoids the 2 of spacing below the title.
    if (params.subTitle && !params.subTitle->isEmpty()) {
        m_subTitle = new QLabel(*params.subTitle, m_card);
        m_subTitle->setObjectName(QStringLiteral("optionSubTitle"));
        m_subTitle->setTextFormat(Qt::PlainText);
        m_subTitle->setWordWrap(true);
        TextStyle sub = params.subTitleStyle.value_or(t.bodySmall);
        // The option's colour replaces the one in a caller's `subTitleStyle`; the rest of that
        // style is kept.
        sub.color = params.color;
        applyTextStyle(m_subTitle, sub);
        texts->addWidget(m_subTitle);
    }
    row->addLayout(texts, 1);

    if (params.selected) {
        m_check = buildCheckCircleMark(params.color, m_card);
        row->addWidget(m_check, 0, Qt::AlignVCenter);
    }
    if (params.showArrow) {
        m_arrow = buildArrowIndicator(std::nullopt, m_card);
        row->addWidget(m_arrow, 0, Qt::AlignVCenter);
    }
}

} // namespace zv
