/*
 * Lays out the code panel and keeps it in step with an AuthCodeState, which holds the digits and
 * decides on them. Keypad clicks and key presses meet in enterDigit() and deleteDigit(); the state
 * then calls back into refresh(), which redraws title, wait line, keys and dots from it. During a
 * wait a timer calls refresh() too, since time passes without a change in the state. The biometric
 * check bypasses the state and reports straight to the result callback.
 */
#include "ui/security/auth_panel_code.h"

#include "core/local_auth_kit.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/plain_label.h"
#include "ui/security/circle_key_button.h"
#include "ui/security/local_auth_error_sheet.h"
#include "ui/security/pin_dots_widget.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kLockPictureHeight = 56;
const ToastGravity kCodePanelBioToast{Qt::AlignBottom | Qt::AlignHCenter, {0, -30}};

QPushButton* buildAuthLink(const QString& text, QWidget* parent)
{
    auto* link = new QPushButton(text, parent);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // A click must not take the keyboard focus from the panel, which handles typed digits itself.
    link->setFocusPolicy(Qt::NoFocus);
    QFont f = link->font();
    f.setUnderline(true);
    f.setPointSize(13);
    link->setFont(f);
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 8px; color: %1; }")
                            .arg(ThemeHelper::currentTheme().scheme.secondary.name()));
    return link;
}

} // namespace

