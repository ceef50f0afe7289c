/*
 * Checks the notice and upgrade dialog contents and the function that picks at most one of them to
 * show. Small builders supply data with fixed texts; the tests then find child widgets by object
 * name, click them and compare the texts on screen, the closeRequested signals and the addresses
 * caught by RecordingUrlOpener. The content widgets are also tested on their own, where a close is
 * only a signal; the last test goes through ConfigKitDialogs::showResult, where a click has to end
 * the surrounding QDialog.
 */
#include "i18n/s.h"
#include "net/configkit/config_kit_data.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "ui/configkit/config_kit_dialogs.h"
#include "ui/configkit/config_kit_notice_dialog.h"
#include "ui/configkit/upgrade_version_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>

// Test tables store their cells by metatype, so this type needs one before addColumn and QFETCH
// use it. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace zv;
using namespace zv::test;

namespace {

// Title and content are fixed because noticeButtons compares them word for word; only the link and
// its label vary. A missing link and an empty one are different values here, and the table tries
// both.
ConfigKitNotice notice(std::optional<QString> gotoUrl, std::optional<QString> gotoTitle = std::nullopt)
{
    ConfigKitNotice n;
    n.noticeId = QStringLiteral("n1");
    n.title = QStringLiteral("Maintenance");
    n.content = QStringLiteral("Tonight from 1 to 2");
    n.gotoUrl = std::move(gotoUrl);
    n.gotoTitle = std::move(gotoTitle);
    return n;
}

// Leaves the title unset, so a dialog built from this shows its default title unless the test
// fills it in.
UpgradeVersionInfo offer(QStringList logs, std::optional<QString> download)
{
    UpgradeVersionInfo v;
    v.versionName = QStringLiteral("4.2.0");
    v.versionCode = 1270;
    v.changeLogs = std::move(logs);
    v.downloadUrl = std::move(download);
    return v;
}

// The order is that of the object tree, so comparing the list checks the sequence of the buttons
// as well as their labels.
QStringList buttonTexts(const QWidget& w)
{
    QStringList out;
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        out << b->text();
    return out;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
// namesake, which then runs once per row. As the class is defined in a source file, the generated
// moc code is included at the end.
class TestConfigKitDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The second button depends on the link alone: a label without a link adds nothing, and an
    // empty link counts as none.
    void noticeButtons_data()
    {
        QTest::addColumn<std::optional<QString>>("gotoUrl");
        QTest::addColumn<std::optional<QString>>("gotoTitle");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("no link") << std::optional<QString>() << std::optional<QString>("Go")
                                 << QStringList{S::common_close()};
        QTest::newRow("empty link") << std::optional<QString>("") << std::optional<QString>()
                                    << QStringList{S::common_close()};
        // The link need not be a web address to earn a button, and a missing label falls back to
        // S::common_see_more().
        QTest::newRow("link without label")
            << std::optional<QString>("open_budget") << std::optional<QString>()
            << QStringList{S::common_close(), S::common_see_more()};
        QTest::newRow("labelled link")
            << std::optional<QString>("open_budget") << std::optional<QString>("Budgets")
            << QStringList{S::common_close(), QStringLiteral("Budgets")};
    }
    void noticeButtons()
    {
        QFETCH(std::optional<QString>, gotoUrl);
        QFETCH(std::optional<QString>, gotoTitle);
        QFETCH(QStringList, buttons);
        ConfigKitNoticeDialog d(notice(gotoUrl, gotoTitle));
        QCOMPARE(buttonTexts(d), buttons);
        QCOMPARE(d.findChild<QLabel*>("title")->text(), QStringLiteral("Maintenance"));
        QCOMPARE(d.findChild<QLabel*>("content")->text(), QStringLiteral("Tonight from 1 to 2"));
    }

    // One click on the link button has to do both things: ask for the close once and hand over the
    // address with its query intact.
    void noticeLinkClosesThenOpens()
    {
        RecordingUrlOpener browser;
        ConfigKitNoticeDialog d(notice(QStringLiteral("https://e.com/n?a=1")));
        QSignalSpy closed(&d, &ConfigKitDialogContent::closeRequested);
        d.findChild<QPushButton*>("gotoButton")->click();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(browser.opened, QList<QUrl>{QUrl("https://e.com/n?a=1")});

        // Nothing here reacts to closeRequested, so the same widget can be clicked again. The
        // close count goes from 1 to 2 while the opened count stays at 1.
        d.findChild<QPushButton*>("closeButton")->click();
        QCOMPARE(closed.size(), 2);
        QCOMPARE(browser.opened.size(), 1);
    }

    void offerContent_data()
    {
        QTest::addColumn<QStringList>("logs");
        // An empty list must give no changeLog label at all, not one blank label.
        QTest::newRow("empty change log") << QStringList();
        QTest::newRow("two lines") << QStringList{"Faster sync", "New charts"};
    }
    void offerContent()
    {
        QFETCH(QStringList, logs);
        UpgradeVersionDialog d(offer(logs, QStringLiteral("https://dl.e.com/z.exe?v=1")));
        QCOMPARE(d.findChild<QLabel*>("title")->text(), S::upgrade_title());
        QCOMPARE(d.findChild<QLabel*>("versionLine")->text(), QStringLiteral("4.2.0-1270"));
        QStringList shown;
        // Several labels share this object name, one per log line, and they must come in the order
        // of the list.
        for (const QLabel* l : d.findChildren<QLabel*>("changeLog"))
            shown << l->text();
        QCOMPARE(shown, logs);
        QCOMPARE(buttonTexts(d), (QStringList{S::upgrade_ignore(), S::upgrade_download()}));
    }

    void offerDownload()
    {
        RecordingUrlOpener browser;
        UpgradeVersionInfo v = offer({}, QStringLiteral("https://dl.e.com/z.exe?v=1"));
        // A title that comes with the offer replaces the default one checked in offerContent.
        v.title = QStringLiteral("Zelvik 4.2");
        UpgradeVersionDialog d(v);
        QCOMPARE(d.findChild<QLabel*>("title")->text(), QStringLiteral("Zelvik 4.2"));
        QSignalSpy closed(&d, &ConfigKitDialogContent::closeRequested);
        d.findChild<QPushButton*>("downloadButton")->click();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(browser.opened, QList<QUrl>{QUrl("https://dl.e.com/z.exe?v=1")});

        // Without an address the button still asks for the close but opens nothing. The recorder
        // is shared with the first half, so its count stays at 1.
        UpgradeVersionDialog noLink(offer({}, std::nullopt));
        QSignalSpy closedToo(&noLink, &ConfigKitDialogContent::closeRequested);
        noLink.findChild<QPushButton*>("downloadButton")->click();
        QCOMPARE(closedToo.size(), 1);
        QCOMPARE(browser.opened.size(), 1);
    }

    // A notice wins over an offer, and changeLogShown holds back only the offer: offer plus flag
    // gives no dialog, notice plus flag still gives the notice.
    void oneDialogPerResult_data()
    {
        QTest::addColumn<bool>("hasNotice");
        QTest::addColumn<bool>("hasOffer");
        QTest::addColumn<bool>("changeLogShown");
        QTest::addColumn<QString>("shown"); // class name, empty for none
        QTest::newRow("notice first") << true << true << false << "zv::ConfigKitNoticeDialog";
        QTest::newRow("offer") << false << true << false << "zv::UpgradeVersionDialog";
        QTest::newRow("offer after the change log") << false << true << true << "";
        QTest::newRow("notice after the change log") << true << false << true << "zv::ConfigKitNoticeDialog";
        QTest::newRow("nothing") << false << false << false << "";
    }
    void oneDialogPerResult()
    {
        QFETCH(bool, hasNotice);
        QFETCH(bool, hasOffer);
        QFETCH(bool, changeLogShown);
        QFETCH(QString, shown);
        QWidget window;
        window.resize(1200, 700);
        ConfigKitData data;
        if (hasNotice)
            data.notice = notice(std::nullopt);
        if (hasOffer)
            data.version = offer({}, std::nullopt);
        QDialog* dialog = ConfigKitDialogs::showResult(&window, data, changeLogShown);
        // A null result means there was nothing to show. Such rows end here, since the checks
        // below use the dialog.
        QCOMPARE(dialog != nullptr, !shown.isEmpty());
        if (!dialog)
            return;
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->layout()->contentsMargins(), QMargins(24, 20, 24, 4));
        // className() includes the namespace, which is why the table spells out the zv:: prefix.
        auto* content = dialog->findChild<ConfigKitDialogContent*>();
        QCOMPARE(QString::fromLatin1(content->metaObject()->className()), shown);
        // Escape does not close it; its own button does.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        // The pointer turns null only when the dialog is destroyed, so this proves more than
        // hiding. QTRY_VERIFY keeps events running in case the deletion is deferred.
        QPointer<QDialog> guard(dialog);
        // The first button is close for a notice and ignore for an offer, so neither path opens an
        // address.
        dialog->findChildren<QPushButton*>().first()->click();
        QTRY_VERIFY(guard.isNull());
    }
};

ZV_TEST_MAIN(TestConfigKitDialogs)
#include "tst_config_kit_dialogs.moc"
