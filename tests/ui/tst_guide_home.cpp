/*
 * Tests how the guide's common questions travel from a JSON asset into a database table and on to
 * the page. Loading compares a stamp of the asset with the stamp kept in KV: a new stamp refills
 * the table, and an equal one leaves it to be read as it stands. Searches then filter by title and
 * keywords. Each test gets its own KV folder, database and asset folder, so the first load of a
 * written asset is a true first start.
 */
#include "core/kv.h"
#include "db/common_question_dao.h"
#include "i18n/s.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/guide/common/common_question_widget.h"
#include "ui/guide/guide_home_page.h"
#include "ui/guide/guide_home_state.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/namedpages/named_pages.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

using namespace zv;
using namespace zv::test;

namespace {

// Keeps the order of the questions, so comparing titles also checks their sequence.
QStringList titles(const QList<CommonQuestion>& questions)
{
    QStringList out;
    for (const CommonQuestion& q : questions)
        out << q.title;
    return out;
}

} // namespace

class TestGuideHome : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> db;
    QString root;

    // Replaces the asset under the test root. The file is closed when it goes out of scope, so the
    // full text is on disk before the next load() reads it.
    void writeAsset(const QByteArray& text)
    {
        QDir().mkpath(root + QStringLiteral("/assets/configs"));
        QFile file(root + QLatin1Char('/') + GuideHomeState::assetPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // The entries come in pairs that expose SQL wildcards: "100%" beside "A 100 dollar bill", and
    // "under_score" beside "underXscore". The last entry has no title, so six entries give five
    // questions. The steps text holds JSON line breaks and splits into three steps.
    static QByteArray sample()
    {
        return "[\n"
               "            {\"title\": \"100% of a bill\", \"answer\": \"a\", \"keywords\": \"percent\"},\n"
               "            {\"title\": \"A 100 dollar bill\", \"steps\": \"one\\ntwo\\nthree\", \"url\": "
               "\"zvgoto://zelvik.com/open_lab\"},\n"
               "            {\"title\": \"It's slow\", \"keywords\": \"speed\"},\n"
               "            {\"title\": \"under_score\"},\n"
               "            {\"title\": \"underXscore\", \"keywords\": \"sync\"},\n"
               "            {\"answer\": \"no title: skipped\"}\n"
               "        ]";
    }

private Q_SLOTS:
    void init()
    {
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("guide")));
        db = std::make_unique<TempDatabase>(QStringLiteral("guide"));
        root = TestEnvironment::newFolder(QStringLiteral("guide-assets"));
        GuideHomeState::assetRootForTests = root;
        NamedPages::reset();
    }
    void cleanup()
    {
        // The asset root is static and outlives the test, so it is cleared here, as are the
        // registered pages.
        GuideHomeState::assetRootForTests.clear();
        NamedPages::reset();
        db.reset();
    }

    void firstStartCopiesTheFile()
    {
        writeAsset(sample());
        GuideHomeState state;
        state.load();
        QCOMPARE(titles(state.questions()), (QStringList{"100% of a bill", "A 100 dollar bill", "It's slow",
                                                         "under_score", "underXscore"}));
        QCOMPARE(KV::getSysString(GuideHomeState::stampKey()), GuideHomeState::builtInStamp());
        QCOMPARE(GuideHomeState::builtInStamp().size(), 32);
        QCOMPARE(CommonQuestionDao().listAll().value().size(), 5);
        QCOMPARE(state.questions().at(1).steps, (QStringList{"one", "two", "three"}));
    }

    // Taken as LIKE wildcards, "100%" would also find the dollar bill, and "r_s" would also find
    // "underXscore". "SYNC" finds a question through its keywords alone and shows that case is
    // ignored. The quote rows check that such text is matched as data and does not end up in the
    // query's syntax.
    void searchMatchesLiterally_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("percent") << "100%" << QStringList{"100% of a bill"};
        QTest::newRow("underscore") << "r_s" << QStringList{"under_score"};
        QTest::newRow("quote") << "it's" << QStringList{"It's slow"};
        QTest::newRow("keywords") << "SYNC" << QStringList{"underXscore"};
        QTest::newRow("title or keywords") << "100" << QStringList{"100% of a bill", "A 100 dollar bill"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        QTest::newRow("injection") << "') OR 1=1 --" << QStringList{};
    }

    void searchMatchesLiterally()
    {
        QFETCH(QString, keyword);
        QFETCH(QStringList, expected);
        writeAsset(sample());
        GuideHomeState state;
        state.load(); // copies
        state.setKeyword(keyword);
        QCOMPARE(titles(state.questions()), expected);
        QCOMPARE(CommonQuestionDao().search(QString()).value().size(), 0);
    }

    void sameStampCopiesNothing()
    {
        writeAsset(sample());
        GuideHomeState state;
        state.load();
        // Removing a row marks the table as different from the file: reading the table gives 4
        // questions, while a fresh copy would give 5 again.
        QVERIFY(CommonQuestionDao().deleteAll({QStringLiteral("title")}, {QStringLiteral("It's slow")}).ok());
        state.load();
        QCOMPARE(state.questions().size(), 4); // read from the table, not the file

        // A new file (a new stamp) replaces the table.
        writeAsset("[{\"title\": \"Only one\"}]");
        state.load();
        QCOMPARE(titles(state.questions()), QStringList{"Only one"});
        QCOMPARE(titles(CommonQuestionDao().listAll().value()), QStringList{"Only one"});
    }

    // Covers an empty file, JSON cut off in the middle, and valid JSON whose top level is an
    // object instead of a list.
    void brokenFileStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("malformed") << QByteArray("[{\"title\": ");
        QTest::newRow("not a list") << QByteArray("{\"title\": \"x\"}");
    }

    void brokenFileStoresNothing()
    {
        QFETCH(QByteArray, text);
        writeAsset(text);
        GuideHomeState state;
        state.load();
        QVERIFY(state.questions().isEmpty());
        // The stamp must stay unset along with the table; otherwise the broken text would be
        // recorded as already copied.
        QCOMPARE(KV::getSysString(GuideHomeState::stampKey()), QString());
        QVERIFY(CommonQuestionDao().listAll().value().isEmpty());
    }

    void shippedFileHasQuestions()
    {
        // Drops the root set in init(), so the shipped asset is read. That asset must hold at
        // least five questions, and exactly one that matches "100%"; adding another match to it
        // breaks this test.
        GuideHomeState::assetRootForTests.clear();
        QVERIFY(GuideHomeState::loadJson().size() >= 5);
        GuideHomeState state;
        state.setKeyword(QStringLiteral("100%"));
        state.setKeyword(QStringLiteral("100%"));
        QCOMPARE(state.questions().size(), 1);
    }

    void pageShowsQuestionsAndSearches()
    {
        writeAsset(sample());
        // Registration has to come before build(), because init() has emptied the page registry.
        GuideHomePage::registerPages();
        auto* page = qobject_cast<GuideHomePage*>(NamedPages::build(PageNames::kGuideHome));
        QVERIFY(page);
        PageHost host(page, {400, 860});
        QCOMPARE(page->list()->rowCount(), 6); // the empty button slot, then five questions
        QCOMPARE(page->search()->lineEdit()->placeholderText(), S::guide_search());
        // The search field reports typing after a delay; the shorter one keeps the wait below
        // brief. Two rows are then the button slot and the single match.
        page->search()->setReportDelayMs(50);
        QTest::keyClicks(page->search()->lineEdit(), QStringLiteral("100%"));
        QTRY_COMPARE(page->list()->rowCount(), 2);
    }

    // The optional parts of a card follow its data: without a url there is no "see more" label and
    // no tap, and without an answer its label is null. Code that uses these labels must check for
    // null.
    void questionCard()
    {
        CommonQuestion linked;
        linked.title = QStringLiteral("T");
        linked.answer = QStringLiteral("A");
        linked.steps = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        linked.url = QStringLiteral("zvgoto://zelvik.com/open_lab");
        CommonQuestionWidget withUrl(linked);
        QCOMPARE(withUrl.stepLabels().size(), 3);
        QVERIFY(withUrl.seeMoreLabel());
        QCOMPARE(withUrl.seeMoreLabel()->text(), S::common_see_more());
        QVERIFY(withUrl.hasTap());
        CommonQuestion plain;
        plain.title = QStringLiteral("P");
        CommonQuestionWidget without(plain);
        QVERIFY(!without.seeMoreLabel());
        QVERIFY(!without.answerLabel());
        QVERIFY(!without.hasTap());
    }
};

ZV_TEST_MAIN(TestGuideHome)
#include "tst_guide_home.moc"
