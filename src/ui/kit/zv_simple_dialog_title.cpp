/*
 * Lays out a centred title and, when there is one, a subtitle in a column, and paints a divider
 * over the widget's own area. Both labels wrap, and their styles are read from the theme once, in
 * the constructor.
 */
#include "ui/kit/zv_simple_dialog_title.h"

#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

ZVSimpleDialogTitle::ZVSimpleDialogTitle(const QString& title, const std::optional<QString>& subTitle,
                                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZVSimpleDialogTitle"));
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(2);
    m_title = new PlainLabel(title, this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    applyTextStyle(m_title, TextStyle{t.bodyMedium.color, t.bodyMedium.size, QFont::Bold});
    column->addWidget(m_title);
    // A missing and an empty subtitle are treated alike: no label is made, so the column adds no
    // spacing and m_subTitle stays null.
    if (subTitle && !subTitle->isEmpty()) {
        m_subTitle = new PlainLabel(*subTitle, this);
        m_subTitle->setAlignment(Qt::AlignCenter);
        m_subTitle->setWordWrap(true);
        applyTextStyle(m_subTitle, t.bodySmall);
        column->addWidget(m_subTitle);
    }
}

void ZVSimpleDialogTitle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintDivider(p, rect());
}

} // namespace zv
