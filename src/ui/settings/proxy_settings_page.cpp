/*
 * Builds the proxy form as a column of widgets and keeps it in step with ProxySettingsState. Taps
 * change the state, its changed signal calls rebuild, and rebuild sets texts, colours and
 * visibility from the state. The typed texts stay in the two line edits and are handed over only
 * when a test or a save starts, so switching the protocol off and on again does not lose them.
 */
#include "ui/settings/proxy_settings_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/account/account_text_field.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/settings/proxy_settings_state.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zv {

ProxySettingsPage::ProxySettingsPage(QWidget* parent) : QWidget(parent), m_state(new ProxySettingsState(this))
{
    setObjectName(QStringLiteral("ProxySettingsPage"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_protocolRow = new TapSurface(this);
    m_protocolRow->setObjectName(QStringLiteral("proxyProtocol"));
    m_protocolRow->setFill(QColor(Qt::transparent));
    auto* row = new QHBoxLayout(m_protocolRow);
    row->setContentsMargins(0, 12, 0, 12);
    row->addWidget(new PlainLabel(S::proxy_protocol(), m_protocolRow), 1);
    m_protocolValue = new PlainLabel(QString(), m_protocolRow);
    m_protocolValue->setObjectName(QStringLiteral("proxyProtocolValue"));
    row->addWidget(m_protocolValue);
    row->addWidget(buildArrowIndicator(std::nullopt, m_protocolRow));
    // The tap only flips the protocol in the state; the row's text and the fields below follow
    // through changed and rebuild.
    m_protocolRow->setOnTap([this] { m_state->switchProtocol(); });
    column->addWidget(m_protocolRow);

    m_address = new AccountTextField(S::proxy_address(), S::proxy_address_hint(), this);
    m_address->setObjectName(QStringLiteral("proxyAddress"));
    m_address->edit()->setText(m_state->initialAddress());
    column->addWidget(m_address);
    m_port = new AccountTextField(S::proxy_port(), QString(), this);
    m_port->setObjectName(QStringLiteral("proxyPort"));
    // Digits only, five at most: every port up to 65535 can be typed.
    m_port->edit()->setMaxLength(5);
    // The pattern accepts an empty text too, so the field can be cleared. It does not check the
    // range: 0 or 99999 can be typed and is refused by validate when saving.
    m_port->edit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), m_port->edit()));
    m_port->edit()->setText(m_state->initialPort());
    column->addWidget(m_port);
    // Enter in the address moves on to the port instead of saving. With the Tab reason the line
    // edit selects its text, so typing replaces the old port.
    connect(m_address->edit(), &QLineEdit::returnPressed, this,
            [this] { m_port->edit()->setFocus(Qt::TabFocusReason); });
    column->addSpacing(4);

    // The button, the indicator and the result share one parent, so rebuild hides them together
    // with a single call.
    m_testRow = new QWidget(this);
    auto* test = new QHBoxLayout(m_testRow);
    test->setContentsMargins(0, 0, 0, 0);
    test->setSpacing(12);
    auto* testButton = new ZVSecondaryButton(
        S::proxy_test(), [this] { startTest(); }, m_testRow);
    testButton->setObjectName(QStringLiteral("proxyTest"));
    test->addWidget(testButton);
    m_indicator = new ActivityIndicator(20, QColor(), m_testRow);
    test->addWidget(m_indicator);
    m_result = new PlainLabel(QString(), m_testRow);
    m_result->setObjectName(QStringLiteral("proxyTestResult"));
    test->addWidget(m_result);
    test->addStretch(1);
    column->addWidget(m_testRow);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    ZVButtonCommonOptions cancelLook;
    cancelLook.bgColor = theme.dividerColor;
    cancelLook.textColor = theme.bodyMedium.color;
    auto* cancel = new ZVButtonCommon(
        S::common_cancel(), [this] { pressCancel(); }, cancelLook, this);
    cancel->setObjectName(QStringLiteral("proxyCancel"));
    buttons->addWidget(cancel, 1);
    auto* save = new ZVButtonCommon(
        S::common_save(), [this] { pressSave(); }, {}, this);
    save->setObjectName(QStringLiteral("proxySave"));
    buttons->addWidget(save, 1);
    column->addLayout(buttons);

    // The signal reports later changes only, so the first state is put into the widgets by a
    // direct call.
    connect(m_state, &ProxySettingsState::changed, this, &ProxySettingsPage::rebuild);
    rebuild();
}

