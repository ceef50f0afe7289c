/*
 * Checks the typing rules of the input kit: amounts, host names with IPv4 addresses, and a search
 * field that delays its reports. Rules are called directly with a text, and the amount rule is
 * also driven by key events in a real line edit. The decimal and grouping separators are state
 * shared by the whole process, so a test that changes them relies on the reset that runs after it.
 * Search tests collect reports in a string list through a callback and compare it after real
 * waiting time.
 */
#include "core/zv_money_formatter.h"
#include "support/test_main.h"
#include "ui/kit/input/domain_ip_text_input_formatter.h"
#include "ui/kit/input/money_input.h"
#include "ui/kit/input/precision_limit_formatter.h"
#include "ui/kit/input/search_widget_in_list.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace zv;

class TestKitInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row. Without it a row that makes
    // the comma the decimal separator would leak into later tests, where texts such as "12.34"
    // count on the point.
    void cleanup() { ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(",")); }

    void moneyRule_data();
    void moneyRule();
    void moneyRuleReadsTheSeparatorAtEveryEdit();
    void moneyFieldKeepsTwoDecimalsThenTheLength();
    void moneyFieldTurnsALonePointIntoZeroPoint();

    void hostCheck_data();
    void hostCheck();
    void hostRuleKeepsTheOldTextOnAWrongOne();

    void searchReportsABurstOnce();
    void searchWaitsTheDefaultDelay();
    void searchTypedAndDeletedReportsTheEmptyText();
    void searchClearReportsAtOnceAndDropsThePending();
    void searchClearControlFollowsTheText();
    void searchStartsFromTheTrimmedText();
    void searchGoneBeforeTheWaitEndsReportsNothing();

private:
    // The widget has no parent, so the caller owns it. The callback keeps the bare list pointer:
    // declare the list before the owning pointer, so that it outlives the widget.
    static SearchWidgetInList* makeSearch(QStringList* reports, SearchWidgetInList::Options options = {})
    {
        auto* search = new SearchWidgetInList([reports](const QString& t) { reports->append(t); }, options);
        search->resize(300, 60);
        search->show();
        return search;
    }
};

// On refused rows the result and caret columns are fillers that are not compared. Unfinished texts
// that can still grow into an amount, "-" or "", must be Acceptable, not Intermediate.
void TestKitInput::moneyRule_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursor");

    const QString dot = QStringLiteral(".");
    const QString comma = QStringLiteral(",");
    // -1: the caret is left where the edit put it.
    QTest::newRow("lone point") << dot << "." << true << "0." << 2;
    QTest::newRow("third decimal") << dot << "12.345" << false << "" << -1;
    QTest::newRow("two decimals") << dot << "12.34" << true << "12.34" << -1;
    QTest::newRow("two points") << dot << "1.2.3" << false << "" << -1;
    QTest::newRow("double zero") << dot << "00" << false << "" << -1;
    QTest::newRow("minus double zero") << dot << "-00" << false << "" << -1;
    // A lone separator is completed with a zero, but one straight after a minus is refused, not
    // turned into "-0.5".
    QTest::newRow("minus point") << dot << "-.5" << false << "" << -1;
    QTest::newRow("zero point five") << dot << "0.5" << true << "0.5" << -1;
    QTest::newRow("leading zero") << dot << "05" << true << "05" << -1;
    QTest::newRow("lone minus") << dot << "-" << true << "-" << -1;
    QTest::newRow("negative") << dot << "-12.5" << true << "-12.5" << -1;
    QTest::newRow("empty") << dot << "" << true << "" << -1;
    QTest::newRow("letters") << dot << "12a" << false << "" << -1;
    QTest::newRow("second minus") << dot << "--5" << false << "" << -1;
    QTest::newRow("minus inside") << dot << "5-" << false << "" << -1;
    QTest::newRow("plus") << dot << "+5" << false << "" << -1;
    QTest::newRow("blank") << dot << "1 2" << false << "" << -1;
    QTest::newRow("grouping") << dot << "1,000" << false << "" << -1;
    // Unicode counts U+0663 as a decimal digit, so a rule built on QChar::isDigit would let it in.
    QTest::newRow("other digits") << dot << QString::fromUtf8("\u0663") << false << "" << -1;
    QTest::newRow("comma lone") << comma << "," << true << "0," << 2;
    QTest::newRow("comma decimals") << comma << "1,25" << true << "1,25" << -1;
    QTest::newRow("comma third decimal") << comma << "1,255" << false << "" << -1;
    // The amount reader takes "." for grouping here: 1.5 would be read as 15.
    QTest::newRow("point under comma") << comma << "1.5" << false << "" << -1;
}

