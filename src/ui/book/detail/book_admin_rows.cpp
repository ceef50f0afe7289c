/*
 * Supplies the layout, the widgets and the confirm and close steps shared by the book
 * administration pages. A page calls frame() first and adds its card, note and button to the
 * layout it returns; confirmThen() stands between the button and the work, and close() ends the
 * page afterwards.
 */
#include "ui/book/detail/book_admin_rows.h"

#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/rounded_card.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv::BookAdminRows {

// The label belongs to the returned box, so the pointer handed out through label is valid only as
// long as that box. The text starts empty for the caller to fill.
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

// The returned layout belongs to the scrolled body and not to page, so its parentWidget() is the
// right parent for the rows. The app bar sits outside the scroll area and stays in place.
QVBoxLayout* frame(QWidget* page, const QString& title, bool centerTitle, int spacing)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(title, {.centerTitle = centerTitle}));
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(spacing);
    // A readable column on a wide window: the book's name stays beside its
    // label and the red button keeps a button's width.
    scroll->setWidget(new ReadableColumn(body));
    column->addWidget(scroll, 1);
    return rows;
}

RoundedCard* card(QWidget* parent)
{
    // The colour is given as a function, so the theme is read each time it is called and not once
    // here.
    return new RoundedCard(
        buildOptionBg(), [] { return ThemeHelper::currentTheme().cardColor; }, parent);
}

ProcessButton* dangerButton(const QString& text, std::function<void()> onPressed, const QString& objectName,
                            QWidget* parent)
{
    auto* button = new ProcessButton(text, std::move(onPressed),
                                     {.bgColor = ThemeHelper::currentTheme().scheme.error}, parent);
    button->setObjectName(objectName);
    return button;
}

// The page may be destroyed while the dialog waits for the code; start usually captures the page,
// so it is dropped in that case.
void confirmThen(QWidget* page, std::function<void()> start)
{
    QPointer<QWidget> self(page);
    showConfirmCodeDialog(page, [self, start = std::move(start)] {
        if (self)
            start();
    });
}

// A page inside a modal overlay is popped directly. Otherwise it must itself be the navigator's
// top page: for a pane embedded in another page, a pop would take away the page around it, so
// false is returned and the caller decides what to do.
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
