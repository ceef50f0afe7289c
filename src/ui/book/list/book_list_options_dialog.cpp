/*
 * Builds and opens the option dialog of the book list. The static show() creates the overlay,
 * stacks a title, the option rows and a cancel row in one column, hands that column to the overlay
 * as its body, then opens it and returns it. What a row does comes from the callbacks in Options:
 * the guide and column rows close the dialog before they call back, while the hidden-books
 * callback is passed on as it is. The column choice is built by columnsRow(), and only when
 * showColumns is set.
 */
#include "ui/book/list/book_list_options_dialog.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/kit/zv_simple_dialog_option_cancel.h"
#include "ui/kit/zv_simple_dialog_title.h"
#include "ui/theme/theme_helper.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

// Makes the title and the two-button switch, side by side or, when narrow, one under the other
// with the buttons sharing the full width. onChoose gets the number of columns, 1 or 2, not the
// button's index.
QWidget* columnsRow(QWidget* parent, int columns, bool narrow, const std::function<void(int)>& onChoose)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("bookColumnsRow"));
    // In a phone's narrow dialog the choices go under their title, where
    // both keep their whole words.
    auto* layout = new QBoxLayout(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    auto* label = new PlainLabel(S::title_book_cols(), row);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    auto* segments = new QWidget(row);
    segments->setObjectName(QStringLiteral("bookColumnsSegments"));
    auto* inner = new QHBoxLayout(segments);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(0);
    // A button group is exclusive by default, so checking one button unchecks the other and the
    // pair works as a single switch.
    auto* group = new QButtonGroup(segments);
    const QStringList texts{S::book_cols_one(), S::book_cols_two()};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QToolButton(segments);
        button->setObjectName(QStringLiteral("bookColumns%1").arg(i + 1));
        button->setText(texts.at(i));
        button->setCheckable(true);
        // Index 0 stands for 1 column and index 1 for 2, so columns == 2 checks the second button.
        // A value other than 1 or 2 would leave both unchecked.
        button->setChecked(columns == i + 1);
        button->setAutoRaise(true);
        button->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
        group->addButton(button);
        inner->addWidget(button, narrow ? 1 : 0);
        // The lambda keeps its own copy of onChoose, because the reference passed in ends with the
        // call to columnsRow(). The clicked signal comes from the user and not from setChecked()
        // above, so building the row chooses nothing.
        QObject::connect(button, &QToolButton::clicked, segments, [onChoose, i] { onChoose(i + 1); });
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    segments->setAttribute(Qt::WA_StyledBackground, true);
    segments->setStyleSheet(
        QStringLiteral("#bookColumnsSegments{background:%1;border-radius:8px;}"
                       "QToolButton{border:none;border-radius:6px;padding:4px 12px;color:%2;}"
                       "QToolButton:checked{background:%3;color:%4;}")
            .arg(theme.dividerColor.name(), theme.scheme.onSurface.name(), theme.scheme.secondary.name(),
                 theme.scheme.onSecondary.name()));
    layout->addWidget(segments);
    return row;
}

} // namespace

DialogOverlay* BookListOptionsDialog::show(QWidget* context, Options options)
{
    auto* overlay = new DialogOverlay(true);
    overlay->setObjectName(QStringLiteral("BookListOptionsDialog"));
    overlay->attach(context);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ZVSimpleDialogTitle(S::common_option(), std::nullopt, body));
    // The rows' callbacks run long after show() has returned. The QPointer turns null if the
    // overlay is destroyed, so they test it before closing.
    QPointer<DialogOverlay> guard(overlay);
    auto* hidden =
        new ZVSimpleDialogOption(S::title_book_hidden(), options.onHidden, true, std::nullopt, body);
    hidden->setObjectName(QStringLiteral("bookOptionHidden"));
    column->addWidget(hidden);
    auto* guide = new ZVSimpleDialogOption(
        S::title_book_guide(),
        [guard, onGuide = options.onGuide] {
            if (guard)
                guard->close();
            if (onGuide)
                onGuide();
        },
        true, std::nullopt, body);
    guide->setObjectName(QStringLiteral("bookOptionGuide"));
    column->addWidget(guide);
    if (options.showColumns) {
        // The width is that of context's top-level window, so context must not be null and the
        // layout is picked once, when the dialog is built.
        column->addWidget(
            columnsRow(body, options.columns, context->window()->width() < Responsive::kTabletMinWidth,
                       [guard, onColumns = options.onColumns](int columns) {
                if (guard)
                    guard->close();
                // Runs after the close, so whatever the callback rebuilds or opens no longer has
                // this dialog asked to stay in front.
                if (onColumns)
                    onColumns(columns);
            }));
    }
    column->addWidget(new ZVSimpleDialogOptionCancel(body));
    overlay->setBody(body);
    overlay->open(context);
    return overlay;
}

} // namespace zv
