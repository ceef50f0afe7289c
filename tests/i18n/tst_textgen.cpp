/*
 * Runs the text generator as a child process on small JSON files and checks what it reports and
 * writes. Each broken input is a table row that must end in exit code 1 with a given fragment on
 * standard error. One good input, spread over two languages and four files, must yield getters, a
 * catalogue source and a JSON table per language. Both tests go through one helper, which reports
 * a run that could not be carried out as exit code -1, so it passes for neither a refusal nor a
 * success.
 */
#include "i18n/text_build_locations.h"

#include "support/test_environment.h"
#include "support/test_files.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

using TextFiles = QMap<QString, QByteArray>;

struct GenRun
{
    // Stays -1 when a file cannot be written or the process does not finish; the tests expect 0 or
    // 1, so such a run fails them.
    int exitCode = -1;
    QString errors;
    QString outDir;
};

/// Writes the files ("lang/name.json" -> content) and runs the generator on them.
GenRun runGenerator(const TextFiles& files)
{
    // Counts up across calls, so every table row asks for a folder name of its own.
    static int counter = 0;
    const QString root = zv::test::TestEnvironment::newFolder(u"textgen%1"_s.arg(++counter));
    QStringList args{root + u"/out"_s};
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString path = root + u"/in/"_s + it.key();
        // QFile creates no folders, so the language folder must exist before the open.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
            return {};
        // The language is the part before the first slash: "en/a.json" is passed as "en:" plus the
        // full path. The file object ends with each pass, which flushes and closes it before the
        // generator reads it.
        args << it.key().section(u'/', 0, 0) + u':' + path;
    }
    QProcess process;
    process.start(QStringLiteral(ZV_TEXTGEN_PATH), args);
    // Also false when the program could not be started, not just after 30 seconds.
    if (!process.waitForFinished(30000))
        return {};
    // An exit code means nothing after a crash, so that case becomes -1 too.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), root + u"/out"_s};
}

} // namespace

class TestTextgen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this first, then runs rejectsBrokenFiles once for each row.
    void rejectsBrokenFiles_data();
    void rejectsBrokenFiles();
    void generatesAccessorAndTables();
};

