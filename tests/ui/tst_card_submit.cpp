/*
 * Drives the card editor through its own widgets and checks what it shows, what it posts and what
 * it leaves in the local card table. init() builds a fixture with a test server for each run,
 * openEditor() puts the editor over a root page, and onSave() starts a submit whose reply arrives
 * through the event loop. Tests of a successful save hold a QPointer and wait until it is null,
 * the sign that the editor has closed, before they read the request log or the table. checks()
 * calls the form's validation directly and needs no editor.
 */
#include "core/event_bus.h"
#include "db/card_dao.h"
#include "i18n/s.h"
#include "support/card_screen_fixture.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "ui/card/card_helper.h"
#include "ui/card/submit/card_form_field.h"
#include "ui/card/submit/card_submit.h"
#include "ui/card/submit/card_submit_form.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kEditorUser = QStringLiteral("42");

// The card travels as JSON text in the form field v. Text that does not parse gives an empty
// object, in which value("id").toInteger() is 0, so a check for id 12 or -1 fails instead of
// crashing.
QJsonObject sentCard(const ServerRequest& request)
{
    return QJsonDocument::fromJson(request.field(QStringLiteral("v")).toUtf8()).object();
}

} // namespace

class TestCardSubmit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CardScreenFixture> m_fx;
    std::unique_ptr<PageHost> m_host;
    QWidget* m_root = nullptr;

    /// The editor pushed over a root page in a phone-sized window.
    CardSubmit* openEditor(const std::optional<Card>& card = std::nullopt, QSize size = {400, 860})
    {
        m_root = new QWidget;
        m_host = std::make_unique<PageHost>(m_root, size);
        CardSubmit* editor = CardSubmit::show(m_root, card);
        // QVERIFY returns from the function it stands in, which needs a void return type. The
        // lambda supplies one inside a function that returns a pointer; a failure is recorded but
        // leaves just the lambda.
        [&] { QVERIFY(editor); }();
        [&] { QTRY_VERIFY(editor->isVisible()); }();
        QTest::qWait(20); // the fields are filled after the first frame
        return editor;
    }