DialogOverlay* ProxySettingsPage::show(QWidget* context)
{
    if (!context)
        return nullptr;
    auto* overlay = new DialogOverlay(false);
    overlay->attach(context);
    ZVDialogReact::Params params;
    params.title = S::proxy_settings();
    params.messageWidget = new ProxySettingsPage;
    // The dialog's own buttons are turned off because the form brings its own: its "Save" must be
    // able to refuse and leave the dialog open.
    params.withCancel = false;
    params.withConfirm = false;
    params.contentPadding = QMargins(24, 12, 24, 12);
    overlay->setBody(new ZVDialogReact(std::move(params)));
    overlay->open(context);
    return overlay;
}

void ProxySettingsPage::rebuild()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const bool http = m_state->hasValue();
    m_protocolValue->setText(http ? S::proxy_protocol_http() : S::proxy_none());
    // The line parts the protocol row from the fields, so it is drawn only while they are shown.
    m_protocolRow->setBottomLine(http ? 1 : 0);
    m_address->setVisible(http);
    m_port->setVisible(http);
    m_testRow->setVisible(http);
    // The state keeps the last result while a new test runs; hiding the label keeps that old
    // result from standing beside the indicator.
    const bool testing = m_state->isTesting();
    m_indicator->setVisible(testing);
    m_result->setVisible(!testing);
    switch (m_state->testResult()) {
    case ProxySettingsState::TestResult::None:
        m_result->clear();
        break;
    case ProxySettingsState::TestResult::Success:
        m_result->setText(S::proxy_test_ok());
        applyTextStyle(m_result, buildHintTextStyle(theme.scheme.secondary));
        break;
    case ProxySettingsState::TestResult::Failure:
        m_result->setText(S::proxy_test_failed());
        applyTextStyle(m_result, buildHintTextStyle(theme.scheme.error));
        break;
    }
}

void ProxySettingsPage::startTest()
{
    // The texts go in unchecked. The coroutine takes them by value, so typing during the test does
    // not change what is tested.
    startTask(m_state->startTest(m_address->text(), m_port->text()));
}

void ProxySettingsPage::pressSave()
{
    // Without HTTP the fields are hidden and the check is skipped; otherwise a wrong text left in
    // them would block clearing the proxy.
    if (m_state->hasValue()) {
        const ProxySettingsState::Errors errors =
            ProxySettingsState::validate(m_address->text(), m_port->text());
        // Both outcomes are passed on, also the empty ones, so a field that passes now does not
        // keep the message of an earlier press.
        m_address->setError(errors.address);
        m_port->setError(errors.port);
        // With both fields wrong the focus goes to the address, the upper one.
        if (errors.address)
            m_address->edit()->setFocus(Qt::OtherFocusReason);
        else if (errors.port)
            m_port->edit()->setFocus(Qt::OtherFocusReason);
        if (!errors.ok())
            return;
    }
    // The texts are read and stored before the pop, since closing the dialog may take the fields
    // with it.
    m_state->save(m_address->text(), m_port->text());
    PageNavigator::maybePop(this);
}

void ProxySettingsPage::pressCancel()
{
    // Nothing is undone here: a switched protocol lives only in this form's state, and the stored
    // proxy is written by save alone.
    PageNavigator::maybePop(this);
}

} // namespace zv
