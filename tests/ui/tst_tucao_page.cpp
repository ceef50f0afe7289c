/*
 * Runs the feedback form and the web links end to end: a zvgoto link goes through GotoHandler, the
 * page it opens is read back from PageNavigator, and the request it sends lands in a local
 * LabsService. The checks then look at three places: what the service stored or refused, which
 * toasts appeared, and which page is on top. The account manager and the page registry are shared
 * across the process, so they are reset around each test, and pages must be registered again
 * before a link can open one.
 */
#include "core/deployment_config.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/http_client.h"
#include "server/labs_service.h"
#include "support/api_test_fixture.h"
#include "support/page_host.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/webview/tu_cao_form_page.h"
#include "ui/webview/tu_cao_state.h"
#include "ui/webview/web_pages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrlQuery>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

class TestTuCaoPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> f;
    // Built on f's server, so it is created after f and released before it. The member order gives
    // the same sequence when the test object itself is destroyed.
    std::unique_ptr<LabsService> labs;

    QString feedbackUrl() const { return f->server.baseUrl() + LabsService::feedbackPath(); }

    // Both values are percent-encoded because they sit inside another address. A title such as
    // "a&b" becomes "a%26b"; left raw, its "&" would start a new parameter and cut the title
    // short. Without a title the parameter is left out altogether, which is not the same as
    // sending an empty one.
    QString link(const QString& command, const QString& url,
                 const std::optional<QString>& title = std::nullopt)
    {
        QString text = QStringLiteral("zvgoto://zelvik.com/") + command + QStringLiteral("?url=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(url));
        if (title)
            text += QStringLiteral("&title=") + QString::fromLatin1(QUrl::toPercentEncoding(*title));
        return text;
    }

    // Signs in on the fixture and on the account manager with the same id and token. The quotes in
    // the name are deliberate: they have to survive JSON escaping on the way to the service.
    void signIn(const QString& id)
    {
        f->signIn(id, QStringLiteral("tok"));
        User user(id);
        user.name = QStringLiteral("Ann \"A\"");
        user.avatar = QStringLiteral("https://avatar.zelvik.com/a.png");
        QVERIFY(AccountManager::instance().onPreLogin(user, QStringLiteral("tok")));
    }

    // Null means either that the link was not handled or that the page on top is not the feedback
    // form, so callers verify the result before using it.
    TuCaoFormPage* openForm(QWidget* root, const std::optional<QString>& title = std::nullopt)
    {
        if (!GotoHandler::openGoto(root, link(QStringLiteral("open_txc"), feedbackUrl(), title)))
            return nullptr;
        return qobject_cast<TuCaoFormPage*>(PageNavigator::of(root)->top());
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ApiTestFixture>();
        QVERIFY(f->started);
        labs = std::make_unique<LabsService>(f->server);
        AccountManager::instance().resetForTest();
        GotoPages::reset();
        WebPages::registerPages();
    }
    void cleanup()
    {
        AccountManager::instance().resetForTest();
        GotoPages::reset();
        labs.reset();
        f.reset();
    }

    void profileOnlyToProductHosts_data()
    {
        QTest::addColumn<bool>("productHost");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("product host, signed in") << true << true;
        QTest::newRow("other host, signed in") << false << true;
        QTest::newRow("product host, signed out") << true << false;
    }

    void profileOnlyToProductHosts()
    {
        QFETCH(bool, productHost);
        QFETCH(bool, signedIn);
        if (productHost)
            DeploymentConfig::set(QStringLiteral("product_hosts"), QStringLiteral("127.0.0.1"));
        // The id matters later: the openid check expects "tc12345", made from this "u12345".
        if (signedIn)
            signIn(QStringLiteral("u12345"));
        auto* root = new QWidget;
        PageHost host(root, {400, 860});
        TuCaoFormPage* page = openForm(root, QStringLiteral("Help us"));
        QVERIFY(page);
        QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Help us"));
        page->textField()->setPlainText(QStringLiteral("It crashed \u00e9 \"twice\""));
        page->pressSend();
        // Sending finishes through the event loop, so both the stored feedback and the closing of
        // the page are waited for, not read at once.
        QTRY_COMPARE(labs->feedback().size(), 1);
        QTRY_COMPARE(PageNavigator::of(root)->top(), root); // a sent form closes
        QCOMPARE(f->toasts.texts(), QStringList{S::tucao_sent()});

        const QByteArray body = labs->feedback().first().body;
        const QJsonObject members = labs->feedback().first().members;
        // The three profile members go out only when both conditions hold; either one missing must
        // drop all three.
        const bool profile = productHost && signedIn;
        QCOMPARE(members.contains("openid"), profile);
        QCOMPARE(members.contains("nickname"), profile);
        QCOMPARE(members.contains("avatar"), profile);
        QStringList order{"clientInfo", "clientVersion", "os", "customInfo", "content"};
        if (profile) {
            // Each prepend goes in front of the last, so the expected order starts nickname,
            // avatar, openid, and then clientInfo.
            order.prepend("openid");
            order.prepend("avatar");
            order.prepend("nickname");
            QCOMPARE(members.value("openid").toString(), QStringLiteral("tc12345"));
            QCOMPARE(members.value("nickname").toString(), QStringLiteral("Ann \"A\""));
        }
        // The order is checked on the raw bytes because QJsonObject keeps its keys sorted and
        // forgets how they were sent. Starting at -1 lets the first key sit at any offset, while a
        // missing key gives indexOf -1 and fails the comparison.
        qsizetype last = -1;
        for (const QString& name : order) {
            const qsizetype at = body.indexOf('"' + name.toUtf8() + "\":");
            QVERIFY2(at > last, qPrintable(name));
            last = at;
        }
        // Together with the search above, equal counts prove that no unexpected member was sent.
        QCOMPARE(members.size(), order.size());
        QCOMPARE(members.value("clientInfo").toString(), QStringLiteral("Windows"));
        QCOMPARE(members.value("os").toString(), QString());
        QCOMPARE(members.value("content").toString(), QStringLiteral("It crashed \u00e9 \"twice\""));
        QVERIFY(members.value("customInfo").toString().startsWith(QStringLiteral("package_")));
        QVERIFY(members.value("customInfo").toString().contains(QStringLiteral(";timezoneoffset=")));
    }

    // With "au1u" only the first "u" turns into "tc", giving "atc1u"; the last one stays. Index 2
    // is the openid, after nickname and avatar.
    void openidReplacesOnlyTheFirstU()
    {
        DeploymentConfig::set(QStringLiteral("product_hosts"), QStringLiteral("127.0.0.1"));
        signIn(QStringLiteral("au1u"));
        const TuCaoState::Params params = TuCaoState::loadParams(QUrl(feedbackUrl()));
        QCOMPARE(params.at(2), (QPair<QString, QString>{"openid", "atc1u"}));
    }

    void failedSendKeepsTheText()
    {
        auto* root = new QWidget;
        PageHost host(root);
        TuCaoFormPage* page = openForm(root);
        QVERIFY(page);
        QCOMPARE(page->appBar()->titleLabel()->text(), S::app_name());
        page->pressSend(); // blank: nothing goes out
        QTRY_COMPARE(f->toasts.texts(), QStringList{S::tucao_empty()});
        // From here the service answers 503, so the text must stay in the form, the form must stay
        // open and nothing may be stored.
        labs->failFeedbackWith(503);
        page->textField()->setPlainText(QStringLiteral("keep me"));
        page->pressSend();
        // The list still holds the toast of the blank attempt, so the failure is the second entry.
        QTRY_COMPARE(f->toasts.texts().size(), 2);
        QCOMPARE(f->toasts.texts().last(), S::tucao_send_failed());
        QCOMPARE(PageNavigator::of(root)->top(), page);
        QCOMPARE(page->textField()->toPlainText(), QStringLiteral("keep me"));
        QCOMPARE(labs->feedback().size(), 0);
    }

    void serverRefusesMalformedFeedback()
    {
        TuCaoState::Params params{
            {"clientInfo", "Windows"}, {"clientVersion", "1-1"}, {"os", ""}, {"customInfo", "x"}};
        // Has an openid but neither nickname nor avatar, so the profile is incomplete.
        TuCaoState::Params partial = params;
        partial.prepend({"openid", "tc1"});
        // Four ways to be refused: blank content, an incomplete profile, JSON that is an array,
        // and an object with nothing but content.
        for (const QByteArray& body : {TuCaoState::body(params, "  "), TuCaoState::body(partial, "text"),
                                       QByteArray("[1]"), QByteArray("{\"content\":\"x\"}")}) {
            HttpClient client(f->server.baseUrl(), 5);
            // waitFor spins an event loop until the coroutine ends, which lets the loop check one
            // answer before it sends the next body.
            const auto out = QCoro::waitFor(
                client.post(LabsService::feedbackPath(), {{"Content-Type", "application/json"}}, body));
            QCOMPARE(out.httpStatus, 400);
        }
        QCOMPARE(labs->refusedCount(), 4);
        QVERIFY(labs->feedback().isEmpty());
    }

    void webLinksGoToTheBrowserOnce()
    {
        RecordingUrlOpener opener;
        auto* root = new QWidget;
        PageHost host(root);
        QVERIFY(GotoHandler::openGoto(
            root, link(QStringLiteral("webview"), QStringLiteral("https://www.zelvik.com/a"))));
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(opener.opened.first().host(), QStringLiteral("www.zelvik.com"));
        // The link's address had no query of its own, so whatever is found here was added on the
        // way to the browser.
        QVERIFY(opener.opened.first().hasQuery());      // the client parameters
        QCOMPARE(PageNavigator::of(root)->top(), root); // no page pushed

        // Without an address nothing opens.
        QVERIFY(GotoHandler::openGoto(root, QStringLiteral("zvgoto://zelvik.com/webview?url=")));
        // A missing url counts as handled just like an empty one: openGoto returns true, yet the
        // opener's count stays at 1.
        QVERIFY(GotoHandler::openGoto(root, QStringLiteral("zvgoto://zelvik.com/open_txc")));
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(PageNavigator::of(root)->top(), root);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included below, after
// the class.
ZV_TEST_MAIN(TestTuCaoPage)
#include "tst_tucao_page.moc"
