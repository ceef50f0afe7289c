/*
 * Builds one option row on top of `TapCard`, which supplies the tap handling and the pressed
 * shade. The constructor places an optional image, the stretching text column and an optional
 * check mark in one horizontal layout, and `paintEvent` adds the separating line. Labels treat
 * their text as plain, so markup in an option shows literally.
 */
#include "ui/kit/sheet/simple_option_row.h"

#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/sheet/check_circle_mark.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

SimpleOptionRow::SimpleOptionRow(const Row& row, QWidget* parent) : TapCard(parent)
{
    setObjectName(QStringLiteral("SimpleOptionRow"));
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(t.listRowPaddingH, 8, t.listRowPaddingH, 8);
    layout->setSpacing(16);

    if (row.icon) {
        m_image = new NetworkImageWrapper(*row.icon, row.iconSize, row.iconSize, this);
        m_image->setObjectName(QStringLiteral("optionImage"));
        layout->addWidget(m_image, 0, Qt::AlignVCenter);
    } else {
        // The leading area keeps its least width of 12.
        layout->setContentsMargins(qMax(12, t.listRowPaddingH), 8, t.listRowPaddingH, 8);
    }

    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_text = new QLabel(row.text, this);
    m_text->setObjectName(QStringLiteral("optionText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    applyTextStyle(m_text, t.bodyMedium);
    texts->addWidget(m_text);
    // Presence is what counts: a description that is set but empty still gets a label and, below,
    // the minimum height of 72 instead of 56.
    if (row.description) {
        m_description = new QLabel(*row.description, this);
        m_description->setObjectName(QStringLiteral("optionDescription"));
        m_description->setTextFormat(Qt::PlainText);
        m_description->setWordWrap(true);
        applyTextStyle(m_description, buildHintTextStyle());
        texts->addWidget(m_description);
    }
    layout->addLayout(texts, 1);

    if (row.selected) {
        m_check = buildCheckCircleMark(t.scheme.secondary, this);
        layout->addWidget(m_check, 0, Qt::AlignVCenter);
    }
    setMinimumHeight(row.description ? 72 : 56);
}

void SimpleOptionRow::paintEvent(QPaintEvent* event)
{
    // The base paints first so that the line lies over the card's fill and its pressed shade; in
    // the other order they would cover it.
    TapCard::paintEvent(event);
    const DividerStyle line = buildDivider(0.5);
    QPainter p(this);
    p.fillRect(QRectF(0, 0, width(), line.width), line.color);
}

} // namespace zv
