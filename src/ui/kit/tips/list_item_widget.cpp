/*
 * Lays out one numbered tip: a badge of fixed size beside a wrapping text that takes the remaining
 * width.
 */
#include "ui/kit/tips/list_item_widget.h"

#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zv {

ListItemWidget::ListItemWidget(int position, const QString& text, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListItemWidget"));
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(t.listRowPaddingH, 8, t.listRowPaddingH, 8);
    row->setSpacing(16);

    m_badge = new QLabel(QString::number(position), this);
    m_badge->setObjectName(QStringLiteral("tipsNumber"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFixedSize(kBadgeSize, kBadgeSize);
    // A copy, so the new colour stays with this badge and the theme's own style is left alone.
    TextStyle number = t.bodySmall;
    number.color = t.scheme.onSecondary;
    applyTextStyle(m_badge, number);
    // Half of the badge size, 24 / 2 = 12, as the corner radius turns the square label into a
    // circle.
    m_badge->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: %3px; }")
            .arg(t.bodySmall.color.name(QColor::HexArgb), t.scheme.onSecondary.name(QColor::HexArgb))
            .arg(kBadgeSize / 2));
    row->addWidget(m_badge, 0, Qt::AlignVCenter);

    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("tipsText"));
    // Keeps a text with angle brackets from being read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    applyTextStyle(m_text, t.bodyMedium);
    row->addWidget(m_text, 1);
    // The badge and its margins need just 24 + 8 + 8 = 40, so a short row is held at 56; a long
    // wrapped text can still make it taller.
    setMinimumHeight(56);
}

} // namespace zv
