/*
 * Checks a calculator keypad for money amounts at three levels: the state that edits the text and
 * computes its value, the mapping from hardware key events to key indexes, and the panel widget
 * that joins the two. Most state tests set a start text, send key indexes to onCellCallback, and
 * compare the resulting text, the toasts and the calls that a Recorder collected from the state's
 * callbacks. The bool returned by a key press tells whether the key was accepted, and the panel
 * passes it on so that a refused key can go elsewhere. The formatter's separators are shared
 * state, so they are set afresh before each test.
 */
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/bill/submit/calculate_panel.h"
#include "ui/bill/submit/calculate_panel_state.h"
#include "ui/bill/submit/input_cell.h"
#include "ui/bill/submit/keyboard_map.h"

#include <QKeyEvent>
#include <QSignalSpy>

#include <limits>

using namespace zv;
using namespace zv::test;

namespace {

using P = CalculatePanelState;

/// The key index of one character of a key script: digits, "." the decimal
/// point, "+", "-", "<" delete, "S" save, "A" again.
int keyOf(QChar c)
{
    if (c.isDigit()) {
        const int d = c.digitValue();
        // Zero lies outside the three rows of digits 1 to 9, and the formula below would start
        // from -1 for it.
        if (d == 0)
            return P::kZero;
        // Keys are numbered row by row, four to a row, with the digits in the first three columns.
        // For 5, (5 - 1) / 3 * 4 = 4 plus (5 - 1) % 3 = 1 gives index 5; for 9 it is 8 + 2 = 10.
        return (d - 1) / 3 * 4 + (d - 1) % 3;
    }
    switch (c.unicode()) {
    case '.':
        return P::kDecimal;
    case '+':
        return P::kPlus;
    case '-':
        return P::kMinus;
    case '<':
        return P::kDelete;
    case 'S':
        return P::kSave;
    case 'A':
        return P::kAgain;
    default:
        // onCellCallback refuses -1, so an unknown character in a script presses nothing instead
        // of some other key.
        return -1;
    }
}

// Collects what the state reports. The callbacks made by params() hold this object's address, so a
// Recorder must stay in place and outlive the state built from it; the tests declare it first,
// which destroys it last.
struct Recorder
{
    // Value and text after each accepted editing key, in the order of the presses.
    QList<std::pair<double, QString>> changes;
    // The flag is true for the again key and false for save; the number is the computed value of
    // the entry.
    QList<std::pair<bool, double>> saves;

    // With showMore false the state refuses the again key.
    P::Params params(double initValue = 0, bool showMore = true)
    {
        P::Params p;
        p.initValue = initValue;
        p.showMore = showMore;
        p.onValueChanged = [this](double v, const QString& t) { changes.append({v, t}); };
        p.onSave = [this](bool more, double v) { saves.append({more, v}); };
        return p;
    }
};

} // namespace

