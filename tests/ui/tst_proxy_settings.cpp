/*
 * Checks the proxy settings on three levels: the plain validation of address and port, the page
 * built on a saved value, and the dialog as a user drives it through saving, cancelling and the
 * connection test. init() gives each test a new local API server; saved values are read back from
 * the key-value store and messages from the fixture's toast recorder. The connection test adds a
 * loopback proxy, so that requests sent through the proxy can be told from those that went
 * straight to the server.
 */
#include "core/kv.h"
#include "core/server_host_config.h"
#include "i18n/s.h"
#include "net/common_request.h"
#include "server/labs_service.h"
#include "support/api_test_fixture.h"
#include "support/loopback_proxy.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "ui/account/account_text_field.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/zv_button_common.h"
#include "ui/settings/proxy_settings_page.h"
#include "ui/settings/proxy_settings_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

class TestProxySettings : public QObject
{
    Q_OBJECT

private:
    // labs is built on f->server, so it is made after the fixture and released before it. The
    // declaration order gives the same order of destruction should cleanup() not run.
    std::unique_ptr<ApiTestFixture> f;
    std::unique_ptr<LabsService> labs;

    // Reads the key past ServerHostConfig, so the tests see what is stored and not what the getter
    // makes of it. "-" marks the case without a saved proxy, where getServerProxy() gives an empty
    // string.
    static QString savedKey()
    {
        return KV::getSysString(QStringLiteral("server_proxy"), false, QStringLiteral("-"));
    }

private Q_SLOTS:
    // QtTest calls this before each test function and again before each data row. Tests that set
    // no proxy themselves still expect "-" at the end, so they depend on starting without one.
    void init()
    {
        f = std::make_unique<ApiTestFixture>();
        // A failed check here makes QtTest skip the test function, so none runs without its
        // server.
        QVERIFY(f->started);
        labs = std::make_unique<LabsService>(f->server);
        // Answers the direct application request in testGoesThroughTheProxyAlone(), which expects
        // code 200.
        f->server.setReply("asset", "delete", ServerReply::ok());
    }
    void cleanup()
    {
        labs.reset();
        f.reset();
    }

