/*
 * Builds a scrolling notice from translated texts and leads on to the account deletion
 * confirmation. The constructor puts an app bar above a scroll area that holds the heading, the
 * risk entries and a red tap surface. A tap on that surface runs next(), which pops this page and
 * then opens the confirmation from the page on top of the navigator. Colours and text sizes are
 * read from the theme in the constructor.
 */
#include "ui/profile/delete_accoutn_step1.h"

#include "i18n/s.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/corner_radii.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/profile/account_deletion.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

namespace {

// Plain text format shows markup characters in a translation literally instead of rendering them.
// The label belongs to `parent`, which deletes it.
QLabel* text(const QString& value, const TextStyle& style, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    applyTextStyle(label, style);
    return label;
}

} // namespace

DeleteAccoutnStep1::DeleteAccoutnStep1(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("DeleteAccoutnStep1"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    // A child widget fills its background from the palette only with this flag on; without it the
    // card colour set below would not show.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme.cardColor);
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ZVAppBar({.title = S::cancel_account_risk(), .withDivider = true}, this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(text(S::cancel_account_risk_hint(), {theme.bodyLarge.color, 22, QFont::Bold}, body));
    const QList<QPair<QString, QString>> risks{
        {S::cancel_account_risk_1_title(), S::cancel_account_risk_1_hint()},
        {S::cancel_account_risk_3_title(), S::cancel_account_risk_3_hint()},
        {S::cancel_account_risk_4_title(), S::cancel_account_risk_4_hint()},
    };
    for (const auto& [title, hint] : risks) {
        auto* item = new QVBoxLayout;
        item->setSpacing(4);
        item->addWidget(text(title, {theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold}, body));
        item->addWidget(text(hint, {theme.hintColor, 14, QFont::Normal}, body));
        column->addLayout(item);
    }
    // The layout adds its own gap of 16 once around a spacer, so 50 - 16 = 34 here gives 50 in
    // total between the last risk and the button.
    column->addSpacing(50 - column->spacing());
    // A tap surface rather than a one-line button: the long label wraps on narrow windows instead of being
    // cut.
    auto* next = new TapSurface(body);
    next->setObjectName(QStringLiteral("riskNext"));
    next->setFill(QColor(AccountDeletion::kRedAccent));
    next->setCorners(CornerRadii::all(6));
    // The local variable `next` hides the method of the same name, hence the explicit this->.
    next->setOnTap([this] { this->next(); });
    next->setMinimumHeight(36);
    auto* label =
        text(S::cancel_account_risk_next(), {QColor(Qt::white), theme.bodyLarge.size, QFont::Normal}, next);
    label->setAlignment(Qt::AlignCenter);
    auto* inside = new QVBoxLayout(next);
    inside->setContentsMargins(12, 8, 12, 8);
    inside->addWidget(label);
    m_next = next;
    column->addWidget(next);
    column->addStretch();
    // On a wide window the risks and the button keep to a readable column.
    scroll->setWidget(new ReadableColumn(body));
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the fill on for the widget it receives.
    scroll->widget()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
}

void DeleteAccoutnStep1::next()
{
    // Looked up before the pop, while this page still sits in its navigator. After the pop only
    // this local pointer is used, not the page.
    QPointer<PageNavigator> navigator = PageNavigator::of(this);
    PageNavigator::maybePop(this);
    if (navigator)
        AccountDeletion::openConfirmPage(navigator->top());
}

} // namespace zv