AuthPanelCode::AuthPanelCode(bool withBio, std::function<void(bool)> onResult, QWidget* parent)
    : QWidget(parent), m_onResult(std::move(onResult)), m_state(m_onResult), m_withBio(withBio)
{
    setObjectName(QStringLiteral("AuthPanelCode"));
    setFocusPolicy(Qt::StrongFocus);
    const ThemeData& theme = ThemeHelper::currentTheme();

    auto* picture = new QLabel(this);
    picture->setPixmap(SvgPicture::render(QStringLiteral("assets/icons/ic_security.svg"),
                                          QSize(kLockPictureHeight, kLockPictureHeight), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);

    m_title = new PlainLabel(this);
    m_title->setObjectName(QStringLiteral("auth_code_title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);

    m_wait = new PlainLabel(this);
    m_wait->setObjectName(QStringLiteral("auth_code_wait"));
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->setWordWrap(true);
    QFont waitFont = m_wait->font();
    waitFont.setPointSize(13);
    m_wait->setFont(waitFont);
    m_wait->setStyleSheet(QStringLiteral("color: %1;").arg(theme.hintColor.name()));
    // The line keeps its place, so the keypad does not move when a wait starts or ends.
    m_wait->setMinimumHeight(QFontMetrics(waitFont).height());

    m_dots = new PinDotsWidget(kCodeLength, this);

    m_keys = new QGridLayout;
    m_keys->setContentsMargins(0, 0, 0, 0);
    auto place = [this](CircleKeyButton* key, const QString& name, int row, int col,
                        std::function<void()> action) {
        key->setObjectName(name);
        connect(key, &QAbstractButton::clicked, this, std::move(action));
        m_keys->addWidget(key, row, col);
    };
    for (int d = 0; d <= 9; ++d) {
        auto* key = new CircleKeyButton(QString::number(d), this);
        // Keys in this list are disabled during a wait. The face or help key is left out, so it
        // can still be used then.
        m_inputKeys.append(key);
        // Digits 1 to 9 fill three rows of three and 0 sits in the middle of the fourth: 5 gives
        // row 4 / 3 = 1 and column 4 % 3 = 1, the centre of the block.
        const int row = d == 0 ? 3 : (d - 1) / 3;
        const int col = d == 0 ? 1 : (d - 1) % 3;
        place(key, QStringLiteral("auth_key_%1").arg(d), row, col, [this, d] { enterDigit(d); });
    }
    if (withBio) {
        place(CircleKeyButton::withPicture(QStringLiteral("assets/icons/ic_face_id.png"), this),
              QStringLiteral("auth_key_face"), 3, 0, [this] { startBioCheck(); });
    } else {
        place(CircleKeyButton::withPicture(QStringLiteral("assets/icons/ic_help_outline.svg"), this),
              QStringLiteral("auth_key_help"), 3, 0, [this] { openErrorSheet(); });
    }
    auto* del = CircleKeyButton::withPicture(QStringLiteral("assets/icons/ic_calculator_delete.png"), this);
    m_inputKeys.append(del);
    place(del, QStringLiteral("auth_key_delete"), 3, 2, [this] { deleteDigit(); });

    // Without biometrics the line under the keypad would be empty: it keeps the
    // way out for a user who forgot the code.
    m_link = buildAuthLink(S::auth_failed(), this);
    m_link->setObjectName(QStringLiteral("auth_failed_link"));
    connect(m_link, &QPushButton::clicked, this, [this] { openErrorSheet(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(picture);
    layout->addSpacing(16);
    layout->addWidget(m_title);
    layout->addSpacing(4);
    layout->addWidget(m_wait);
    layout->addSpacing(20);
    layout->addWidget(m_dots, 0, Qt::AlignHCenter);
    layout->addSpacing(32);
    layout->addLayout(m_keys);
    layout->setAlignment(m_keys, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(m_link, 0, Qt::AlignHCenter);

    new WindowSizeWatcher(this, [this] { applyKeyGap(); });
    // Sets the first spacing; later changes of the window come through the watcher.
    applyKeyGap();

    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, [this] { refresh(); });
    // Connected only now, because refresh() uses the title, wait line, keys and dots built above.
    // The call below shows a wait that was already in force when the panel was made.
    m_state.setOnChanged([this] { refresh(); });
    refresh();
}

void AuthPanelCode::enterDigit(int digit)
{
    // The result callback may take the page down: nothing runs after it here.
    m_state.enterDigit(digit);
}

void AuthPanelCode::deleteDigit()
{
    m_state.deleteDigit();
}

QString AuthPanelCode::titleText() const
{
    return m_title->text();
}

QString AuthPanelCode::waitText() const
{
    return m_wait->text();
}

int AuthPanelCode::keyGap() const
{
    // The gap follows the top-level window, not the panel. Before the panel is placed in its page,
    // window() can be a different widget, so showEvent() works the gap out again.
    const QSizeF window = this->window()->size();
    if (Responsive::isDesktop(window))
        return 32;
    if (Responsive::isTablet(window))
        return 24;
    return 16;
}

void AuthPanelCode::applyKeyGap()
{
    const int gap = keyGap();
    m_keys->setHorizontalSpacing(gap);
    m_keys->setVerticalSpacing(gap);
}

void AuthPanelCode::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        deleteDigit();
        return;
    }
    const QString text = event->text();
    // Testing the text rather than the key code accepts digits from the main row and the number
    // pad alike, and only ASCII ones, so the subtraction gives 0 to 9.
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        enterDigit(text[0].unicode() - u'0');
        return;
    }
    // Other keys go to the base class, which leaves them unhandled so that a parent can act on
    // them.
    QWidget::keyPressEvent(event);
}

void AuthPanelCode::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keypad and link buttons used here refuse focus where it is set, so the panel itself must
    // hold it for typing to work.
    setFocus(Qt::OtherFocusReason);
    applyKeyGap();
    if (m_withBio && !m_bioScheduled) {
        // Set once and never cleared, so showing the panel again does not start another automatic
        // check; the face key still can.
        m_bioScheduled = true;
        QTimer::singleShot(kBioDelayMs, this, [this] { startBioCheck(); });
    }
}

void AuthPanelCode::startBioCheck()
{
    const bool verified = LocalAuthKit::verifyBio(kCodePanelBioToast);
    if (m_onResult)
        m_onResult(verified);
}

void AuthPanelCode::openErrorSheet()
{
    // The sheet's callback may run after the panel is destroyed, so it holds a guarded pointer
    // instead of a plain one.
    QPointer<AuthPanelCode> self(this);
    LocalAuthErrorSheet::open(this, [self] {
        // Typing goes on in the panel once the sheet is gone.
        if (self && self->isVisible())
            self->setFocus(Qt::OtherFocusReason);
    });
}

// Brings every changing part of the panel in line with the state. It may run at any time and as
// often as needed, since it reads everything afresh and keeps nothing from the last run.
void AuthPanelCode::refresh()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const bool failed = m_state.failed();
    m_title->setText(failed ? S::security_code_verify_failed() : S::security_code_title());
    // The countdown refreshes four times a second: a style sheet set again
    // restyles the title and asks for its layout and paint each time.
    const QString titleStyle = failed ? QStringLiteral("color: %1; font-size: 14pt;").arg(theme.scheme.error.name())
                                      : QStringLiteral("font-size: 14pt;");
    if (m_title->styleSheet() != titleStyle)
        m_title->setStyleSheet(titleStyle);
    // Rounded up, so the keys stay disabled through the last part of a second: 400 ms left still
    // counts as 1.
    const int seconds = m_state.waitLeftSeconds();
    const bool waiting = seconds > 0;
    // The figure and its unit stay on one line when the sentence wraps.
    QString wait = QString::number(seconds) + S::security_code_wait_suffix();
    wait.replace(QLatin1Char(' '), QChar::Nbsp);
    m_wait->setText(waiting ? S::security_code_wait_prefix() + wait : QString());
    for (CircleKeyButton* key : m_inputKeys)
        key->setEnabled(!waiting);
    // The timer runs only during a wait. The first tick that finds 0 seconds left empties the
    // line, enables the keys and stops the timer, so no event from the state is needed to end the
    // wait.
    if (waiting && !m_tick.isActive())
        m_tick.start();
    else if (!waiting)
        m_tick.stop();
    m_dots->setFilled(m_state.typedCount());
}

} // namespace zv
