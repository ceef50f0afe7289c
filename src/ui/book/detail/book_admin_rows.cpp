#include "ui/book/detail/book_admin_rows.h"

#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>

namespace zv::BookAdminRows {

QWidget* valueWithChevron(QLabel** label, const QString& objectName)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* text = new PlainLabel(QString(), box);
    text->setObjectName(objectName);
    text->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                            .arg(ThemeHelper::currentTheme().scheme.secondary.name(QColor::HexArgb)));
    row->addWidget(text);
    row->addWidget(
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, box));
    *label = text;
    return box;
}

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    applyTextStyle(label, buildHintTextStyle());
    return label;
}

bool close(QWidget* page)
{
    if (ModalOverlay::enclosing(page))
        return PageNavigator::maybePop(page);
    PageNavigator* nav = PageNavigator::of(page);
    if (!nav || nav->top() != page)
        return false;
    return PageNavigator::maybePop(page);
}

} // namespace zv::BookAdminRows
