/*
 * Lays out one tile row from a `TileItem`: an optional picture in front, then a column with the
 * title and an optional text.
 */
#include "ui/kit/tips/tile_tips_item_widget.h"

#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

TileTipsItemWidget::TileTipsItemWidget(const TileItem& item, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TileTipsItemWidget"));
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(t.listRowPaddingH, 8, t.listRowPaddingH, 8);
    row->setSpacing(16);

    // An empty address counts as none, so no space is kept for a picture and the texts start at
    // the row's padding.
    if (item.iconUrl && !item.iconUrl->isEmpty()) {
        m_icon = new NetworkImageWrapper(*item.iconUrl, kIconSize, kIconSize, this);
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = new QLabel(item.title, this);
    m_title->setObjectName(QStringLiteral("tileTitle"));
    // Without this QLabel would guess the format and could render tags in the title as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    TextStyle title = t.bodyMedium;
    title.weight = QFont::Medium;
    applyTextStyle(m_title, title);
    texts->addWidget(m_title);
    if (item.text) {
        m_text = new QLabel(*item.text, this);
        m_text->setObjectName(QStringLiteral("tileText"));
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        applyTextStyle(m_text, t.bodySmall);
        texts->addWidget(m_text);
    }
    row->addLayout(texts, 1);
    // A picture alone gives 32 + 8 + 8 = 48, so this floor still decides the height of a row with
    // a short title.
    setMinimumHeight(56);
}

} // namespace zv
