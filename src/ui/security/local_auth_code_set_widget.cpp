/*
 * Collects a new numeric code by having it entered twice and hands it on when both entries agree.
 * Digits from the on-screen keypad and from the keyboard meet in enterDigit, which feeds the state
 * object, redraws the title, mismatch line and boxes from it, and runs the completion callback
 * last. The widget stores no digits itself, so refresh can rebuild the whole display from the
 * state at any time. The static open wraps the widget in a bottom sheet with a cancel button and
 * returns that sheet for the caller to close.
 */
#include "ui/security/local_auth_code_set_widget.h"

#include "i18n/s.h"
#include "ui/kit/bottom_sheet_overlay.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/security/pin_code_panel.h"
#include "ui/security/pin_entry_boxes.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

LocalAuthCodeSetWidget::LocalAuthCodeSetWidget(std::function<void(const QString&)> onComplete, QWidget* parent)
    : QWidget(parent), m_onComplete(std::move(onComplete))
{
    setObjectName(QStringLiteral("LocalAuthCodeSetWidget"));
    setFocusPolicy(Qt::StrongFocus);
    const ThemeData& theme = ThemeHelper::currentTheme();

    m_title = new PlainLabel(this);
    m_title->setObjectName(QStringLiteral("code_set_title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(15);
    m_title->setFont(titleFont);

    m_error = new PlainLabel(this);
    m_error->setObjectName(QStringLiteral("code_set_error"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(theme.scheme.error.name()));

    // The display takes its length from the state's own constant, so the number of boxes cannot
    // drift from the number of digits asked for.
    m_boxes = new PinEntryBoxes(LocalAuthCodeSetState::kCodeLength, this);
    auto* keypad = new PinCodePanel([this](const QString& digit) { enterDigit(digit); }, this);
    // Keys spread over a desktop-wide sheet would be far apart.
    keypad->setFixedWidth(kKeypadWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 8);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addSpacing(6);
    layout->addWidget(m_error);
    layout->addSpacing(16);
    layout->addWidget(m_boxes, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addWidget(keypad, 0, Qt::AlignHCenter);
    // Needs the title, error line and boxes to exist, so it comes last; it also hides the error
    // line at the start.
    refresh();
}

ModalOverlay* LocalAuthCodeSetWidget::open(QWidget* context, std::function<void(const QString&)> onComplete)
{
    // Without a context nothing is shown and onComplete is dropped without being called.
    if (!context)
        return nullptr;
    auto* sheet = new BottomSheetOverlay(false);
    sheet->attach(context);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("code_set_sheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* setter = new LocalAuthCodeSetWidget(std::move(onComplete), content);
    column->addWidget(divideWidget(setter));
    auto* cancel = new QPushButton(S::common_cancel(), content);
    cancel->setObjectName(QStringLiteral("code_set_cancel"));
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setMinimumHeight(52);
    QFont f = cancel->font();
    f.setPointSize(16);
    cancel->setFont(f);
    cancel->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg(ThemeHelper::currentTheme().scheme.secondary.name()));
    // Cancelling closes the sheet and never reaches onComplete, so the caller hears nothing about
    // it.
    QObject::connect(cancel, &QPushButton::clicked, sheet, [sheet] { sheet->close(); });
    column->addWidget(cancel);
    sheet->setContent(content);
    sheet->open(context);
    setter->setFocus(Qt::OtherFocusReason);
    return sheet;
}

void LocalAuthCodeSetWidget::enterDigit(const QString& digit)
{
    // A value comes back only when this digit completes a code. The redraw precedes the callback
    // because the callback may destroy this widget; touch no member after it.
    const std::optional<QString> code = m_state.enter(digit);
    refresh();
    if (code && m_onComplete)
        m_onComplete(*code); // may close the sheet around this widget
}

QString LocalAuthCodeSetWidget::titleText() const
{
    return m_title->text();
}

QString LocalAuthCodeSetWidget::errorText() const
{
    return m_error->text();
}

void LocalAuthCodeSetWidget::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Accepts a single ASCII digit. Other digit scripts and keys without text, such as the arrows,
    // go on to the base class.
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        enterDigit(text);
        return;
    }
    QWidget::keyPressEvent(event);
}

void LocalAuthCodeSetWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Takes the focus on every show, so a setter used outside open also receives typed digits.
    setFocus(Qt::OtherFocusReason);
}

void LocalAuthCodeSetWidget::refresh()
{
    m_title->setText(m_state.step() == 1 ? S::security_code_step_1() : S::security_code_step_2());
    m_error->setText(m_state.mismatch() ? S::security_code_step_error() : QString());
    m_error->setVisible(m_state.mismatch());
    m_boxes->setFilled(m_state.typedCount());
}

} // namespace zv
