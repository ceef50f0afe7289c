/*
 * Sets up a small outlined tag for a book's name, reading the theme's colour once, at
 * construction.
 */
#include "ui/bill/submit/bill_book_widget.h"

#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

namespace zv {

BillBookWidget::BillBookWidget(const QString& bookName, QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("bill_book_tag"));
    // Keeps a name that contains markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setText(bookName);
    setFont(FontConfigs::font(12));
    const QColor hint = ThemeHelper::currentTheme().hintColor;
    QColor border = hint;
    border.setAlphaF(0.2);
    // The names carry alpha first, so the border's transparency survives in the style sheet.
    setStyleSheet(QStringLiteral("QLabel{color:%1;border:1px solid %2;border-radius:4px;padding:0 4px;}")
                      .arg(hint.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace zv