    void validation_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("addressError");
        QTest::addColumn<QString>("portError");
        // Stands for "no error". validation() turns an absent optional into the same null string,
        // so one comparison covers both cases.
        const QString none;
        QTest::newRow("ip") << "127.0.0.1"
                            << "10808" << none << none;
        QTest::newRow("domain") << "proxy.example.org"
                                << "8080" << none << none;
        // The upper ends of both ranges are still valid; the rows with 256 and 70000 lie beyond
        // them.
        QTest::newRow("largest values") << "255.255.255.255"
                                        << "65535" << none << none;
        // A name without a dot is refused, and "localhost" in the next row gets no exception.
        QTest::newRow("one word") << "intranet"
                                  << "8080" << S::proxy_domain_wrong() << none;
        QTest::newRow("localhost") << "localhost"
                                   << "8080" << S::proxy_domain_wrong() << none;
        // Out of range as an IP address, and it must not be accepted as a domain name instead.
        QTest::newRow("octet above 255") << "256.1.1.1"
                                         << "8080" << S::proxy_domain_wrong() << none;
        QTest::newRow("three digits above 255") << "999.1.1.1"
                                                << "8080" << S::proxy_domain_wrong() << none;
        // The address is not trimmed before its form is checked, so one leading blank makes it
        // wrong. An address of blanks alone counts as empty and gets the other message.
        QTest::newRow("leading blank") << " 127.0.0.1"
                                       << "8080" << S::proxy_domain_wrong() << none;
        QTest::newRow("short last label") << "proxy.example.o"
                                          << "8080" << S::proxy_domain_wrong() << none;
        QTest::newRow("blank") << "   "
                               << "8080" << S::proxy_domain_empty() << none;
        QTest::newRow("port zero") << "127.0.0.1"
                                   << "0" << none << S::proxy_port_wrong();
        QTest::newRow("port 70000") << "127.0.0.1"
                                    << "70000" << none << S::proxy_port_wrong();
        QTest::newRow("port empty") << "127.0.0.1"
                                    << " " << none << S::proxy_port_empty();
        // Both fields are judged in one pass: an error in the address does not hide the one in the
        // port.
        QTest::newRow("both empty") << ""
                                    << "" << S::proxy_domain_empty() << S::proxy_port_empty();
    }

    void validation()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, addressError);
        QFETCH(QString, portError);
        const auto errors = ProxySettingsState::validate(address, port);
        QCOMPARE(errors.address.value_or(QString()), addressError);
        QCOMPARE(errors.port.value_or(QString()), portError);
    }

    void opensWithTheSavedProxy_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("http");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::newRow("none") << "" << false << ""
                              << "";
        QTest::newRow("host and port") << "127.0.0.1:7890" << true << "127.0.0.1"
                                       << "7890";
        // A saved value that does not split into one host and one port still counts as a proxy, so
        // HTTP is shown, but both fields stay empty.
        QTest::newRow("two colons") << "a:1:2" << true << ""
                                    << "";
    }

    void opensWithTheSavedProxy()
    {
        QFETCH(QString, saved);
        QFETCH(bool, http);
        QFETCH(QString, address);
        QFETCH(QString, port);
        // Has to come before the page is built, since the page takes the saved value over as it
        // opens.
        ServerHostConfig::setServerProxy(saved);
        ProxySettingsPage page;
        QCOMPARE(page.state()->hasValue(), http);
        QCOMPARE(page.addressField()->text(), address);
        QCOMPARE(page.portField()->text(), port);
        QCOMPARE(page.protocolValue()->text(), http ? S::proxy_protocol_http() : S::proxy_none());
        // The page is never shown here, so isVisible() would be false for every child. isHidden()
        // tells only whether the widget itself was hidden.
        QCOMPARE(page.addressField()->isHidden(), !http);
        QCOMPARE(page.testRow()->isHidden(), !http);
    }

    void saving_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("http");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("ip") << "" << true << "127.0.0.1"
                            << "10808"
                            << "127.0.0.1:10808" << QStringList{S::proxy_save_success()};
        // Blanks around the port do not reach the store: " 8080 " is saved as
        // "proxy.example.org:8080".
        QTest::newRow("domain trimmed") << "" << true << "proxy.example.org"
                                        << " 8080 "
                                        << "proxy.example.org:8080" << QStringList{S::proxy_save_success()};
        // Saving "none" over "none" changes nothing and stays silent. The cancel message in the
        // next row appears only because there was a proxy to remove.
        QTest::newRow("none, none before") << "" << false << ""
                                           << ""
                                           << "-" << QStringList{};
        QTest::newRow("none, one before") << "127.0.0.1:1" << false << ""
                                          << ""
                                          << "-" << QStringList{S::proxy_cancel_success()};
    }

    void saving()
    {
        QFETCH(QString, before);
        QFETCH(bool, http);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, stored);
        QFETCH(QStringList, toasts);
        ServerHostConfig::setServerProxy(before);
        auto* context = new QWidget;
        PageHost host(context, {820, 1180});
        // The QPointer becomes null when the dialog is deleted, which is how the tests see that it
        // has closed.
        QPointer<DialogOverlay> dialog = ProxySettingsPage::show(context);
        auto* page = dialog->findChild<ProxySettingsPage*>();
        QVERIFY(page);
        if (page->state()->hasValue() != http)
            page->protocolRow()->tap();
        page->addressField()->edit()->setText(address);
        page->portField()->edit()->setText(port);
        page->pressSave();
        QCOMPARE(savedKey(), stored);
        QCOMPARE(ServerHostConfig::getServerProxy(), stored == "-" ? QString() : stored);
        QCOMPARE(f->toasts.texts(), toasts);
        // Polled, because the dialog may go only once the event loop has run.
        QTRY_VERIFY(!dialog);
    }

    // One wrong field is enough to refuse the save: nothing is stored, no toast appears and the
    // dialog stays. Cancelling then closes it, still without storing anything.
    void refusedFieldsKeepTheDialogOpen()
    {
        auto* context = new QWidget;
        PageHost host(context, {820, 1180});
        QPointer<DialogOverlay> dialog = ProxySettingsPage::show(context);
        auto* page = dialog->findChild<ProxySettingsPage*>();
        page->protocolRow()->tap();
        page->addressField()->edit()->setText(QStringLiteral("intranet"));
        page->portField()->edit()->setText(QStringLiteral("8080"));
        page->pressSave();
        QCOMPARE(page->addressField()->error(), S::proxy_domain_wrong());
        QCOMPARE(page->portField()->error(), std::nullopt);
        QCOMPARE(savedKey(), QStringLiteral("-"));
        QVERIFY(f->toasts.texts().isEmpty());
        QVERIFY(dialog);
        page->pressCancel();
        QTRY_VERIFY(!dialog);
        QCOMPARE(savedKey(), QStringLiteral("-"));
    }

    // The letter is dropped and typing stops after five digits: of "12a3456" the field keeps 1, 2,
    // 3, 4 and 5, and the 6 no longer fits.
    void portFieldTakesFiveDigits()
    {
        ProxySettingsPage page;
        page.state()->switchProtocol();
        QLineEdit* port = page.portField()->edit();
        QTest::keyClicks(port, QStringLiteral("12a3456"));
        QCOMPARE(port->text(), QStringLiteral("12345"));
    }

    void testGoesThroughTheProxyAlone()
    {
        LoopbackProxy proxy;
        QVERIFY(proxy.start());
        ProxySettingsPage page;
        page.state()->switchProtocol();
        page.addressField()->edit()->setText(QStringLiteral("127.0.0.1"));
        page.portField()->edit()->setText(QString::number(proxy.port()));
        page.startTest();
        page.startTest(); // a second press while testing runs nothing
        // Checked without waiting: the page is already in its testing state when startTest()
        // returns.
        QVERIFY(page.state()->isTesting());
        QVERIFY(!page.testIndicator()->isHidden());
        QVERIFY(page.testResultLabel()->isHidden());
        // An application request made during the test goes straight out.
        QCOMPARE(ApiTestFixture::run(CommonRequest().path("asset", "delete").dataId(qint64(1))).ec, 200);
        QTRY_VERIFY(!page.state()->isTesting());
        QCOMPARE(page.state()->testResult(), ProxySettingsState::TestResult::Success);
        QCOMPARE(page.testResultLabel()->text(), S::proxy_test_ok());
        // A client asks an HTTP proxy with the full URL in the request line. Comparing the whole
        // list also proves that neither the second press nor the asset request came through the
        // proxy.
        QCOMPARE(
            proxy.requestLines(),
            QStringList{QStringLiteral("GET %1clientweb/currencylist HTTP/1.1").arg(f->server.baseUrl())});
        // The proxy passed the request on, and the server saw it once.
        QCOMPARE(f->server.requestsTo(LabsService::currencyListPath()).size(), 1);
        QCOMPARE(savedKey(), QStringLiteral("-")); // a test saves nothing

        // The API server is still running, so a silent fallback to a direct connection would
        // succeed. The failure text shows that there is none.
        proxy.close();
        page.startTest();
        QTRY_VERIFY(!page.state()->isTesting());
        QCOMPARE(page.testResultLabel()->text(), S::proxy_test_failed());
    }
};

ZV_TEST_MAIN(TestProxySettings)
#include "tst_proxy_settings.moc"
