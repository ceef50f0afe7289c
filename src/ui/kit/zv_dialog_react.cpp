/*
 * Builds a dialog body once from its parameters and then fits it to the window it is shown in. The
 * constructor settles the content padding, and build() fills a column with either the custom
 * content alone or the title, message and button row. After that, setWindowSize() limits the inner
 * body widget and arrangeButtons() picks the direction of the button row from the resulting width.
 * Parts that were not built stay null, which the layout code has to allow for. The label and
 * cancel button builders are static, so they work without a dialog.
 */
#include "ui/kit/zv_dialog_react.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kButtonGap = 12;
constexpr int kStackedButtonGap = 8;
/// The message keeps at least this many lines when the dialog runs out of height.
constexpr int kMessageMinLines = 3;

/// The message's frame: as tall as the wrapped text at the width it gets,
/// and scrolling once the dialog cannot grow further, so a long message
/// never pushes the buttons out or gets cut.
class DialogMessageScroll final : public QScrollArea
{
public:
    explicit DialogMessageScroll(QLabel* label, QWidget* parent) : QScrollArea(parent), m_label(label)
    {
        setObjectName(QStringLiteral("dialogMessageScroll"));
        setFrameShape(QFrame::NoFrame);
        // The label takes the viewport's width, so it wraps there instead of scrolling sideways.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setWidget(label);
        // On the dialog's own colour, with a thin bar only while it scrolls.
        viewport()->setAutoFillBackground(false);
        // Must follow setWidget(), which turns the label's background filling on.
        label->setAutoFillBackground(false);
        applyThinScrollBar(verticalScrollBar());
    }

    // Without this the layout would not ask for heightForWidth() and would use the unwrapped size
    // hint.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return std::max(1, m_label->heightForWidth(width)); }
    QSize sizeHint() const override
    {
        const int width = m_label->sizeHint().width();
        return {width, heightForWidth(width)};
    }
    // A short message asks only for its own height: with a line spacing of 20, two lines need 40,
    // while ten lines settle for 60 and scroll. The width may be 0 before the first layout, hence
    // the floor of 1.
    QSize minimumSizeHint() const override
    {
        const int lines = kMessageMinLines * m_label->fontMetrics().lineSpacing();
        return {0, std::min(lines, m_label->heightForWidth(std::max(1, width())))};
    }

private:
    // Owned by the scroll area once setWidget() has run.
    QLabel* m_label;
};

} // namespace

ZVDialogReact::ZVDialogReact(Params params, QWidget* parent)
    : QWidget(parent), m_contentPadding(params.contentPadding.value_or(defaultContentPadding())),
      m_insetPadding(params.insetPadding), m_fillHeight(params.fillHeight)
{
    // The padding members are already set here; build() reads the content padding for the outer
    // margins.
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
    // The products are cut to whole pixels, so a window height of 0 or 1 gives a limit of 0, which
    // setWindowSize() handles apart.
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
    // With the default paddings, a window 400 wide has a 40% limit of 160, room for 400 - 80 - 48
    // = 272 and a smallest body of 280 - 48 = 232, so the body gets 232. At 300 wide the small
    // insets leave 204, and the room wins over the 232.
    const int room =
        window.width() - inset.left() - inset.right() - m_contentPadding.left() - m_contentPadding.right();
    const int minBody = kMinDialogWidth - m_contentPadding.left() - m_contentPadding.right();
    const int width = std::max(1, std::min(room, std::max(limit.width(), minBody)));
    // Placing the dialog calls this again on every layout request of its
    // card: asking for a new layout when nothing changed would come back
    // here for ever.
    const QSize minBefore = m_body->minimumSize();
    // The old values must be read before the branches below change them, for the comparison at the
    // end.
    const QSize maxBefore = m_body->maximumSize();
    const bool stackedBefore = buttonsStacked();
    // Without a usable height the body is fixed to the 40% width and its height is left unlimited.
    if (limit.height() <= 0) {
        m_body->setFixedWidth(std::max(1, limit.width()));
        m_body->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // Undoes the minimum that setFixedWidth() leaves behind if an earlier call took the other
        // branch.
        m_body->setMinimumWidth(0);
        m_body->setMaximumSize(width, limit.height());
        if (m_fillHeight)
            m_body->setMinimumHeight(limit.height());
    }
    // Both branches pass the width they have just given the body, so the buttons are measured
    // against the real limit.
    arrangeButtons(limit.height() <= 0 ? std::max(1, limit.width()) : width);
    if (m_body->minimumSize() != minBefore || m_body->maximumSize() != maxBefore ||
        buttonsStacked() != stackedBefore)
        updateGeometry();
}

