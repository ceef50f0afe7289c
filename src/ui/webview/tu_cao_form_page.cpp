/*
 * Lays out a feedback form and sends its text through a state object that the page owns. The
 * button starts a coroutine that waits for the state's answer, and the page closes only if the
 * text was sent. Meanwhile the state's changed signal switches the button off and on.
 */
#include "ui/webview/tu_cao_form_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_button_common.h"
#include "ui/theme/theme_helper.h"
#include "ui/webview/tu_cao_state.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

TuCaoFormPage::TuCaoFormPage(Key key, const GotoPageArgs& args, QWidget* parent)
    : BasePage(key, parent), m_state(new TuCaoState(QUrl(args.url), this))
{
    setObjectName(QStringLiteral("TuCaoFormPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    // A title that is present but empty also gives way to the application's name.
    params.title = args.title && !args.title->isEmpty() ? *args.title : S::app_name();
    params.closeIcon = KitIcon::Kind::Close;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("tucaoText"));
    m_text->setPlaceholderText(S::tucao_hint());
    const ThemeData& theme = ThemeHelper::currentTheme();
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setStyleSheet(QStringLiteral("QPlainTextEdit{background:%1;border-radius:8px;padding:8px;}")
                              .arg(theme.cardColor.name(QColor::HexArgb)));
    body->addWidget(m_text, 1);
    m_send = new ZVButtonCommon(
        S::tucao_send(), [this] { pressSend(); }, {}, this);
    m_send->setObjectName(QStringLiteral("tucaoSend"));
    body->addWidget(m_send);
    layout->addLayout(body, 1);
    // The state emits at the start and at the end of a post, so the button is disabled just while
    // one runs.
    connect(m_state, &TuCaoState::changed, this, [this] { m_send->setEnabled(!m_state->isSending()); });
}

TuCaoFormPage::~TuCaoFormPage() = default;

void TuCaoFormPage::pressSend()
{
    QPointer<TuCaoFormPage> self(this);
    // The page pointer and the text are passed as arguments, not captured: a coroutine keeps its
    // parameters, while the captures would die with this temporary lambda at its first suspension.
    startTask([](QPointer<TuCaoFormPage> page, QString text) -> QCoro::Task<void> {
        const bool sent = co_await page->m_state->send(text);
        // The user may have closed the page during the post, so the pointer is tested again after
        // the wait.
        if (sent && page)
            PageNavigator::maybePop(page);
    }(self, m_text->toPlainText()));
}

} // namespace zv
