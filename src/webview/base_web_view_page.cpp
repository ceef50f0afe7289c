#include "webview/base_web_view_page.h"

#include "i18n/s.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_button_common.h"
#include "ui/theme/theme_helper.h"
#include "ui/webview/web_engine_availability.h"
#include "webview/web_form_look.h"
#include "webview/web_view_navigation.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace zv {

BaseWebViewPage::BaseWebViewPage(Key key, const GotoPageArgs& args, WebPageRequest request, QWidget* parent)
    : BasePage(key, parent), m_args(args), m_request(std::move(request))
{
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = QString();
    bar.autoLeading = false;
    BarActionOptions back;
    back.icon = KitIcon::Kind::Back;
    back.tooltips = S::kit_back();
    QAbstractButton* backButton = buildSimpleBarAction(nullptr, [this] { goBack(); }, back);
    backButton->setObjectName(QStringLiteral("webBack"));
    bar.leading = backButton;
    BarActionOptions close;
    close.icon = KitIcon::Kind::Close;
    close.tooltips = S::common_close();
    QAbstractButton* closeButton = buildSimpleBarAction(
        nullptr, [this] { PageNavigator::maybePop(this); }, close);
    closeButton->setObjectName(QStringLiteral("webClose"));
    bar.actions << closeButton;
    m_appBar = new ZVAppBar(bar, this);
    column->addWidget(m_appBar);
    m_body = new QStackedLayout;
    column->addLayout(m_body, 1);
    // Empty until the view is made.
    m_body->addWidget(new QWidget(this));
    showTitle();
}

BaseWebViewPage::~BaseWebViewPage()
{
    // The page must go before its profile.
    delete m_view;
    delete m_page;
    delete m_profile;
}

void BaseWebViewPage::initState()
{
    // The view is made from the event loop, after the page is on its stack,
    // so a page that falls back at once can leave it.
    QPointer<BaseWebViewPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->load();
    });
}

void BaseWebViewPage::load()
{
    // Asking an engine that cannot run would end the whole program.
    if (!WebEngineAvailability::canStart()) {
        fallBack();
        return;
    }
    m_profile = new QWebEngineProfile;
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    if (!m_request.userAgent.isEmpty())
        m_profile->setHttpUserAgent(m_profile->httpUserAgent() + m_request.userAgent);
    m_page = new WebViewNavigation(m_profile, this);
    applyLook();
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("webView"));
    m_view->setPage(m_page);
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
        // Before a page reports one, the engine offers the address.
        m_reportedTitle = title == m_page->url().toString() || title == QLatin1String("about:blank") ? QString()
                                                                                                   : title;
        showTitle();
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_everLoaded = m_everLoaded || ok;
        if (!ok && m_failure) {
            m_body->setCurrentWidget(m_failure);
        } else if (!ok) {
            EmptyListHintWidget::Options options;
            options.hint = S::webview_load_failed();
            m_failure = new EmptyListHintWidget(options, this);
            m_failure->setObjectName(QStringLiteral("webLoadFailed"));
            auto* retry = new ZVButtonCommon(
                S::webview_retry(),
                [this] {
                    m_body->setCurrentWidget(m_view);
                    m_view->reload();
                },
                {}, m_failure);
            retry->setObjectName(QStringLiteral("webRetry"));
            m_failure->layout()->addWidget(retry);
            m_body->addWidget(m_failure);
            m_body->setCurrentWidget(m_failure);
        } else {
            m_body->setCurrentWidget(m_view);
        }
        Q_EMIT loadEnded(ok);
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    onRendererGone(!m_everLoaded);
            });
    m_body->addWidget(m_view);
    m_body->setCurrentWidget(m_view);
    QWebEngineHttpRequest request(m_request.url,
                                  m_request.post ? QWebEngineHttpRequest::Post : QWebEngineHttpRequest::Get);
    if (m_request.post) {
        request.setPostData(m_request.body);
        request.setHeader(QByteArrayLiteral("Content-Type"), m_request.contentType);
    }
    m_view->load(request);
}

void BaseWebViewPage::changeEvent(QEvent* event)
{
    BasePage::changeEvent(event);
    // A theme change reaches every widget as a new palette.
    if (event->type() == QEvent::PaletteChange)
        applyLook();
}

void BaseWebViewPage::applyLook()
{
    if (!m_request.appLook || !m_page)
        return;
    const ThemeData& theme = ThemeHelper::currentTheme();
    // Before the page paints, and behind a page that has no background.
    m_page->setBackgroundColor(theme.scaffoldBackground);
    const QString script = WebFormLook::applyScript(WebFormLook::styleSheet(theme));
    QWebEngineScriptCollection& scripts = m_page->scripts();
    for (const QWebEngineScript& old : scripts.find(QStringLiteral("zv-app-look")))
        scripts.remove(old);
    QWebEngineScript look;
    look.setName(QStringLiteral("zv-app-look"));
    look.setInjectionPoint(QWebEngineScript::DocumentReady);
    // The page's own scripts neither see nor undo it.
    look.setWorldId(QWebEngineScript::ApplicationWorld);
    look.setSourceCode(script);
    scripts.insert(look);
    // The page shown now follows at once.
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void BaseWebViewPage::onRendererGone(bool atStart)
{
    if (!atStart) {
        // A page that ran and then lost its renderer can be loaded again.
        if (m_view)
            m_view->reload();
        return;
    }
    WebEngineAvailability::markBroken(QStringLiteral("the renderer ended before the first page"));
    // Not from inside the engine's signal: the page and its engine objects go.
    QPointer<BaseWebViewPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->fallBack();
    });
}

void BaseWebViewPage::fallBack()
{
    WebEngineAvailability::noticeFallbackOnce();
    // The page leaves first (it goes from the event loop), so that what takes
    // its place opens on top of the stack it leaves.
    QWidget* stack = PageNavigator::of(this);
    QWidget* context = stack ? stack : parentWidget();
    PageNavigator::maybePop(this);
    openFallback(context);
}

QString BaseWebViewPage::shownTitle() const
{
    return m_appBar->titleLabel() ? m_appBar->titleLabel()->text() : QString();
}

void BaseWebViewPage::showTitle()
{
    QString title = m_reportedTitle;
    if (title.isEmpty())
        title = m_args.title.value_or(QString());
    if (QLabel* label = m_appBar->titleLabel())
        label->setText(title);
}

void BaseWebViewPage::goBack()
{
    if (m_view && m_view->history()->canGoBack()) {
        m_view->back();
        return;
    }
    PageNavigator::maybePop(this);
}

} // namespace zv