// Chooses between a row and a stack by comparing the size hints with the body's width. Hints of
// 100 and 120 need 100 + 12 + 120 = 232: they stay side by side at 232 and stack at 231. A single
// button, or custom content, has nothing to arrange.
void ZVDialogReact::arrangeButtons(int bodyWidth)
{
    if (!m_buttons || !m_cancel || !m_confirm)
        return;
    // Two long labels (a translation, "Confirm Deletion") do not fit side by
    // side in a narrow dialog: they stack, the confirm button on top.
    const int sideBySide = m_cancel->sizeHint().width() + kButtonGap + m_confirm->sizeHint().width();
    const bool stack = sideBySide > bodyWidth;
    // Leaves the layout untouched when direction and gap already match, so a repeated call does
    // not invalidate it.
    if (stack == buttonsStacked() && m_buttons->spacing() == (stack ? kStackedButtonGap : kButtonGap))
        return;
    // Cancel was added first, so filling from the bottom puts confirm on top.
    m_buttons->setDirection(stack ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
    m_buttons->setSpacing(stack ? kStackedButtonGap : kButtonGap);
}

bool ZVDialogReact::buttonsStacked() const
{
    return m_buttons && m_buttons->direction() == QBoxLayout::BottomToTop;
}

// Until setWindowSize() has run the body has Qt's default maximum, so the result is no real limit.
int ZVDialogReact::maximumWidthInWindow() const
{
    return m_body->maximumWidth() + m_contentPadding.left() + m_contentPadding.right();
}

// Takes the parameters by reference because it moves the button actions out of them; they are not
// to be used for those afterwards.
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
        // The early return leaves the title, message and button members null.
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
        // The stretch of 1 hands spare height to the message, not to the title or the buttons.
        column->addWidget(new DialogMessageScroll(m_message, m_body), 1);
    }

    if (!p.withCancel && !p.withConfirm)
        return;
    column->addSpacing(24);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    row->setSpacing(kButtonGap);
    column->addLayout(row);
    m_buttons = row;
    if (p.withCancel) {
        m_cancel = buildCancelButton(m_body, std::move(p.onCancel), p.cancelText);
        // Equal stretch on both buttons shares the row between them; one alone fills it.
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

// Looks up the overlay at the moment of the press, since the dialog may be put into one after it
// was built. Without an overlay nothing is closed, but the action still runs.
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
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(QStringLiteral("dialogTitle"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Takes colour and size from the theme's large title but sets the weight itself.
    applyTextStyle(label, TextStyle{t.titleLarge.color, t.titleLarge.size, QFont::Bold});
    return label;
}

QLabel* ZVDialogReact::buildMessageLabel(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(QStringLiteral("dialogMessage"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    applyTextStyle(label, ThemeHelper::currentTheme().bodyMedium);
    return label;
}

ZVDialogButton* ZVDialogReact::buildCancelButton(QWidget* parent, std::function<void()> onTap,
                                                 const std::optional<QString>& text)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    // The button gets an empty tap action because the handler connected below needs the pointer to
    // the button, which exists only after construction.
    auto* button = new ZVDialogButton(text.value_or(S::common_cancel()), withOpacity(t.hintColor, 0.1),
                                      t.hintColor, {}, parent);
    button->setObjectName(QStringLiteral("dialogCancel"));
    QObject::connect(button, &QAbstractButton::clicked, button, [button, onTap = std::move(onTap)] {
        ModalOverlay* overlay = ModalOverlay::enclosing(button);
        // A button used outside an overlay falls back to the top one of its window.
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
