#include "ui/kit/option/option_item.h"

#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

OptionItem::OptionItem(const QString& title, QWidget* trailing, QWidget* parent)
    : OptionItem(title, trailing, Options(), parent)
{
}

OptionItem::OptionItem(const QString& title, QWidget* trailing, Options options, QWidget* parent)
    : TapSurface(parent), m_trailing(trailing)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (options.decoration) {
        setFill(options.decoration->color);
        setCorners(options.decoration->corners);
    } else {
        setBottomLine(buildDivider().width);
    }
    setOnTap(std::move(options.onTap));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_title = new QLabel(title, this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    applyTextStyle(m_title, theme.bodyMedium);
    column->addWidget(m_title);
    if (!options.subTitle.isEmpty()) {
        m_subTitle = new QLabel(options.subTitle, this);
        m_subTitle->setTextFormat(Qt::PlainText);
        m_subTitle->setWordWrap(true);
        applyTextStyle(m_subTitle, theme.bodySmall);
        column->addWidget(m_subTitle);
    }
    row->addLayout(column, 1);
    if (m_trailing)
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
}

} // namespace zv
