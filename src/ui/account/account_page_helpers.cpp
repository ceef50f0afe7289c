#include "ui/account/account_page_helpers.h"

#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/kit/display/scroll_behavior_adaptive.h"
#include "ui/kit/display/width_responsive_frame.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

void closeAccountPage(QWidget* page)
{
    if (!page || PageNavigator::maybePop(page))
        return;
    PageNavigator* navigator = PageNavigator::of(page);
    if (navigator && navigator->pages().contains(page) && navigator->root() != page)
        page->deleteLater(); // the stack drops a page deleted under it
}

QPair<QString, EventBus::Callback> closeOnSignIn(QWidget* page)
{
    return {QStringLiteral("account.change"), [page](const QVariant&) {
                if (AccountManager::instance().isLogin())
                    closeAccountPage(page);
            }};
}

QWidget* buildAccountBody(QWidget* parent, const std::function<void(QWidget* form, QVBoxLayout* column)>& fill)
{
    auto* frame = new WidthResponsiveFrame([fill](QWidget* context) {
        auto* form = new QWidget(context);
        // The form sits on the card colour like the bar above and the foot
        // below, whatever colour the frame around it is given.
        QPalette card = form->palette();
        card.setColor(QPalette::Window, ThemeHelper::currentTheme().cardColor);
        form->setPalette(card);
        form->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(form);
        column->setContentsMargins(24, 16, 24, 24);
        column->setSpacing(16);
        fill(form, column);
        column->addStretch(1);
        return form;
    });
    QScrollArea* area = ScrollBehaviorAdaptive::wrap(frame, Qt::Vertical, parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().cardColor);
    area->setPalette(palette);
    area->viewport()->setPalette(palette);
    area->viewport()->setAutoFillBackground(true);
    // The whole page wears the form's colour: on a wide window the form is
    // a column of the page, not a strip between grey bands. The frame lets
    // the viewport's colour through (its own palette does not outlast the
    // style's polish, and the scroll area makes it fill).
    frame->setAutoFillBackground(false);
    return area;
}

QVBoxLayout* buildAccountPageColumn(QWidget* page)
{
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().cardColor);
    page->setPalette(palette);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QLabel* buildWelcomeLine(QWidget* parent)
{
    auto* label = new PlainLabel(S::common_welcome_for_small(), parent);
    label->setObjectName(QStringLiteral("welcomeLine"));
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(20);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* buildTextButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    const QColor color = ThemeHelper::currentTheme().textButtonText;
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 6px 8px; color: %1; }")
                              .arg(color.name(QColor::HexArgb)));
    return button;
}

} // namespace zv