private Q_SLOTS:
    // Runs before each test function and again for each data row, so every row starts with a
    // fixture of its own. A failed QVERIFY here makes Qt Test skip the test body.
    void init()
    {
        m_fx = std::make_unique<CardScreenFixture>(kEditorUser, QStringLiteral("card_submit"));
        QVERIFY(m_fx->ready());
    }
    void cleanup()
    {
        // The host goes first, while the server and the table the editor works with still exist.
        m_host.reset();
        m_fx.reset();
    }

    // lines is a lower bound for the viewport's height, so a font that wraps the second remark
    // into three lines still passes.
    void aLongRemarkShowsItsLinesWhole_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << QStringLiteral("long-term account") << 1;
        QTest::newRow("two lines") << QStringLiteral("salary card for the monthly pay, the rent and the car loan")
                                   << 2;
    }
    void aLongRemarkShowsItsLinesWhole()
    {
        QFETCH(QString, remark);
        QFETCH(int, lines);
        // The application's style sheet gives text fields padding and an
        // underline: the editor must make room for them too.
        ThemeHelper::applyTheme(AppTheme::build(false));
        Card old = CardScreenFixture::card(kEditorUser, 12, 3, "1234567890", "Huatai", "Lin", remark, 3);
        CardSubmit* editor = openEditor(old);
        QPlainTextEdit* text = editor->remarkField()->textEdit();
        QVERIFY(text);
        const int lineHeight = QFontMetrics(text->font()).lineSpacing();
        // As tall as its lines, scrolled to none of them: every line in view.
        QTRY_VERIFY2(text->viewport()->height() >= lines * lineHeight,
                     qPrintable(QStringLiteral("%1 < %2").arg(text->viewport()->height()).arg(lines * lineHeight)));
        // The scroll bar goes with the layout pass after the height: on a
        // loaded machine that pass comes a moment later.
        QTRY_VERIFY(!text->verticalScrollBar()->isVisible());
        // A hidden bar can still hold a scrolled position, with the first line out of view; zero
        // rules that out.
        QCOMPARE(text->verticalScrollBar()->value(), 0);
    }

    // smaller tells whether the number must be drawn in a smaller font than the holder field.
    // Thirty digits come to 37 characters with their 7 group spaces and must shrink on both
    // phones; sixteen come to 19 and must keep the normal size.
    void aStoredNumberShowsWhole_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("thirty digits, phone") << QStringLiteral("123456789012345678901234567890") << QSize(400, 860)
                                              << true;
        QTest::newRow("thirty digits, narrow phone") << QStringLiteral("123456789012345678901234567890")
                                                     << QSize(360, 740) << true;
        QTest::newRow("sixteen digits, phone") << QStringLiteral("6222020123456789") << QSize(400, 860) << false;
    }
    void aStoredNumberShowsWhole()
    {
        QFETCH(QString, number);
        QFETCH(QSize, window);
        QFETCH(bool, smaller);
        ThemeHelper::applyTheme(AppTheme::build(false));
        Card old = CardScreenFixture::card(kEditorUser, 12, 3, number, "Huatai", "Lin", "", 3);
        CardSubmit* editor = openEditor(old, window);
        QLineEdit* line = editor->numberField()->lineEdit();
        QVERIFY(line);
        QCOMPARE(line->text(), CardHelper::spacedNumber(number));
        // Every digit in view: the text fits the field, smaller only when it must.
        QTRY_VERIFY2(line->fontMetrics().horizontalAdvance(line->text()) <= line->width() - 5,
                     qPrintable(QStringLiteral("%1 in %2").arg(line->fontMetrics().horizontalAdvance(line->text()))
                                    .arg(line->width())));
        // The holder field is the reference for the normal size. QFontInfo gives the pixel size
        // really used, whereas QFont::pixelSize() is -1 for a font set in points.
        const QFont field = editor->holderField()->lineEdit()->font();
        QCOMPARE(QFontInfo(line->font()).pixelSize() < QFontInfo(field).pixelSize(), smaller);
        // QLineEdit::setText() leaves the cursor at the end and scrolls to it, so the start of a
        // long number could be hidden. The cursor at 0 keeps the first digit in view, and the
        // cursor rectangle read below is then that digit's position.
        QCOMPARE(line->cursorPosition(), 0);
        // Nothing scrolled: the first digit is drawn at the field's start.
        QVERIFY(line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < line->width() / 4);
    }

    // An edited card goes out with its own id 12, but with a sort of 0 and an explicit null
    // createtime. Card 12 has to be in the local table once the editor has closed.
    void editSendsOwnIdSortZeroNoTime()
    {
        Card old = CardScreenFixture::card(kEditorUser, 12, 1, "6222020123456789", "ICBC", "Li", "old", 3);
        m_fx->storeOnServer({old});
        CardSubmit* editor = openEditor(old);
        QCOMPARE(editor->numberField()->text(), QStringLiteral("6222 0201 2345 6789"));
        QCOMPARE(editor->bankField()->text(), QStringLiteral("ICBC"));
        QCOMPARE(editor->remarkField()->text(), QStringLiteral("old"));
        QCOMPARE(editor->typeRow()->trailingLabel()->text(), S::card_type_credit());
        int events = 0;
        EventBus::eventBus().addListener(QStringLiteral("card.submit"), [&events](const QVariant&) { ++events; });
        QPointer<CardSubmit> alive(editor);
        editor->onSave();
        // Checked before the event loop runs again: the reply cannot have been handled yet, so the
        // submit must still be under way.
        QVERIFY(editor->isSaving());
        QTRY_VERIFY(!alive);
        const QList<ServerRequest> sent = m_fx->env.api->server.requestsTo(QStringLiteral("usercard/submit"));
        QCOMPARE(sent.size(), 1);
        const QJsonObject v = sentCard(sent.first());
        QCOMPARE(v.value("id").toInteger(), 12);
        QCOMPARE(v.value("sort").toInteger(), 0);
        // isNull() is true for a null that was sent and false for a missing key, so the key has to
        // be present.
        QVERIFY(v.value("createtime").isNull());
        QCOMPARE(v.value("cardno").toString(), QStringLiteral("6222020123456789"));
        QCOMPARE(v.value("userid").toString(), kEditorUser);
        QCOMPARE(v.value("type").toInt(), 1);
        QCOMPARE(events, 1);
        const DbResult<std::optional<Card>> stored = CardDao().findById(12);
        QVERIFY(stored.ok() && stored.value());
        QCOMPARE(stored.value()->bank, std::optional<QString>("ICBC"));
    }

    // A card without an id is posted as -1. The row in the local table has to carry kFirstCardId,
    // the id the server's store gives its first card, and not the -1.
    void newCardGetsIdMinusOne()
    {
        CardSubmit* editor = openEditor();
        QCOMPARE(editor->type(), 0);
        editor->bankField()->setText(QStringLiteral("  CMB  "));
        QTest::keyClicks(editor->numberField()->lineEdit(), QStringLiteral("4111111111111111"));
        QPointer<CardSubmit> alive(editor);
        editor->onSave();
        QTRY_VERIFY(!alive);
        const ServerRequest sent = m_fx->env.api->server.requestsTo(QStringLiteral("usercard/submit")).first();
        const QJsonObject v = sentCard(sent);
        QCOMPARE(v.value("id").toInteger(), -1);
        QCOMPARE(v.value("bank").toString(), QStringLiteral("CMB"));
        QCOMPARE(v.value("owner").toString(), QString());
        QCOMPARE(m_fx->cards.cardsOf(kEditorUser).size(), 1);
        const DbResult<QList<Card>> local = CardDao().listOfUser(kEditorUser);
        QCOMPARE(local.value().size(), 1);
        QCOMPARE(local.value().first().id, CardService::kFirstCardId);
    }

    // What is not a digit is dropped, then a space is put between groups of four. 6222a0201 2345
    // keeps twelve digits and shows three groups; the typed space does not add a second one.
    void numberFieldFormats_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters and spaces dropped") << "6222a0201 2345" << "6222 0201 2345";
        QTest::newRow("groups of four") << "12345678" << "1234 5678";
        QTest::newRow("signs dropped") << "12-34/56" << "1234 56";
        QTest::newRow("thirty digits") << QString(30, '9') << CardHelper::spacedNumber(QString(30, '9'));
        QTest::newRow("a thirty-first digit is refused") << QString(31, '8')
                                                         << CardHelper::spacedNumber(QString(30, '8'));
    }
    void numberFieldFormats()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        CardSubmit* editor = openEditor();
        QTest::keyClicks(editor->numberField()->lineEdit(), typed);
        QCOMPARE(editor->numberField()->text(), shown);
    }

    // insert() hands over the whole text in one step, as a paste does, so the formatting has to
    // clean a mixed string and not just a single key.
    void pastedTextKeepsDigits()
    {
        CardSubmit* editor = openEditor();
        QLineEdit* field = editor->numberField()->lineEdit();
        field->insert(QStringLiteral("No. 6222-0201 x2345"));
        QCOMPARE(field->text(), QStringLiteral("6222 0201 2345"));
    }

    // A group space is not a character the user can delete: the key takes the digit beyond it, and
    // the rest is grouped again.
    void deletingStepsOverGroupSpaces()
    {
        CardSubmit* editor = openEditor();
        QLineEdit* field = editor->numberField()->lineEdit();
        QTest::keyClicks(field, QStringLiteral("12345678"));
        // In 1234 5678 the space is at index 4. Backspace from position 5 removes the 4 before the
        // space, leaving 1235678, shown as 1235 678.
        field->setCursorPosition(5); // after the space
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("1235 678"));
        // Delete from position 4 skips the space and removes the 6 after it, leaving 123578.
        field->setCursorPosition(4); // before the space
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->text(), QStringLiteral("1235 78"));
    }

    void twentySixDigitsSaveWithoutMessage()
    {
        CardSubmit* editor = openEditor();
        editor->bankField()->setText(QStringLiteral("Bank"));
        QTest::keyClicks(editor->numberField()->lineEdit(), QString(26, '5'));
        QPointer<CardSubmit> alive(editor);
        editor->onSave();
        // Read right after onSave(), because the field is gone when the editor closes.
        QVERIFY(!editor->numberField()->error());
        QTRY_VERIFY(!alive);
        const QJsonObject v =
            sentCard(m_fx->env.api->server.requestsTo(QStringLiteral("usercard/submit")).first());
        QCOMPARE(v.value("cardno").toString(), QString(26, '5'));
    }

    // fields lists the failing fields by number, 0 for bank, 1 for number, 2 for holder and 3 for
    // remark; messages has the text for each at the same position.
    void checks_data()
    {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QStringList>("messages");
        const QString tooLongBank =
            S::alert_name_to_large_x_prefix() + "64" + S::alert_name_to_large_x_suffix();
        QTest::newRow("all good, optional ones empty") << "Bank" << "1234" << "" << "" << QList<int>{}
                                                      << QStringList{};
        // Two spaces count as no bank name, since the name is trimmed before it is checked. Both
        // failures are reported together.
        QTest::newRow("empty bank and number")
            << "  " << "" << "" << "" << QList<int>{0, 1} << QStringList{S::alert_no_name(), S::card_no_empty()};
        QTest::newRow("bank of 65") << QString(65, 'b') << "1" << "" << "" << QList<int>{0}
                                    << QStringList{tooLongBank};
        // 68 characters with the spaces, 64 without: the limit applies to the trimmed name.
        QTest::newRow("bank of 64 with spaces around") << "  " + QString(64, 'b') + "  " << "1" << "" << ""
                                                       << QList<int>{} << QStringList{};
        QTest::newRow("31 digits") << "B" << "1234 5678 1234 5678 1234 5678 1234 567" << "" << ""
                                   << QList<int>{1} << QStringList{S::card_no_too_long()};
        // 37 characters, but 30 digits: the spaces do not count towards the limit.
        QTest::newRow("30 digits with spaces") << "B" << CardHelper::spacedNumber(QString(30, '1')) << "" << ""
                                               << QList<int>{} << QStringList{};
        QTest::newRow("holder of 33") << "B" << "1" << QString(33, 'h') << "" << QList<int>{2}
                                      << QStringList{S::card_holder_too_long()};
        QTest::newRow("remark of 129") << "B" << "1" << "" << QString(129, 'r') << QList<int>{3}
                                       << QStringList{S::card_remark_too_long()};
    }
    void checks()
    {
        QFETCH(QString, bank);
        QFETCH(QString, number);
        QFETCH(QString, holder);
        QFETCH(QString, remark);
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, messages);
        const QList<CardSubmitForm::Failure> failures = CardSubmitForm::validate({bank, number, holder, remark});
        QList<int> gotFields;
        QStringList gotMessages;
        for (const CardSubmitForm::Failure& f : failures) {
            gotFields << int(f.field);
            gotMessages << f.message;
        }
        QCOMPARE(gotFields, fields);
        QCOMPARE(gotMessages, messages);
    }

    // A failed check ends the save before anything is sent: the message and the focus go to the
    // failing field, and the server sees no submit.
    void emptyNumberShowsMessageAndFocus()
    {
        CardSubmit* editor = openEditor();
        editor->bankField()->setText(QStringLiteral("Bank"));
        editor->onSave();
        QCOMPARE(editor->numberField()->error(), std::optional<QString>(S::card_no_empty()));
        QVERIFY(!editor->bankField()->error());
        QVERIFY(!editor->holderField()->error());
        // QWidget::focusWidget() names the focus child inside this window, so the check holds even
        // when the platform has not made the window active.
        QCOMPARE(m_host->widget.focusWidget(), editor->numberField()->lineEdit());
        QVERIFY(!editor->isSaving());
        QCOMPARE(m_fx->cards.calls(QStringLiteral("submit")), 0);
    }

    void refusedSubmitKeepsForm()
    {
        m_fx->cards.failWith(QStringLiteral("submit"), 1002);
        // The reply is held back for 100 ms, which keeps the submit under way while the second
        // onSave() and the loading state are checked.
        m_fx->cards.delay(QStringLiteral("submit"), 100);
        CardSubmit* editor = openEditor();
        editor->bankField()->setText(QStringLiteral("Bank"));
        QTest::keyClicks(editor->numberField()->lineEdit(), QStringLiteral("1234"));
        editor->onSave();
        editor->onSave(); // a second tap while sending
        QVERIFY(editor->saveButton()->isLoading());
        QTRY_VERIFY(!editor->isSaving());
        QCOMPARE(m_fx->cards.calls(QStringLiteral("submit")), 1);
        QVERIFY(!editor->saveButton()->isLoading());
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->numberField()->text(), QStringLiteral("1234"));
        QCOMPARE(editor->bankField()->text(), QStringLiteral("Bank"));
        QVERIFY(CardDao().listOfUser(kEditorUser).value().isEmpty());
    }

    // An accepted submit whose reply has no card still closes the editor, but there is no card to
    // announce, so card.submit listeners hear nothing.
    void replyWithoutCardClosesWithoutEvent()
    {
        m_fx->cards.setSubmitWithoutCard(true);
        int events = 0;
        EventBus::eventBus().addListener(QStringLiteral("card.submit"), [&events](const QVariant&) { ++events; });
        CardSubmit* editor = openEditor();
        editor->bankField()->setText(QStringLiteral("Bank"));
        QTest::keyClicks(editor->numberField()->lineEdit(), QStringLiteral("1234"));
        QPointer<CardSubmit> alive(editor);
        editor->onSave();
        QTRY_VERIFY(!alive);
        QCOMPARE(events, 0);
    }

    // Type 0, the default, labels the field as a bank; type 3 is securities and switches label and
    // hint to the bond texts.
    void typeChooserSwitchesBankField()
    {
        CardSubmit* editor = openEditor();
        QCOMPARE(editor->bankField()->label(), S::common_bank());
        QCOMPARE(editor->bankField()->hint(), S::card_bank_hint());
        ModalOverlay* sheet = editor->chooseType();
        QVERIFY(sheet);
        auto* list = sheet->findChild<SimpleOptionListSheet*>();
        QVERIFY(list);
        QTRY_VERIFY(!sheet->findChildren<QWidget*>().isEmpty());
        // The type is set directly, not by tapping a row, so the label change is checked apart
        // from the sheet.
        editor->setType(3);
        QCOMPARE(editor->bankField()->label(), S::common_bond());
        QCOMPARE(editor->bankField()->hint(), S::card_bond_hint());
        QCOMPARE(editor->typeRow()->trailingLabel()->text(), S::card_type_securities());
    }

    void desktopOpensDialog()
    {
        CardSubmit* editor = openEditor(std::nullopt, {1280, 800});
        QVERIFY(ModalOverlay::enclosing(editor));
    }
};

ZV_TEST_MAIN(TestCardSubmit)
#include "tst_card_submit.moc"