void TestTextgen::rejectsBrokenFiles_data()
{
    QTest::addColumn<TextFiles>("files");
    QTest::addColumn<QString>("message");

    using Files = TextFiles;
    // The second "spend" stands on the third line of the text, hence "a.json:3".
    QTest::newRow("key twice in one file")
        << Files{{u"en/a.json"_s, "{\n \"spend\": \"Expense\",\n \"spend\": \"Spend\"\n}"}}
        << u"a.json:3: error: key \"spend\" is defined twice (first at"_s;
    QTest::newRow("key in two files of a language")
        << Files{{u"en/a.json"_s, R"({"spend": "Expense"})"}, {u"en/b.json"_s, R"({"spend": "Expense"})"}}
        << u"key \"spend\" is defined twice"_s;
    QTest::newRow("Chinese key without English")
        << Files{{u"en/a.json"_s, R"({"spend": "Expense"})"}, {u"zh/a.json"_s, R"({"income": "收入"})"}}
        << u"key \"income\" has no English text"_s;
    QTest::newRow("key not snake case") << Files{{u"en/a.json"_s, R"({"Spend-Now": "x"})"}}
                                        << u"key \"Spend-Now\" is not lower-case snake case"_s;
    QTest::newRow("key starting with a digit")
        << Files{{u"en/a.json"_s, R"({"1spend": "x"})"}} << u"is not lower-case snake case"_s;
    QTest::newRow("text not a string")
        << Files{{u"en/a.json"_s, R"({"spend": 1})"}} << u"the text of \"spend\" is not a JSON string"_s;
    QTest::newRow("nested object") << Files{{u"en/a.json"_s, R"({"spend": {"a": "b"}})"}}
                                   << u"is not a JSON string"_s;
    QTest::newRow("unterminated") << Files{{u"en/a.json"_s, R"({"spend": "Expense)"}} << u"unterminated"_s;
    QTest::newRow("trailing comma") << Files{{u"en/a.json"_s, R"({"spend": "Expense",})"}}
                                    << u"expected '\"'"_s;
    QTest::newRow("not an object") << Files{{u"en/a.json"_s, R"(["spend"])"}} << u"expected '{'"_s;
    QTest::newRow("content after the object")
        << Files{{u"en/a.json"_s, R"({"spend": "x"} {})"}} << u"unexpected content after the object"_s;
    QTest::newRow("invalid UTF-8") << Files{{u"en/a.json"_s, "{\"spend\": \"\xff\"}"}}
                                   << u"not valid UTF-8"_s;
    // The raw string passes the escape on as JSON text; a high surrogate followed by "x" has no
    // partner.
    QTest::newRow("lone surrogate") << Files{{u"en/a.json"_s, R"({"spend": "\ud800x"})"}}
                                    << u"lone surrogate"_s;
    QTest::newRow("raw line break in a text")
        << Files{{u"en/a.json"_s, "{\"spend\": \"a\nb\"}"}} << u"raw control character"_s;
    QTest::newRow("no English") << Files{{u"zh/a.json"_s, R"({"spend": "支出"})"}} << u"no English texts"_s;
    // "delete" is a C++ keyword and gets an underscore as a getter, which collides with the key
    // "delete_".
    QTest::newRow("two keys make one getter") << Files{{u"en/a.json"_s, R"({"delete": "a", "delete_": "b"})"}}
                                              << u"both make the getter delete_()"_s;
}

void TestTextgen::rejectsBrokenFiles()
{
    QFETCH(TextFiles, files);
    QFETCH(QString, message);
    const GenRun run = runGenerator(files);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
}

void TestTextgen::generatesAccessorAndTables()
{
    // The first file starts with a UTF-8 byte order mark, which must be accepted, as must the
    // empty object.
    const GenRun run = runGenerator({
        {u"en/a.json"_s, "\xEF\xBB\xBF{\"spend\": \"Ex\\\"pense\\\\\", \"delete\": \"Delete\"}"},
        {u"en/b.json"_s, R"({"tab_text": "a\tb\n\u4e2d", "empty_text": ""})"},
        {u"zh/a.json"_s, R"({"spend": "支出", "empty_text": "空"})"},
        {u"zh/empty.json"_s, "{ }"},
    });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QString());

    const QByteArray decl = zv::test::readFile(run.outDir + u"/i18n/s_getters.inc"_s);
    QVERIFY(decl.contains("static QString delete_();"));
    QVERIFY(decl.contains("static QString spend();"));
    QVERIFY(decl.contains("static QString empty_text();"));

    // Keys in code-unit order give the ids; control characters become octal escapes.
    const QByteArray defs = zv::test::readFile(run.outDir + u"/i18n/text_catalog.cpp"_s);
    QVERIFY(defs.contains(R"({u"delete", u"Delete"},)"));
    QVERIFY(defs.contains(R"({u"spend", u"Ex\"pense\\"},)"));
    // Octal escapes end after three digits, so the "b" after the tab stays a letter; a hex escape
    // would swallow it.
    QVERIFY(defs.contains("{u\"tab_text\", u\"a\\011b\\012\xE4\xB8\xAD\"},"));
    // Sorted, the keys are delete, empty_text, spend, tab_text, so delete gets 0 and tab_text 3.
    QVERIFY(defs.contains("QString S::delete_() { return MessageRegistry::text(0); }"));
    QVERIFY(defs.contains("QString S::tab_text() { return MessageRegistry::text(3); }"));
    QVERIFY(defs.contains(R"(kLanguages[] = {u"en", u"zh"};)"));

    const QJsonObject en =
        QJsonDocument::fromJson(zv::test::readFile(run.outDir + u"/texts/en.json"_s)).object();
    QCOMPARE(en.size(), 4);
    QCOMPARE(en.value(u"tab_text").toString(), u"a\tb\n中"_s);
    QCOMPARE(en.value(u"spend").toString(), u"Ex\"pense\\"_s);
    const QJsonObject zh =
        QJsonDocument::fromJson(zv::test::readFile(run.outDir + u"/texts/zh.json"_s)).object();
    // The Chinese table holds just its own two keys; delete and tab_text are not filled in from
    // English.
    QCOMPARE(zh.size(), 2);
    QCOMPARE(zh.value(u"empty_text").toString(), u"空"_s);
}

ZV_TEST_MAIN(TestTextgen)
#include "tst_textgen.moc"
