#include "ui/kit/zv_dialog_react.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

ZVDialogReact::ZVDialogReact(Params params, QWidget* parent)
    : QWidget(parent), m_contentPadding(params.contentPadding.value_or(defaultContentPadding())),
      m_insetPadding(params.insetPadding)
{
    setObjectName(QStringLiteral("ZVDialogReact"));
    build(params);
}

QMargins ZVDialogReact::defaultInsetPadding(const QSize& window)
{
    if (Responsive::isSmallPhone(QSizeF(window)))
        return {24, 24, 24, 24};
    return {40, 24, 40, 24};
}

QSize ZVDialogReact::bodyMaxSize(const QSize& window)
{
    return {int(window.width() * 0.4), int(window.height() * 0.75)};
}

QMargins ZVDialogReact::insetPadding(const QSize& window) const
{
    return m_insetPadding.value_or(defaultInsetPadding(window));
}

void ZVDialogReact::setWindowSize(const QSize& window)
{
    const QSize limit = bodyMaxSize(window);
    // A dialog is never narrower than 280 while the window allows it, so a
    // narrow window widens the body to that.
    const QMargins inset = insetPadding(window);
    const int room =
        window.width() - inset.left() - inset.right() - m_contentPadding.left() - m_contentPadding.right();
    const int minBody = kMinDialogWidth - m_contentPadding.left() - m_contentPadding.right();
    const int width = std::max(1, std::min(room, std::max(limit.width(), minBody)));
    if (limit.height() <= 0) {
        m_body->setFixedWidth(std::max(1, limit.width()));
        m_body->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        m_body->setMinimumWidth(0);
        m_body->setMaximumSize(width, limit.height());
    }
    updateGeometry();
}

int ZVDialogReact::maximumWidthInWindow() const
{
    return m_body->maximumWidth() + m_contentPadding.left() + m_contentPadding.right();
}

void ZVDialogReact::build(Params& p)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(m_contentPadding);
    outer->setSpacing(0);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("dialogBody"));
    outer->addWidget(m_body);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (p.content) {
        // A complete body: no title, message or buttons, whatever the flags say.
        delete p.messageWidget;
        column->addWidget(p.content);
        return;
    }

    const ThemeData& t = ThemeHelper::currentTheme();
    m_title = buildTitleLabel(p.title.value_or(S::common_tips()), m_body);
    column->addWidget(m_title);
    column->addSpacing(12);

    if (p.messageWidget) {
        p.messageWidget->setParent(m_body);
        column->addWidget(p.messageWidget);
    } else if (p.message) {
        m_message = buildMessageLabel(*p.message, m_body);
        column->addWidget(m_message);
    }

    if (!p.withCancel && !p.withConfirm)
        return;
    column->addSpacing(24);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    column->addLayout(row);
    if (p.withCancel) {
        m_cancel = buildCancelButton(m_body, std::move(p.onCancel), p.cancelText);
        row->addWidget(m_cancel, 1);
    }
    if (p.withConfirm) {
        const QColor confirm = p.confirmColor.value_or(t.scheme.secondary);
        m_confirm = new ZVDialogButton(
            p.confirmText.value_or(S::common_confirm()), confirm, Qt::white,
            [this, action = std::move(p.onConfirm)] { closeThen(action); }, m_body);
        m_confirm->setObjectName(QStringLiteral("dialogConfirm"));
        row->addWidget(m_confirm, 1);
    }
}

void ZVDialogReact::closeThen(const std::function<void()>& action)
{
    if (ModalOverlay* overlay = ModalOverlay::enclosing(this))
        overlay->close();
    if (action)
        action();
}

QLabel* ZVDialogReact::buildTitleLabel(const QString& text, QWidget* parent)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("dialogTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    applyTextStyle(label, TextStyle{t.titleLarge.color, t.titleLarge.size, QFont::Bold});
    return label;
}

QLabel* ZVDialogReact::buildMessageLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("dialogMessage"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    applyTextStyle(label, ThemeHelper::currentTheme().bodyMedium);
    return label;
}

ZVDialogButton* ZVDialogReact::buildCancelButton(QWidget* parent, std::function<void()> onTap,
                                                 const std::optional<QString>& text)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* button = new ZVDialogButton(text.value_or(S::common_cancel()), withOpacity(t.hintColor, 0.1),
                                      t.hintColor, {}, parent);
    button->setObjectName(QStringLiteral("dialogCancel"));
    QObject::connect(button, &QAbstractButton::clicked, button, [button, onTap = std::move(onTap)] {
        ModalOverlay* overlay = ModalOverlay::enclosing(button);
        if (!overlay)
            overlay = ModalOverlay::topOf(button);
        if (overlay)
            overlay->close();
        if (onTap)
            onTap();
    });
    return button;
}

} // namespace zv
