/*
 * Checks the change log dialog: the rows it builds, the language of its entries, the links it
 * opens and how it closes. Most tests build an UpgradeInfoDialog directly and read rows() or click
 * a widget, while a RecordingUrlOpener collects the addresses that would be opened. The last test
 * goes through openSheet() to see the dialog destroyed. Deployment settings, stored values and the
 * server host are shared static state, so init() resets them before each test.
 */
#include "core/deployment_config.h"
#include "core/kv.h"
#include "core/server_host_config.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "ui/kit/changelog/upgrade_info_dialog.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/show_sheet.h"

#include <QLabel>
#include <QPointer>
#include <QUrlQuery>

using namespace zv;
using namespace zv::test;

class TestChangeLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Undoes what earlier tests set, such as the website address and the chosen host. The host
        // caches are cleared last, once the new, empty store is in place.
        DeploymentConfig::reset();
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("changelog")));
        ServerHostConfig::clearCaches();
    }

    void rowsAfterTheTitle()
    {
        UpgradeInfoDialog log;
        const QList<QWidget*> rows = log.rows();
        // Title, description, three group headers and eight entries: 13 rows.
        QCOMPARE(rows.size(), 1 + 1 + 3 + 8);
        QCOMPARE(rows[0]->objectName(), QStringLiteral("changeLogTitleRow"));
        QCOMPARE(rows[1]->objectName(), QStringLiteral("changeLogDescRow"));

        const QColor green(0xFF25B87A), blue(0xFF3792FA), red(0xFFEB595E);
        QStringList headers;
        QList<QColor> dots;
        QStringList texts;
        // Skips the title and description, then sorts the rest by object name; a row of any other
        // kind fails the comparison.
        for (QWidget* row : rows.mid(2)) {
            if (row->objectName() == QStringLiteral("changeLogGroupHeader")) {
                headers << qobject_cast<QLabel*>(row)->text();
            } else {
                QCOMPARE(row->objectName(), QStringLiteral("changeLogEntry"));
                dots << row->findChild<QWidget*>("changeLogDot")->property("dotColor").value<QColor>();
                texts << row->findChild<QLabel*>("changeLogEntryText")->text();
            }
        }
        QCOMPARE(headers, (QStringList{QStringLiteral("🎉") + S::change_log_type_add(),
                                       QStringLiteral("🌻") + S::change_log_type_optimized(),
                                       QStringLiteral("🐞") + S::change_log_type_fixed()}));
        QCOMPARE(dots, (QList<QColor>{green, green, green, blue, blue, red, red, red}));
        QCOMPARE(texts.size(), 8);
        QCOMPARE(texts.first(), S::changelog_new_crypto_icons());
        // Each header comes before its own entries.
        QCOMPARE(rows[2]->objectName(), QStringLiteral("changeLogGroupHeader"));
        // Three green entries fill rows 3 to 5, which puts the second header at 6; two blue ones
        // fill 7 and 8, which puts the third at 9.
        QCOMPARE(rows[6]->objectName(), QStringLiteral("changeLogGroupHeader"));
        QCOMPARE(rows[9]->objectName(), QStringLiteral("changeLogGroupHeader"));
    }

    void entriesFollowTheLanguage()
    {
        // entries() is called anew after each load and has to return text in the current language.
        // The last language loaded stays for later tests, so they compare against S:: instead of
        // literals.
        S::load(AppLocale(QStringLiteral("zh")));
        QCOMPARE(UpgradeInfoDialog::entries().first().text, QStringLiteral("添加资产时，可以选择加密货币图标"));
        S::load(AppLocale(QStringLiteral("en")));
        QCOMPARE(UpgradeInfoDialog::entries().first().text,
                 QStringLiteral("When adding an account, you can choose a cryptocurrency icon"));
    }

    void detailsOpensTheVersionHistory()
    {
        // Created before the click so that it catches the address.
        RecordingUrlOpener opener;
        // The host ends in a slash, and the address expected below has just one before
        // "clientweb".
        ServerHostConfig::updateSelectHost(QStringLiteral("https://api.example.com/"));
        UpgradeInfoDialog log;
        log.show();
        QCOMPARE(log.detailsButton()->text(), S::change_log_all());
        QTest::mouseClick(log.detailsButton(), Qt::LeftButton);
        QCOMPARE(opener.opened.size(), 1);
        QCOMPARE(
            opener.opened[0].toString(),
            QStringLiteral("https://api.example.com/clientweb/versionintro?&zvclient=zelvik&zvvc=1260&os=7"));
    }

    void descriptionOpensTheWebsite()
    {
        RecordingUrlOpener opener;
        DeploymentConfig::set(QStringLiteral("web_home_url"), QStringLiteral("https://www.example.org/"));
        UpgradeInfoDialog log;
        log.resize(420, 600);
        log.show();
        // The row needs its final geometry before the click, because mouseClick() without a
        // position aims at the widget's centre.
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        QWidget* desc = log.rows()[1];
        QVERIFY(desc->findChild<QLabel*>()->text().contains(QStringLiteral("www.example.org")));
        QTest::mouseClick(desc, Qt::LeftButton);
        QCOMPARE(opener.opened.size(), 1);
        const QUrl url = opener.opened[0];
        QCOMPARE(url.host(), QStringLiteral("www.example.org"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("from")), QStringLiteral("changelog"));
    }

    void titleRowClosesTheSheet()
    {
        QWidget window;
        window.resize(400, 860);
        window.show();
        // A QPointer turns null when its object is deleted, which is how the end of this test sees
        // that the sheet has closed.
        QPointer<UpgradeInfoDialog> log;
        QVERIFY(openSheet(&window, [&log](QWidget* context) {
            log = new UpgradeInfoDialog(context);
            return log.data();
        }));
        QVERIFY(log);
        QTest::mouseClick(log->rows()[0], Qt::LeftButton, {}, QPoint(20, 20));
        // Polls because the dialog may be deleted on a later turn of the event loop, not within
        // the click.
        QTRY_VERIFY(!log);
    }
};

ZV_TEST_MAIN(TestChangeLog)

#include "tst_change_log.moc"