// validate takes text and caret by reference and may rewrite both: "." with the caret at 1 comes
// back as "0." with the caret at 2. Rows with -1 expect the caret still at the end of the typed
// text.
void TestKitInput::moneyRule()
{
    QFETCH(QString, separator);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    QFETCH(int, cursor);

    ZVMoneyFormatter::setSeparators(separator, separator == QLatin1String(",") ? QStringLiteral(".")
                                                                               : QStringLiteral(","));
    PrecisionLimitFormatter rule(2);
    QString text = typed;
    int pos = int(typed.size());
    const QValidator::State state = rule.validate(text, pos);
    QCOMPARE(state, accepted ? QValidator::Acceptable : QValidator::Invalid);
    if (accepted) {
        QCOMPARE(text, result);
        QCOMPARE(pos, cursor < 0 ? int(typed.size()) : cursor);
    }
}

// One rule object lives through the change of separator. "1,5" is refused under the point and
// accepted once the comma is set; a rule that stored the separator at construction would fail the
// second check.
void TestKitInput::moneyRuleReadsTheSeparatorAtEveryEdit()
{
    PrecisionLimitFormatter rule(2);
    QString text = QStringLiteral("1,5");
    int pos = 3;
    QCOMPARE(rule.validate(text, pos), QValidator::Invalid);
    ZVMoneyFormatter::setSeparators(QStringLiteral(","), QStringLiteral("."));
    QCOMPARE(rule.validate(text, pos), QValidator::Acceptable);
    QVERIFY(rule.ensureSeparator(QStringLiteral("1,25"), QStringLiteral(",")));
    QVERIFY(!rule.ensureSeparator(QStringLiteral("1,2,5"), QStringLiteral(",")));
}

// Keys arrive one at a time, so the 5 would make "12.345" and is dropped, leaving "12.34". The
// length is a separate limit: of thirteen digits the first twelve stay.
void TestKitInput::moneyFieldKeepsTwoDecimalsThenTheLength()
{
    QLineEdit field;
    installMoneyInput(&field, ZVMoneyFormatter::getInputFormatterForMoney());
    field.show();
    QTest::keyClicks(&field, QStringLiteral("12.345"));
    QCOMPARE(field.text(), QStringLiteral("12.34"));
    QTest::keyClicks(&field, QStringLiteral("x-"));
    QCOMPARE(field.text(), QStringLiteral("12.34"));

    field.clear();
    QTest::keyClicks(&field, QStringLiteral("1234567890123"));
    QCOMPARE(field.text(), QStringLiteral("123456789012"));
}

// The caret matters as much as the text: at 2, "75" lands behind the point and gives "0.75"; left
// at 1, it would give "075.".
void TestKitInput::moneyFieldTurnsALonePointIntoZeroPoint()
{
    QLineEdit field;
    installMoneyInput(&field, MoneyInputLimits{2, 12});
    field.show();
    QTest::keyClick(&field, '.');
    QCOMPARE(field.text(), QStringLiteral("0."));
    QCOMPARE(field.cursorPosition(), 2);
    QTest::keyClicks(&field, QStringLiteral("75"));
    QCOMPARE(field.text(), QStringLiteral("0.75"));
    // Deleting everything leaves an empty field.
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QString());
}

// Two forms pass: dotted labels whose last one has at least two letters, and four digit groups up
// to 255. "1.2.3" fits neither.
void TestKitInput::hostCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("host with hyphen") << "my-host.example.com" << true;
    QTest::newRow("two labels") << "example.cn" << true;
    QTest::newRow("single label") << "localhost" << false;
    QTest::newRow("one-letter top label") << "example.c" << false;
    QTest::newRow("digits in top label") << "example.c0m" << false;
    QTest::newRow("four groups") << "1.2.3.4" << true;
    QTest::newRow("largest groups") << "255.255.255.255" << true;
    QTest::newRow("group above 255") << "256.1.1.1" << false;
    QTest::newRow("three-digit group above 255") << "999.1.1.1" << false;
    QTest::newRow("three groups") << "1.2.3" << false;
    QTest::newRow("four-digit group") << "1000.1.1.1" << false;
    // In Perl-style patterns $ also matches before a final line break, so a check anchored that
    // way would accept this text.
    QTest::newRow("trailing line break") << "example.com\n" << false;
    QTest::newRow("blank inside") << "exa mple.com" << false;
    QTest::newRow("with port") << "example.com:8080" << false;
}

void TestKitInput::hostCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(DomainIPTextInputFormatter().checkValue(text), valid);
}

// Takes the old and the new text and returns the one to keep. Empty passes here although
// checkValue refuses it; otherwise a field could not be emptied.
void TestKitInput::hostRuleKeepsTheOldTextOnAWrongOne()
{
    const DomainIPTextInputFormatter rule;
    QCOMPARE(rule.formatEditUpdate(QStringLiteral("a.com"), QStringLiteral("a.co m")),
             QStringLiteral("a.com"));
    QCOMPARE(rule.formatEditUpdate(QStringLiteral("a.com"), QStringLiteral("a.cn")), QStringLiteral("a.cn"));
    QCOMPARE(rule.formatEditUpdate(QStringLiteral("a.com"), QString()), QString());
}