// Qt Test runs the private slots as tests and calls init() before each one, once per data row. A
// slot whose name ends in "_data" fills the table that the test of the same name reads with
// QFETCH, by column name. As the Q_OBJECT class is defined in a .cpp file, its .moc has to be
// included below the class.
class TestCalculatePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The first argument is the decimal symbol. commaDecimalSymbol() swaps the two and does
        // not restore them, so without this reset the tests after it would read and write amounts
        // with a comma.
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
    }

    void digitsOfTheKeys()
    {
        // Position is the key index: 13 is the zero, and -1 marks the keys that are not digits.
        // The list needs an entry for each index below kKeyCount, as at() must not be called past
        // the end.
        const QList<int> expected = {1, 2, 3, -1, 4, 5, 6, -1, 7, 8, 9, -1, -1, 0, -1, -1};
        for (int i = 0; i < P::kKeyCount; ++i)
            QCOMPARE(P::digitOf(i), expected.at(i));
    }

    void calculateValue_data()
    {
        // An operator with nothing to its right leaves the left operand as the value, so "8-" is
        // 8. A result below zero is raised to zero: 3 - 5 = -2 gives 0.0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("plain") << "12.5" << 12.5;
        QTest::newRow("sum without binary noise") << "0.1+0.2" << 0.3;
        QTest::newRow("open plus") << "8+" << 8.0;
        QTest::newRow("open minus") << "8-" << 8.0;
        QTest::newRow("difference") << "10-2.5" << 7.5;
        QTest::newRow("negative becomes zero") << "3-5" << 0.0;
        QTest::newRow("not a number") << "abc" << 0.0;
        QTest::newRow("decimal point alone") << "5." << 5.0;
    }
    void calculateValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a small relative difference, but none against zero, so the rows
        // expecting 0.0 need exactly that.
        QCOMPARE(P::calculateValue(text), value);
    }

    void calculateValueOfNothing()
    {
        // A missing text counts as zero, like an empty one.
        QCOMPARE(P::calculateValue(std::nullopt), 0.0);
    }

    void keys_data()
    {
        // Each row presses the characters of "keys" one after the other on top of "start". An
        // empty "toast" means that none may appear.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toast");

        const QString longNumber = S::calculator_two_long_number();
        const QString decimals = S::calculator_two_long_digital();
        QTest::newRow("zero stays zero") << "0" << "0" << "0" << QString();
        QTest::newRow("zero replaced") << "0" << "5" << "5" << QString();
        QTest::newRow("digits append") << "0" << "123" << "123" << QString();
        QTest::newRow("eight digits then refused") << "12345678" << "9" << "12345678" << longNumber;
        // The limit of eight digits holds for the part before the point, so a full whole part
        // still takes a point and decimals.
        QTest::newRow("decimal after eight digits") << "12345678" << ".9" << "12345678.9" << QString();
        QTest::newRow("two decimals") << "1.2" << "3" << "1.23" << QString();
        QTest::newRow("third decimal refused") << "1.23" << "4" << "1.23" << decimals;
        QTest::newRow("second point refused") << "1.2" << "." << "1.2" << QString();
        // Such a text can be set but not typed. The whole part is checked even though the new
        // digit would be a decimal, so the toast is the one for long numbers.
        QTest::newRow("ten digits before the point") << "1234567890.5" << "1" << "1234567890.5" << longNumber;
        QTest::newRow("nine digits before the point") << "123456789.5" << "1" << "123456789.5" << longNumber;
        // "0.00" counts as an empty amount: the first digit replaces it whole instead of being
        // refused as a third decimal.
        QTest::newRow("operator on an empty hint") << "0.00" << "5" << "5" << QString();
        // A second operator first works out the open sum and then starts a new one. 9.99 + 0.01 =
        // 10 is whole and is written bare, while 12.3 + 4 = 16.3 has a fraction and is written
        // with two decimals, "16.30".
        QTest::newRow("plus evaluates and rounds") << "9.99+0.01" << "+" << "10+" << QString();
        QTest::newRow("minus evaluates with decimals") << "12.3+4" << "-" << "16.30-" << QString();
        QTest::newRow("plus evaluates with decimals") << "2.5+3" << "+" << "5.50+" << QString();
        QTest::newRow("minus after sum") << "5+3" << "-" << "8-" << QString();
        QTest::newRow("operator replaced") << "4-" << "+" << "4+" << QString();
        QTest::newRow("same operator kept") << "5+" << "+" << "5+" << QString();
        // 7 - 9 = -2 is below zero, so the entry falls back to "0" and the pressed operator is
        // dropped as well.
        QTest::newRow("negative result resets") << "7-9" << "+" << "0" << QString();
        QTest::newRow("no operator after zero") << "0" << "+" << "0" << QString();
        QTest::newRow("right operand starts") << "5+" << "7" << "5+7" << QString();
        // A lone "0" is replaced by the next digit on the left of the operator but kept on the
        // right, giving "07".
        QTest::newRow("right operand keeps its zero") << "5+0" << "7" << "5+07" << QString();
        // A point with no digit before it brings its own leading zero.
        QTest::newRow("point on empty right operand") << "5+" << "." << "5+0." << QString();
        QTest::newRow("second point in right operand") << "5+0." << "." << "5+0." << QString();
        QTest::newRow("right operand decimals") << "5+1.2" << "3" << "5+1.23" << QString();
        QTest::newRow("right operand third decimal") << "5+1.23" << "4" << "5+1.23" << decimals;
        // The second operand has the first one's limits.
        QTest::newRow("right operand eighth digit") << "5+1234567" << "8" << "5+12345678" << QString();
        QTest::newRow("right operand ninth digit") << "5+12345678" << "9" << "5+12345678" << longNumber;
        QTest::newRow("right operand decimal after eight digits") << "5+12345678" << ".9" << "5+12345678.9" << QString();
        // The point in the left operand must not make the right one look as if it were already in
        // its decimals: the right operand has eight whole digits of its own and is full.
        QTest::newRow("long right operand after its point")
            << "99999999.9+99999999" << "9" << "99999999.9+99999999" << longNumber;
        QTest::newRow("minus operand ninth digit") << "5-12345678" << "0" << "5-12345678" << longNumber;
        // 99999999.99 + 0.01 = 100000000 has nine digits. The operator is refused and both
        // operands stay in the text, so nothing typed is lost.
        QTest::newRow("sum beyond eight digits") << "99999999.99+0.01" << "+" << "99999999.99+0.01" << longNumber;
        QTest::newRow("sum beyond eight digits with minus")
            << "99999999.99+99999999.99" << "-" << "99999999.99+99999999.99" << longNumber;
        // Removing the last character leaves "0", not an empty text.
        QTest::newRow("delete") << "7" << "<" << "0" << QString();
        QTest::newRow("delete operator") << "12+" << "<" << "12" << QString();
        QTest::newRow("delete twice") << "123" << "<<" << "1" << QString();
    }
    void keys()
    {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, toast);
        // Created before the first key, so that a toast from any press of the script is in the
        // list.
        ToastRecorder toasts;
        Recorder rec;
        P state(rec.params());
        // Sets the text as given, without the keypad's limits and without a change report.
        state.setInputText(start);
        for (QChar c : keys)
            state.onCellCallback(keyOf(c));
        QCOMPARE(state.inputText(), text);
        // Comparing whole lists also fails a row whose toast shows up twice.
        QCOMPARE(toasts.texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
    }

    void acceptedKeysReportTheValue()
    {
        Recorder rec;
        P state(rec.params());
        QVERIFY(state.onCellCallback(keyOf('1')));
        QVERIFY(state.onCellCallback(keyOf('2')));
        QVERIFY(state.onCellCallback(keyOf('+')));
        QVERIFY(state.onCellCallback(keyOf('3')));
        // One report per accepted key: "1", "12", "12+" and "12+3". The last one carries 12 + 3 =
        // 15.
        QCOMPARE(rec.changes.size(), 4);
        QCOMPARE(rec.changes.last().first, 15.0);
        QCOMPARE(rec.changes.last().second, QStringLiteral("12+3"));
        // A key that leaves the text as it was still counts.
        state.setInputText(QStringLiteral("0"));
        QVERIFY(state.onCellCallback(keyOf('0')));
        QCOMPARE(rec.changes.size(), 5);
    }

    void refusedKeysReportNothing()
    {
        Recorder rec;
        P state(rec.params());
        // A state built with the value 0 shows "0", where delete has nothing left to remove.
        QVERIFY(!state.onCellCallback(P::kDelete));
        state.setInputText(QStringLiteral("1.5"));
        QVERIFY(!state.onCellCallback(P::kDecimal));
        QVERIFY(rec.changes.isEmpty());
        // One index below the range and one just past it: both are refused.
        QVERIFY(!state.onCellCallback(-1));
        QVERIFY(!state.onCellCallback(P::kKeyCount));
    }

    void saveHandsOverTheValueAndKeepsTheText()
    {
        Recorder rec;
        P state(rec.params());
        state.setInputText(QStringLiteral("12+3.5"));
        QVERIFY(state.onCellCallback(P::kSave));
        QCOMPARE(rec.saves.size(), 1);
        QCOMPARE(rec.saves.first().first, false);
        // The open sum is worked out for the callback, 12 + 3.5 = 15.5, without being written back
        // to the text.
        QCOMPARE(rec.saves.first().second, 15.5);
        // The save flow resets the text once the bill is written; a refused
        // save must find the entry as it was.
        QCOMPARE(state.inputText(), QStringLiteral("12+3.5"));
        // Saving is not an edit, so no change is reported.
        QVERIFY(rec.changes.isEmpty());
        // Save has no time guard.
        QVERIFY(state.onCellCallback(P::kSave));
        QCOMPARE(rec.saves.size(), 2);
    }

    void againGuard_data()
    {
        // Time between two presses of the again key. 300 ms is the shortest gap at which the
        // second press counts, and "saves" is the total of both presses.
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<int>("saves");
        QTest::newRow("199 ms") << qint64(199) << 1;
        QTest::newRow("299 ms") << qint64(299) << 1;
        QTest::newRow("300 ms") << qint64(300) << 2;
        QTest::newRow("one second") << qint64(1000) << 2;
    }
    void againGuard()
    {
        QFETCH(qint64, gapMs);
        QFETCH(int, saves);
        // Time stands still until advanceMs(), so a gap of 299 ms is exactly that and does not
        // grow with the run time of the test.
        FakeClock clock(1'700'000'000'000);
        Recorder rec;
        P state(rec.params());
        state.setInputText(QStringLiteral("8"));
        QVERIFY(state.onCellCallback(P::kAgain));
        clock.advanceMs(gapMs);
        state.setInputText(QStringLiteral("9"));
        QCOMPARE(state.onCellCallback(P::kAgain), saves == 2);
        QCOMPARE(rec.saves.size(), saves);
        QCOMPARE(rec.saves.first(), std::make_pair(true, 8.0));
        QVERIFY(rec.changes.isEmpty());
        // A refused press does not move the guard.
        QCOMPARE(state.lastMoreTime(), saves == 2 ? clock.nowMs() : clock.nowMs() - gapMs);
    }

    void againDisabledWhileEditing()
    {
        Recorder rec;
        P state(rec.params(0, false));
        state.setInputText(QStringLiteral("8"));
        QVERIFY(!state.onCellCallback(P::kAgain));
        QVERIFY(rec.saves.isEmpty());
        QCOMPARE(state.inputText(), QStringLiteral("8"));
    }

    void longPressClears()
    {
        Recorder rec;
        P state(rec.params());
        state.setInputText(QStringLiteral("12+3"));
        // Clears the whole entry in one step, with a single change report rather than one per
        // removed character.
        state.onLongPressDelete();
        QCOMPARE(state.inputText(), QStringLiteral("0"));
        QCOMPARE(rec.changes.size(), 1);
        QCOMPARE(rec.changes.first(), std::make_pair(0.0, QStringLiteral("0")));
    }

    void initText_data()
    {
        // A whole number is written with one decimal, 100 as "100.0", while zero and negative
        // values give a plain "0".
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative") << -5.0 << "0";
        QTest::newRow("whole") << 100.0 << "100.0";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("two decimals") << 0.07 << "0.07";
        // Beyond the keypad (a synced or imported bill): shown in full.
        QTest::newRow("1e20") << 1e20 << "100000000000000000000.0";
    }
    void initText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(P::initText(value), text);
        Recorder rec;
        P state(rec.params(value));
        QCOMPARE(state.inputText(), text);
        // A negative start value becomes 0 in the state, in step with its "0" text.
        QCOMPARE(state.inputValue(), std::max(0.0, value));
    }

    void initTextOfNoNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    }
    void initTextOfNoNumber()
    {
        QFETCH(double, value);
        // Was "inf.0": a text no key could edit and no parser reads.
        QCOMPARE(P::initText(value), QStringLiteral("0"));
        // Neither infinity nor NaN may pass as an amount within the limits, even though
        // comparisons with NaN are false.
        QVERIFY(!P::withinLimits(value));
    }

    void limits_data()
    {
        // The range runs from 0 to 99999999.99, both included. 1e8 is the first value with nine
        // whole digits.
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("within");
        QTest::newRow("zero") << 0.0 << true;
        QTest::newRow("largest") << 99999999.99 << true;
        QTest::newRow("1e8") << 1e8 << false;
        QTest::newRow("1e300") << 1e300 << false;
        QTest::newRow("negative") << -1.0 << false;
    }
    void limits()
    {
        QFETCH(double, value);
        QFETCH(bool, within);
        QCOMPARE(P::withinLimits(value), within);
    }

    void initTextThenTyping()
    {
        Recorder rec;
        P state(rec.params(100));
        QVERIFY(state.onCellCallback(keyOf('5')));
        // The entry opens as "100.0", so a typed digit becomes the second decimal and does not
        // replace the amount.
        QCOMPARE(state.inputText(), QStringLiteral("100.05"));
    }

    void commaDecimalSymbol()
    {
        ZVMoneyFormatter::setSeparators(QStringLiteral(","), QStringLiteral("."));
        QCOMPARE(P::initText(100), QStringLiteral("100,0"));
        QCOMPARE(P::calculateValue(P::initText(100)), 100.0);
        QCOMPARE(P::calculateValue(QStringLiteral("1,5+2,25")), 3.75);
        Recorder rec;
        P state(rec.params());
        // The "." of the script names the decimal key; the symbol that key writes comes from the
        // formatter.
        for (QChar c : QStringLiteral("2.5+3"))
            state.onCellCallback(keyOf(c));
        // The plus key already evaluated "2,5" and rewrote it with two decimals before the 3 was
        // typed.
        QCOMPARE(state.inputText(), QStringLiteral("2,50+3"));
        state.onCellCallback(P::kPlus);
        QCOMPARE(state.inputText(), QStringLiteral("5,50+"));
        // The empty-amount hint uses the same symbol.
        state.setInputText(QStringLiteral("0,00"));
        state.onCellCallback(keyOf('7'));
        QCOMPARE(state.inputText(), QStringLiteral("7"));
    }

    void buttonMargin_data()
    {
        // Width alone does not decide: a window 860 wide and 400 high gets the phone margin of 6,
        // while 820 by 1180 gets 12.
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<int>("margin");
        QTest::addColumn<double>("ratio");
        QTest::newRow("phone portrait") << QSizeF(400, 860) << 6 << 2.0;
        QTest::newRow("phone landscape") << QSizeF(860, 400) << 6 << 5.0;
        QTest::newRow("tablet portrait") << QSizeF(820, 1180) << 12 << 2.5;
        QTest::newRow("tablet landscape") << QSizeF(1024, 768) << 8 << 4.0;
        QTest::newRow("desktop") << QSizeF(1280, 800) << 12 << 5.0;
    }
    void buttonMargin()
    {
        QFETCH(QSizeF, window);
        QFETCH(int, margin);
        QFETCH(double, ratio);
        QCOMPARE(P::getButtonMargin(window), margin);
        QCOMPARE(P::getButtonRatio(window), ratio);
    }

    void keyboardMap_data()
    {
        // The keypad flag matters for two characters: "=" acts as plus and "," as the decimal key
        // when they come from the number pad, while the same keys of the main block are left
        // unmapped (-1).
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("digit 0") << int(Qt::Key_0) << false << "0" << P::kZero;
        QTest::newRow("pad 1") << int(Qt::Key_1) << true << "1" << 0;
        QTest::newRow("digit 6") << int(Qt::Key_6) << false << "6" << 6;
        QTest::newRow("digit 9") << int(Qt::Key_9) << false << "9" << 10;
        QTest::newRow("plus") << int(Qt::Key_Plus) << false << "+" << P::kPlus;
        QTest::newRow("pad equals") << int(Qt::Key_Equal) << true << "=" << P::kPlus;
        QTest::newRow("equals") << int(Qt::Key_Equal) << false << "=" << -1;
        QTest::newRow("minus") << int(Qt::Key_Minus) << true << "-" << P::kMinus;
        QTest::newRow("period") << int(Qt::Key_Period) << false << "." << P::kDecimal;
        QTest::newRow("pad comma") << int(Qt::Key_Comma) << true << "," << P::kDecimal;
        QTest::newRow("comma") << int(Qt::Key_Comma) << false << "," << -1;
        QTest::newRow("enter") << int(Qt::Key_Enter) << true << "\r" << P::kSave;
        QTest::newRow("return") << int(Qt::Key_Return) << false << "\r" << P::kSave;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << false << "" << P::kDelete;
        QTest::newRow("delete") << int(Qt::Key_Delete) << false << "" << P::kDelete;
        // Has no key code of its own here, so the mapping has to go by the event's text.
        QTest::newRow("ideographic full stop") << int(Qt::Key_unknown) << false << QStringLiteral("\u3002")
                                               << P::kDecimal;
        QTest::newRow("letter") << int(Qt::Key_A) << false << "a" << -1;
    }
    void keyboardMap()
    {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(QString, text);
        QFETCH(int, index);
        const QKeyEvent press(QEvent::KeyPress, key, keypad ? Qt::KeypadModifier : Qt::NoModifier, text);
        QCOMPARE(KeyboardMap::indexOf(press).value_or(-1), index);
        const QKeyEvent release(QEvent::KeyRelease, key, keypad ? Qt::KeypadModifier : Qt::NoModifier, text);
        QCOMPARE(KeyboardMap::indexOf(release).value_or(-1), -1);
        // With Ctrl held, even a digit maps to no key, which leaves the combination free for
        // shortcuts.
        const QKeyEvent shortcut(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QCOMPARE(KeyboardMap::indexOf(shortcut).value_or(-1), -1);
    }

    void panelTakesKeys()
    {
        Recorder rec;
        CalculatePanel panel({rec.params(), 0});
        // Sends an event straight to the panel's handler, with no need for a shown or focused
        // window, and returns whether the panel took it.
        const auto press = [&](int key, const QString& text, bool autoRepeat = false) {
            const QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
            return panel.onKeyboardInput(e);
        };
        QVERIFY(press(Qt::Key_1, "1"));
        // A held key keeps typing: the repeated press adds a second "1".
        QVERIFY(press(Qt::Key_1, "1", true));
        QCOMPARE(panel.state().inputText(), QStringLiteral("11"));
        QVERIFY(press(Qt::Key_unknown, QStringLiteral("\u3002")));
        QCOMPARE(panel.state().inputText(), QStringLiteral("11."));
        QVERIFY(!panel.onInputMethodText(QStringLiteral("\u3002"))); // a second point is refused
        QVERIFY(!panel.onInputMethodText(QStringLiteral("x")));
        panel.setInputText(QStringLiteral("0"));
        // Delete on "0" is refused, so the Backspace goes on to others.
        QVERIFY(!press(Qt::Key_Backspace, QString()));
        QVERIFY(!press(Qt::Key_A, "a"));
        const QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, "5");
        QVERIFY(!panel.onKeyboardInput(release));
        QCOMPARE(panel.state().inputText(), QStringLiteral("0"));
    }

    void panelKeys()
    {
        Recorder rec;
        CalculatePanel panel({rec.params(0, false), 1});
        QCOMPARE(panel.cell(P::kAgain)->text(), S::keypad_again());
        QVERIFY(!panel.cell(P::kAgain)->isEnabled());
        QCOMPARE(panel.cell(P::kSave)->text(), S::common_save());
        QCOMPARE(panel.cell(P::kDelete)->accessibleName(), S::common_delete());
        QCOMPARE(panel.cell(P::kDecimal)->text(), QStringLiteral("."));
        // Without a focus policy of its own, a tapped key does not pull the keyboard focus away
        // from the widget that has it.
        QVERIFY(panel.cell(P::kAgain)->focusPolicy() == Qt::NoFocus);

        // Taps go through the same handler.
        panel.cell(4)->click();
        panel.cell(P::kPlus)->click();
        panel.cell(0)->click();
        // Cell 4 is the digit 4 and cell 0 the digit 1, by the numbering that keyOf() uses.
        QCOMPARE(panel.state().inputText(), QStringLiteral("4+1"));
        // The disabled again key does nothing, from a tap or the keyboard.
        panel.cell(P::kAgain)->click();
        QVERIFY(rec.saves.isEmpty());
        // On the delete cell a long press clears the whole entry "4+1" instead of one character.
        panel.cell(P::kDelete)->longPress();
        QCOMPARE(panel.state().inputText(), QStringLiteral("0"));
        panel.cell(P::kSave)->click();
        // Save also works on "0"; the state itself does not refuse an empty amount.
        QCOMPARE(rec.saves.size(), 1);

        // The again key can be switched on after the panel was built.
        panel.setShowMore(true);
        QVERIFY(panel.cell(P::kAgain)->isEnabled());
    }
};

ZV_TEST_MAIN(TestCalculatePanel)
#include "tst_calculate_panel.moc"