// Three keys within about 200 ms stay under the stretched wait of 1000 ms, so nothing is reported
// yet after the third. The last pause is longer than a full wait, so a second report would show.
void TestKitInput::searchReportsABurstOnce()
{
    QStringList reports;
    std::unique_ptr<SearchWidgetInList> search(makeSearch(&reports));
    // Keystrokes 100 ms apart must stay well inside the wait even on a
    // loaded machine, so the wait is stretched; the rule is the same.
    search->setReportDelayMs(1000);
    QTest::keyClick(search->lineEdit(), 'a');
    QTest::qWait(100);
    QTest::keyClick(search->lineEdit(), 'b');
    QTest::qWait(100);
    QTest::keyClick(search->lineEdit(), 'c');
    QCOMPARE(reports, QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(reports, QStringList{QStringLiteral("abc")}, 5000);
    QTest::qWait(1200);
    QCOMPARE(reports, QStringList{QStringLiteral("abc")});
}

// The clock starts before the first key, so the measured time includes the whole wait. The blank
// at the end of "tea " must reach the callback untrimmed.
void TestKitInput::searchWaitsTheDefaultDelay()
{
    QStringList reports;
    std::unique_ptr<SearchWidgetInList> search(makeSearch(&reports));
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::keyClicks(search->lineEdit(), QStringLiteral("tea "));
    QTRY_COMPARE(reports, QStringList{QStringLiteral("tea ")});
    QVERIFY(elapsed.elapsed() >= SearchWidgetInList::kReportDelayMs);
    QCOMPARE(SearchWidgetInList::kReportDelayMs, 200);
}

// The text ends as it began, yet one empty report is still due: equality with the text before
// typing must not suppress it.
void TestKitInput::searchTypedAndDeletedReportsTheEmptyText()
{
    QStringList reports;
    std::unique_ptr<SearchWidgetInList> search(makeSearch(&reports));
    search->setReportDelayMs(1000);
    QTest::keyClick(search->lineEdit(), 'a');
    QTest::keyClick(search->lineEdit(), Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(reports, QStringList{QString()}, 5000);
    QTest::qWait(1200);
    QCOMPARE(reports, QStringList{QString()});
}

// The click reports before it returns, so the list is compared without waiting. The pending "abc"
// has to be dropped; three delays, 600 ms, would bring it to light.
void TestKitInput::searchClearReportsAtOnceAndDropsThePending()
{
    QStringList reports;
    std::unique_ptr<SearchWidgetInList> search(makeSearch(&reports));
    QTest::keyClicks(search->lineEdit(), QStringLiteral("abc"));
    auto* clear = search->findChild<QToolButton*>(QStringLiteral("searchClear"));
    QVERIFY(clear);
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(reports, QStringList{QString()});
    QCOMPARE(search->text(), QString());
    QVERIFY(!search->isClearShown());
    QTest::qWait(3 * SearchWidgetInList::kReportDelayMs);
    QCOMPARE(reports, QStringList{QString()});
}

// The control follows the text at once, ahead of the delayed report. The single empty report from
// typing and deleting must still be the only entry after setText.
void TestKitInput::searchClearControlFollowsTheText()
{
    QStringList reports;
    std::unique_ptr<SearchWidgetInList> search(makeSearch(&reports));
    QVERIFY(!search->isClearShown());
    QTest::keyClick(search->lineEdit(), 'x');
    QVERIFY(search->isClearShown());
    QTest::keyClick(search->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!search->isClearShown());
    QTRY_COMPARE(reports, QStringList{QString()});
    // The caller's own text shows the control but reports nothing.
    search->setText(QStringLiteral("rent"));
    QVERIFY(search->isClearShown());
    QTest::qWait(3 * SearchWidgetInList::kReportDelayMs);
    QCOMPARE(reports, QStringList{QString()});
}

// Trimming decides whether the control is shown, not what is stored: two blanks count as no text,
// while " food " shows the control and keeps its blanks.
void TestKitInput::searchStartsFromTheTrimmedText()
{
    QStringList reports;
    std::unique_ptr<SearchWidgetInList> blank(
        makeSearch(&reports, {QStringLiteral("Search"), {}, QStringLiteral("  ")}));
    QVERIFY(!blank->isClearShown());
    QCOMPARE(blank->lineEdit()->placeholderText(), QStringLiteral("Search"));
    std::unique_ptr<SearchWidgetInList> filled(makeSearch(&reports, {{}, {}, QStringLiteral(" food ")}));
    QVERIFY(filled->isClearShown());
    QCOMPARE(filled->text(), QStringLiteral(" food "));
    QCOMPARE(reports, QStringList());
}

// The widget dies with a report pending. The list outlives it, so a late callback would add "ab"
// and be seen.
void TestKitInput::searchGoneBeforeTheWaitEndsReportsNothing()
{
    QStringList reports;
    QPointer<SearchWidgetInList> search(makeSearch(&reports));
    QTest::keyClicks(search->lineEdit(), QStringLiteral("ab"));
    delete search.data();
    QTest::qWait(3 * SearchWidgetInList::kReportDelayMs);
    QCOMPARE(reports, QStringList());
}

ZV_TEST_MAIN(TestKitInput)
#include "tst_kit_input.moc"
