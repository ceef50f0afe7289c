/*
 * Exercises the form for a debt or loan and the page around it, against a test server and a fixed
 * clock. Field values go into the form, buildRequest() checks them and turns them into an asset
 * plus an extra map, and save() sends both; the answer is written to the local tables, announced
 * on the event bus and reported by the submitted signal. Sub-type 51 is a debt with negative
 * money, 52 a loan with positive money. The first tests look at the form and its requests alone,
 * the middle ones at the round trip to the server, and the last ones at the page's rows, its way
 * of opening and its closing.
 */
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "model/book.h"
#include "net/book_manager.h"
#include "support/debt_loan_screen_fixture.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "ui/asset/debtloan/submit/submit_loan_form.h"
#include "ui/asset/debtloan/submit/submit_loan_page.h"
#include "ui/asset/debtloan/submit/submit_loan_presenter_impl.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/input/grapheme_limit.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/elided_label.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/process_button.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSignalSpy>
#include <cmath>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kLoanUser = QStringLiteral("42");

// Makes a name of the given number of emoji. Each one lies outside the 16-bit range and takes two
// QChar units, so 15 emoji have a size() of 30; the name tests depend on this gap between
// characters and units.
QString emojiName(int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QString::fromUcs4(U"\U0001F600");
    return out;
}

// An account that a loan can be paid from or a debt paid into. It exists only in memory until a
// test stores it.
Asset cashAccount(qint64 id, double money, const QString& name)
{
    Asset a(kLoanUser);
    a.assetId = id;
    a.name = name;
    a.icon = QString();
    a.money = money;
    a.createtime = id;
    return a;
}

// An existing debt or loan as an edit receives it. The dates are optional texts so that missing,
// empty and unreadable ones can all be tried.
Asset storedDebt(qint64 id, int stype, const std::optional<QString>& start, const std::optional<QString>& end)
{
    Asset a(kLoanUser);
    a.assetId = id;
    a.name = QStringLiteral("Mia");
    a.icon = QString();
    a.type = Asset::kTypeDebtLoan;
    a.stype = stype;
    // The sign follows the sub-type: -1000 for a debt, 1000 for anything else. The loan part gets
    // the same signed amount.
    a.money = stype == Asset::kSTypeDebt ? -1000 : 1000;
    a.incount = 1;
    a.createtime = 1700000000;
    LoanInfo loan;
    loan.money = a.money;
    loan.totalpay = 0;
    loan.startdate = start;
    loan.enddate = end;
    a.loanInfo = loan;
    return a;
}

QJsonObject toJsonObject(const Asset& a)
{
    return a.toJson();
}

// Records the watched events from its construction on. Both lists grow together, so values.at(i)
// is the payload of names.at(i).
struct EventLog
{
    EventLog()
    {
        for (const QString& name : {QStringLiteral("bill.add"), QStringLiteral("asset.detail_change_single"),
                                    QStringLiteral("asset.submit")}) {
            EventBus::eventBus().addListener(name, [this, name](const QVariant& v) {
                names << name;
                values << v;
            });
        }
    }
    QStringList names;
    QList<QVariant> values;
};

} // namespace

// Makes the type known to Qt's meta-type system, through which the optional columns of the data
// tables are passed.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestSubmitLoan : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DebtLoanScreenFixture> m_fx;

    /// Runs the event loop until the form's save has been answered.
    static void waitAnswered(SubmitLoanForm& form) { QTRY_VERIFY(!form.isSaving()); }

private Q_SLOTS:
    // Each test gets a fresh fixture; if it is not ready, the failed check here makes Qt Test skip
    // the test function.
    void init()
    {
        m_fx = std::make_unique<DebtLoanScreenFixture>(kLoanUser, QStringLiteral("submit_loan"));
        QVERIFY(m_fx->ready());
    }
    void cleanup() { m_fx.reset(); }

    // An invalid QDate in the last column stands for "no end date". The rows for an edit cover a
    // full pair of dates, an empty text, a missing one and one that is no date.
    void initialState_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<std::optional<QString>>("start");
        QTest::addColumn<std::optional<QString>>("end");
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDate>("startDate");
        QTest::addColumn<QDate>("endDate");

        // The date of the fixture's clock, which a new form takes as its start date.
        const QDate today(2026, 12, 15);
        QTest::newRow("new debt") << 51 << false << std::optional<QString>() << std::optional<QString>()
                                  << true << S::title_add_debt() << today << QDate();
        QTest::newRow("new loan") << 52 << false << std::optional<QString>() << std::optional<QString>()
                                  << false << S::title_add_loan() << today << QDate();
        // Only 51 makes a debt; any other sub-type, such as 53 here, is treated as a loan.
        QTest::newRow("other sub-type is a loan")
            << 53 << false << std::optional<QString>() << std::optional<QString>() << false
            << S::title_add_loan() << today << QDate();
        QTest::newRow("edit debt with both dates")
            << 51 << true << std::optional<QString>("2024-03-05") << std::optional<QString>("2025-01-31")
            << true << S::title_edit_debtloan() << QDate(2024, 3, 5) << QDate(2025, 1, 31);
        QTest::newRow("edit loan, empty end date")
            << 52 << true << std::optional<QString>("2024-03-05") << std::optional<QString>("") << false
            << S::title_edit_debtloan() << QDate(2024, 3, 5) << QDate();
        QTest::newRow("edit, empty start keeps today")
            << 51 << true << std::optional<QString>("") << std::optional<QString>() << true
            << S::title_edit_debtloan() << today << QDate();
        QTest::newRow("edit, unreadable start keeps today")
            << 51 << true << std::optional<QString>("soon") << std::optional<QString>() << true
            << S::title_edit_debtloan() << today << QDate();
    }
    // Checks what the form shows before anything is typed: for a new one today's date and an empty
    // name, for an edit the asset's own values. In both cases it starts idle, without an account
    // and with the current book.
    void initialState()
    {
        QFETCH(int, stype);
        QFETCH(bool, edit);
        QFETCH(std::optional<QString>, start);
        QFETCH(std::optional<QString>, end);
        std::optional<Asset> asset;
        if (edit)
            asset = storedDebt(5, stype, start, end);
        // The sub-type given with an edit is ignored: the asset's own counts.
        SubmitLoanForm form(edit ? 99 : stype, asset);
        QTEST(form.isDebt(), "debt");
        QTEST(form.title(), "title");
        QTEST(form.startDate().date(), "startDate");
        QFETCH(QDate, endDate);
        // The optional is tested first, because its date may only be read when there is one.
        QCOMPARE(form.endDate().has_value(), endDate.isValid());
        if (endDate.isValid())
            QCOMPARE(form.endDate()->date(), endDate);
        QCOMPARE(form.name(), edit ? QStringLiteral("Mia") : QString());
        QVERIFY(form.includeInTotal());
        QVERIFY(!form.isSaving());
        QVERIFY(!form.account());
        QCOMPARE(form.book().bookid, BookManager::instance().currentBook().bookid);
    }

    // An asset may come without its loan part and may be left out of the total. The form then
    // falls back to today as the start date and still builds a request.
    void editWithoutLoanDataOrCounting()
    {
        Asset asset = storedDebt(5, 51, std::nullopt, std::nullopt);
        asset.loanInfo.reset();
        asset.incount = 0;
        SubmitLoanForm form(51, asset);
        QVERIFY(!form.includeInTotal());
        QCOMPARE(form.startDate().date(), QDate(2026, 12, 15));
        QVERIFY(!form.endDate());
        const std::optional<SubmitLoanForm::Request> request = form.buildRequest(nullptr);
        QVERIFY(request);
        // A new, empty loan part gets the dates.
        QVERIFY(request->asset.loanInfo);
        QCOMPARE(request->asset.loanInfo->startdate, std::optional<QString>("2026-12-15"));
        // Only the dates are filled in: the new loan part gets no amount, although the asset
        // itself has money of -1000.
        QVERIFY(!request->asset.loanInfo->money);
        QCOMPARE(request->asset.incount, 0);
    }

    // The limits follow the clock at the time of the call. On 2026-12-15 the earliest date is
    // January 1 eight years back (2018), the latest start is the first of the next month
    // (2027-01-01), and the latest end is the first of the current month five years on
    // (2031-12-01).
    void dateBounds()
    {
        QCOMPARE(SubmitLoanForm::earliestDate(), QDateTime(QDate(2018, 1, 1), QTime(0, 0)));
        QCOMPARE(SubmitLoanForm::latestStartDate(), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        QCOMPARE(SubmitLoanForm::latestEndDate(), QDateTime(QDate(2031, 12, 1), QTime(0, 0)));
        // The last minute of a month with 30 days: the next month must still be July, and the
        // results stay at midnight whatever the time of day.
        m_fx->clock.setNow(QDateTime(QDate(2025, 6, 30), QTime(23, 59)));
        QCOMPARE(SubmitLoanForm::latestStartDate(), QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
        QCOMPARE(SubmitLoanForm::latestEndDate(), QDateTime(QDate(2030, 6, 1), QTime(0, 0)));
        QCOMPARE(SubmitLoanForm::earliestDate(), QDateTime(QDate(2017, 1, 1), QTime(0, 0)));
        QCOMPARE(SubmitLoanForm::timeText(std::nullopt), S::common_to_select());
        QCOMPARE(SubmitLoanForm::timeText(QDateTime(QDate(2025, 2, 3), QTime(18, 0))),
                 QStringLiteral("2025-02-03"));
    }

    // An empty toast text marks a row that passes. The other rows break one rule each and name the
    // field that is to get the focus.
    void checks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("focus"); // -1 none, 0 name, 1 amount

        const QString tooLong =
            S::alert_name_to_large_x_prefix() + QStringLiteral("30") + S::alert_name_to_large_x_suffix();
        QTest::newRow("empty name") << QString() << QStringLiteral("5") << S::alert_no_name() << 0;
        QTest::newRow("blank name") << QStringLiteral("   ") << QStringLiteral("5") << S::alert_no_name()
                                    << 0;
        // The longest name that passes; the limit is 30.
        QTest::newRow("30 letters pass")
            << QString(30, QLatin1Char('a')) << QStringLiteral("5") << QString() << -1;
        // Blanks around the name are cut before counting, so 33 typed characters still pass as 30.
        QTest::newRow("30 letters with blanks around pass")
            << QStringLiteral("  ") + QString(30, QLatin1Char('a')) + QStringLiteral(" ")
            << QStringLiteral("5") << QString() << -1;
        QTest::newRow("31 letters") << QString(31, QLatin1Char('a')) << QStringLiteral("5") << tooLong << 0;
        // The check counts QChar units, so 15 emoji reach the limit of 30 exactly.
        QTest::newRow("15 emoji are 30 units") << emojiName(15) << QStringLiteral("5") << QString() << -1;
        // 20 emoji are 40 units and are refused here, although the input field, which counts whole
        // characters, keeps them all (see graphemeLimit_data()).
        QTest::newRow("20 emoji") << emojiName(20) << QStringLiteral("5") << tooLong << 0;
        QTest::newRow("empty amount") << QStringLiteral("Mia") << QString() << S::alert_no_money() << 1;
        QTest::newRow("blank amount")
            << QStringLiteral("Mia") << QStringLiteral("  ") << S::alert_no_money() << 1;
        // The amount is limited by its text length, decimal point included: nine digits, a point
        // and two digits make 12.
        QTest::newRow("12 characters pass")
            << QStringLiteral("Mia") << QStringLiteral("123456789.12") << QString() << -1;
        QTest::newRow("13 characters")
            << QStringLiteral("Mia") << QStringLiteral("1234567890.12") << S::alert_money_to_large_12() << 1;
        // A minus sign is not a way to enter a debt; the sign comes from the sub-type, and a
        // negative amount gets the same message as none.
        QTest::newRow("negative") << QStringLiteral("Mia") << QStringLiteral("-5") << S::alert_no_money()
                                  << 1;
        // Zero is a valid amount; only an empty text counts as missing.
        QTest::newRow("zero passes") << QStringLiteral("Mia") << QStringLiteral("0") << QString() << -1;
        QTest::newRow("not a number counts as 0")
            << QStringLiteral("Mia") << QStringLiteral("abc") << QString() << -1;
    }
    // buildRequest() returns nothing when a check fails, and then shows one toast and emits
    // focusRequested once for the field at fault. When it passes there is neither, and the asset
    // carries the trimmed name.
    void checks()
    {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, toast);
        QFETCH(int, focus);
        SubmitLoanForm form(51, std::nullopt);
        QSignalSpy focusSpy(&form, &SubmitLoanForm::focusRequested);
        form.setName(name);
        form.setAmountText(amount);
        const std::optional<SubmitLoanForm::Request> request = form.buildRequest(nullptr);
        QCOMPARE(request.has_value(), toast.isEmpty());
        QCOMPARE(m_fx->env.api->toasts.texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(focusSpy.size(), focus < 0 ? 0 : 1);
        if (focus >= 0)
            QCOMPARE(focusSpy.at(0).at(0).value<SubmitLoanForm::Field>(),
                     focus == 0 ? SubmitLoanForm::Field::Name : SubmitLoanForm::Field::Amount);
        if (request)
            QCOMPARE(request->asset.name, name.trimmed());
    }

    // The typed amount has no sign; the stored one has. 100 becomes -100 for a debt and 100 for a
    // loan.
    void newAsset_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("money");

        QTest::newRow("debt of 100") << 51 << QStringLiteral("100") << -100.0;
        QTest::newRow("loan of 100") << 52 << QStringLiteral("100") << 100.0;
        // Zero has to stay a plain 0.0: changing the sign of 0.0 would give -0.0.
        QTest::newRow("debt of 0") << 51 << QStringLiteral("0") << 0.0;
        QTest::newRow("debt of 0.00") << 51 << QStringLiteral("0.00") << 0.0;
        QTest::newRow("loan of 12.5") << 52 << QStringLiteral(" 12.5 ") << 12.5;
    }
    // Builds the request of a new entry and checks each part the server will see. The id is -1
    // because the server has not given one yet, the time of day is dropped from the start date,
    // and values that were not set stay missing instead of becoming 0 or empty.
    void newAsset()
    {
        QFETCH(int, stype);
        QFETCH(QString, amount);
        QFETCH(double, money);
        SubmitLoanForm form(stype, std::nullopt);
        form.setName(QStringLiteral(" Mia "));
        form.setAmountText(amount);
        form.setStartDate(QDateTime(QDate(2025, 2, 3), QTime(9, 30)));
        const std::optional<SubmitLoanForm::Request> request = form.buildRequest(nullptr);
        QVERIFY(request);
        const Asset& a = request->asset;
        QCOMPARE(a.assetId, qint64(-1));
        QCOMPARE(a.userid, kLoanUser);
        QCOMPARE(a.name, QStringLiteral("Mia"));
        QCOMPARE(a.type, 5);
        QCOMPARE(a.stype, stype);
        QCOMPARE(a.money, money);
        // -0.0 and 0.0 compare as equal, so the comparison above cannot tell them apart; the sign
        // bit can.
        if (money == 0)
            QVERIFY(!std::signbit(a.money));
        QVERIFY(a.loanInfo);
        QCOMPARE(a.loanInfo->money, std::optional<double>(money));
        if (money == 0)
            QVERIFY(!std::signbit(*a.loanInfo->money));
        QCOMPARE(a.loanInfo->startdate, std::optional<QString>("2025-02-03"));
        QVERIFY(!a.loanInfo->enddate);
        QVERIFY(!a.loanInfo->accountId);
        QVERIFY(!a.loanInfo->totalpay);
        QCOMPARE(a.incount, 1);
        QCOMPARE(a.status, 0);
        // The server form carries the sign of a negative money only.
        QCOMPARE(a.toJson().value("money").toDouble(), money);
    }

    // The key lists are written in sorted order, as extraMap() sorts before comparing. Optional
    // values that are not given have no key at all.
    void extraMap_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("nothing optional") << QString() << false << QStringList{"bookid", "images"};
        QTest::newRow("blank remark") << QStringLiteral("  ") << false << QStringList{"bookid", "images"};
        QTest::newRow("remark and account")
            << QStringLiteral(" for rent ") << true << QStringList{"accountId", "bookid", "images", "remark"};
    }
    // The extra map carries what is not part of the asset: the book, the images, and when given
    // the account and the trimmed remark.
    void extraMap()
    {
        QFETCH(QString, remark);
        QFETCH(bool, withAccount);
        SubmitLoanForm form(52, std::nullopt);
        form.setName(QStringLiteral("Mia"));
        form.setAmountText(QStringLiteral("10"));
        form.setRemark(remark);
        if (withAccount)
            QVERIFY(form.setAccount(cashAccount(31, 5, QStringLiteral("A"))));
        const std::optional<SubmitLoanForm::Request> request = form.buildRequest(nullptr);
        QVERIFY(request);
        QStringList keys = request->extra.keys();
        keys.sort();
        QTEST(keys, "keys");
        QCOMPARE(request->extra.value("bookid").toVariant().toLongLong(), form.book().bookid);
        // Without an image panel the key is still sent, holding the text "null" and not a JSON
        // null.
        QCOMPARE(request->extra.value("images").toString(), QStringLiteral("null"));
        if (withAccount)
            QCOMPARE(request->extra.value("accountId").toVariant().toLongLong(), qint64(31));
        if (request->extra.contains("remark"))
            QCOMPARE(request->extra.value("remark").toString(), QStringLiteral("for rent"));
    }

    // The images are sent as the file keys of the finished items, in the order of the panel.
    void imagesGoAsJsonTextInPanelOrder()
    {
        QList<FileItemPtr> items;
        // The keys are deliberately not in alphabetical order, so a sorted list would fail the
        // comparison.
        for (const QString& key : {QStringLiteral("img/b.jpg"), QStringLiteral("img/a.jpg")}) {
            auto item = std::make_shared<FileItem>();
            item->fileKey = key;
            item->status = FileItem::STATUS_DONE;
            items << item;
        }
        ImagePanelState images(items);
        SubmitLoanForm form(52, std::nullopt);
        form.setName(QStringLiteral("Mia"));
        form.setAmountText(QStringLiteral("1"));
        const std::optional<SubmitLoanForm::Request> request = form.buildRequest(&images);
        QVERIFY(request);
        // A text holding the JSON list, not a list.
        const QJsonValue sent = request->extra.value("images");
        QVERIFY(sent.isString());
        QCOMPARE(QJsonDocument::fromJson(sent.toString().toUtf8()).array(),
                 (QJsonArray{QStringLiteral("img/b.jpg"), QStringLiteral("img/a.jpg")}));

        // An image still uploading stops the save.
        auto uploading = std::make_shared<FileItem>();
        uploading->path = QStringLiteral("/tmp/c.jpg");
        uploading->status = FileItem::STATUS_UPLOADING;
        ImagePanelState busy({uploading});
        // The same form has just built a valid request, so the unfinished image is the only reason
        // for the refusal.
        QVERIFY(!form.buildRequest(&busy));
        QCOMPARE(m_fx->env.api->toasts.texts(), QStringList{S::bill_image_is_uploading()});
    }

    // A book chosen in the form replaces the current book that the form starts with.
    void chosenBookGoesAsBookId()
    {
        SubmitLoanForm form(52, std::nullopt);
        Book other(77, kLoanUser);
        other.name = QStringLiteral("Trip");
        form.setBook(other);
        form.setName(QStringLiteral("Mia"));
        form.setAmountText(QStringLiteral("1"));
        QCOMPARE(form.buildRequest(nullptr)->extra.value("bookid").toVariant().toLongLong(), qint64(77));
    }

    // setAccount() tells whether the choice changed, and the changed signal follows that answer.
    // Accounts are compared by id only.
    void sameAccountIsNoChange()
    {
        SubmitLoanForm form(52, std::nullopt);
        QSignalSpy changed(&form, &SubmitLoanForm::changed);
        QVERIFY(!form.setAccount(std::nullopt));
        QVERIFY(form.setAccount(cashAccount(31, 5, QStringLiteral("A"))));
        // Same id 31 with another name and balance: not a change.
        QVERIFY(!form.setAccount(cashAccount(31, 9, QStringLiteral("A again"))));
        QVERIFY(form.setAccount(cashAccount(32, 5, QStringLiteral("B"))));
        QVERIFY(form.setAccount(std::nullopt));
        // One signal each for choosing 31, switching to 32 and clearing the choice; the two calls
        // that changed nothing emit none.
        QCOMPARE(changed.size(), 3);
    }

    // An edit sends the name, the dates and the counting flag on top of the original asset.
    // Amount, remark and account are set here on purpose to show that they do not reach the
    // request.
    void editSendsOnlyWhatItEdits()
    {
        const Asset original = storedDebt(5, 52, QStringLiteral("2024-03-05"), std::nullopt);
        // The form is told 51 but the asset is a loan (52), and the request below keeps 52.
        SubmitLoanForm form(51, original);
        form.setName(QStringLiteral("Mia Li"));
        form.setAmountText(QStringLiteral("-7")); // not shown when editing: never read
        form.setRemark(QStringLiteral("ignored"));
        form.setAccount(cashAccount(31, 5, QStringLiteral("A")));
        form.setEndDate(QDateTime(QDate(2023, 1, 2), QTime(8, 0))); // before the start: accepted
        form.setIncludeInTotal(false);
        const std::optional<SubmitLoanForm::Request> request = form.buildRequest(nullptr);
        QVERIFY(request);
        // Account, images and remark belong to a new entry; an edit sends the book alone.
        QCOMPARE(request->extra.keys(), QStringList{"bookid"});
        const Asset& a = request->asset;
        QCOMPARE(a.assetId, qint64(5));
        QCOMPARE(a.name, QStringLiteral("Mia Li"));
        QCOMPARE(a.money, 1000.0);
        QCOMPARE(a.stype, 52);
        QCOMPARE(a.incount, 0);
        QCOMPARE(a.loanInfo->money, std::optional<double>(1000));
        QCOMPARE(a.loanInfo->startdate, std::optional<QString>("2024-03-05"));
        QCOMPARE(a.loanInfo->enddate, std::optional<QString>("2023-01-02"));
        // The form worked on a copy.
        QCOMPARE(form.editAsset()->name, QStringLiteral("Mia"));
        QCOMPARE(form.editAsset()->incount, 1);
    }

    // The full round trip of a new loan: what the server received, what was stored from its
    // answer, the change to the paying account and the events, in that order.
    void newLoanMovesTheAccount()
    {
        const Asset a = cashAccount(31, 100, QStringLiteral("A"));
        QVERIFY(AssetDao().insertOrReplace(a).ok());
        Book book(77, kLoanUser);
        book.name = QStringLiteral("Trip");
        EventLog events;
        SubmitLoanForm form(52, std::nullopt);
        QSignalSpy submitted(&form, &SubmitLoanForm::submitted);
        form.setName(QStringLiteral("Mia"));
        form.setAmountText(QStringLiteral("250"));
        form.setBook(book);
        form.setAccount(a);
        QVERIFY(form.save(nullptr));
        // save() returning true only means that the request is on its way. The form is busy until
        // the answer comes in through the event loop.
        QVERIFY(form.isSaving());
        QTRY_COMPARE(submitted.size(), 1);

        QCOMPARE(m_fx->server.submits().size(), 1);
        const DebtLoanService::Submit& sent = m_fx->server.submits().at(0);
        QCOMPARE(sent.uid, kLoanUser);
        QCOMPARE(sent.asset.value("type").toInt(), 5);
        QCOMPARE(sent.asset.value("stype").toInt(), 52);
        QCOMPARE(sent.asset.value("money").toDouble(), 250.0);
        QCOMPARE(sent.asset.value("loan").toObject().value("money").toDouble(), 250.0);
        QCOMPARE(sent.extra.value("images").toString(), QStringLiteral("null"));
        QCOMPARE(sent.extra.value("accountId").toVariant().toLongLong(), qint64(31));
        QCOMPARE(sent.extra.value("bookid").toVariant().toLongLong(), qint64(77));

        // The saved loan, its opening bill and the account.
        const qint64 loanId = DebtLoanService::kFirstAssetId;
        const std::optional<Asset> loan = AssetDao().findById(loanId).value();
        QVERIFY(loan);
        QCOMPARE(loan->money, 250.0);
        QCOMPARE(loan->stype, 52);
        const std::optional<Bill> bill = BillDao().findById(DebtLoanService::kFirstBillId).value();
        QVERIFY(bill);
        QCOMPARE(bill->type, 7);
        QCOMPARE(bill->money, 250.0);
        // Lending 250 from an account with 100 leaves 100 - 250 = -150; the account may go below
        // zero.
        QCOMPARE(AssetDao().findById(31).value()->money, -150.0);

        // The bill comes first and the asset itself last, so a listener for asset.submit is told
        // after the others.
        QCOMPARE(events.names, (QStringList{"bill.add", "asset.detail_change_single", "asset.submit"}));
        // The bill in the event carries the name of the book chosen in the form, so a listener can
        // show it without looking it up.
        QCOMPARE(events.values.at(0).value<Bill>().bookName, std::optional<QString>("Trip"));
        QCOMPARE(events.values.at(2).value<Asset>().assetId, loanId);
    }

    // The account in the database was not chosen in the form. The request then has no accountId,
    // and the stored balance stays at 100 even though a bill was made.
    void withoutAccountNoBalanceChange()
    {
        const Asset a = cashAccount(31, 100, QStringLiteral("A"));
        QVERIFY(AssetDao().insertOrReplace(a).ok());
        SubmitLoanForm form(51, std::nullopt);
        QSignalSpy submitted(&form, &SubmitLoanForm::submitted);
        form.setName(QStringLiteral("Mia"));
        form.setAmountText(QStringLiteral("250"));
        QVERIFY(form.save(nullptr));
        QTRY_COMPARE(submitted.size(), 1);
        QVERIFY(!m_fx->server.submits().at(0).extra.contains("accountId"));
        QCOMPARE(m_fx->server.submits().at(0).asset.value("money").toDouble(), -250.0);
        // The server still made a bill; no account moves.
        QVERIFY(BillDao().findById(DebtLoanService::kFirstBillId).value());
        QCOMPARE(AssetDao().findById(31).value()->money, 100.0);
    }

    // A chosen account is moved only for a fitting bill type in the answer. With type 1 from the
    // server the balance stays at 100, whereas the type 7 bill of newLoanMovesTheAccount() changes
    // it.
    void otherBillTypeMovesNothing()
    {
        QVERIFY(AssetDao().insertOrReplace(cashAccount(31, 100, QStringLiteral("A"))).ok());
        m_fx->server.setBillType(1);
        SubmitLoanForm form(51, std::nullopt);
        QSignalSpy submitted(&form, &SubmitLoanForm::submitted);
        form.setName(QStringLiteral("Mia"));
        form.setAmountText(QStringLiteral("20"));
        form.setAccount(cashAccount(31, 100, QStringLiteral("A")));
        QVERIFY(form.save(nullptr));
        QTRY_COMPARE(submitted.size(), 1);
        QCOMPARE(AssetDao().findById(31).value()->money, 100.0);
    }

    // When the answer brings no bill, bill.add is left out, while the two events about the asset
    // are still raised.
    void noBillNoBillEvent()
    {
        m_fx->server.setMakesBills(false);
        EventLog events;
        SubmitLoanForm form(51, std::nullopt);
        QSignalSpy submitted(&form, &SubmitLoanForm::submitted);
        form.setName(QStringLiteral("Mia"));
        form.setAmountText(QStringLiteral("20"));
        QVERIFY(form.save(nullptr));
        QTRY_COMPARE(submitted.size(), 1);
        QCOMPARE(events.names, (QStringList{"asset.detail_change_single", "asset.submit"}));
    }

    // The local row, the form's original and the listeners must not see an edit that the server
    // refused. The same form is then saved again with the values it still holds.
    void failedEditLeavesEverythingAsItWas()
    {
        const Asset original = storedDebt(5, 51, QStringLiteral("2024-03-05"), std::nullopt);
        QVERIFY(AssetDao().insertOrReplace(original).ok());
        m_fx->server.failWith(1002);
        EventLog events;
        SubmitLoanForm form(51, original);
        QSignalSpy submitted(&form, &SubmitLoanForm::submitted);
        form.setName(QStringLiteral("Renamed"));
        form.setIncludeInTotal(false);
        QVERIFY(form.save(nullptr));
        // A failed save does not emit submitted, so the end of the saving state is the only thing
        // to wait for.
        waitAnswered(form);
        QCOMPARE(submitted.size(), 0);
        QVERIFY(events.names.isEmpty());
        QCOMPARE(AssetDao().findById(5).value()->name, QStringLiteral("Mia"));
        QCOMPARE(AssetDao().findById(5).value()->incount, 1);
        QCOMPARE(form.editAsset()->name, QStringLiteral("Mia"));
        // Save again once the server takes it.
        m_fx->server.failWith(0);
        // The server is given asset 5 as well, so that the second save edits something it knows.
        m_fx->server.addAssets(kLoanUser, {toJsonObject(original)});
        QVERIFY(form.save(nullptr));
        QTRY_COMPARE(submitted.size(), 1);
        QCOMPARE(AssetDao().findById(5).value()->name, QStringLiteral("Renamed"));
        QCOMPARE(AssetDao().findById(5).value()->incount, 0);
        // An edit makes no bill, so there is no bill.add, and the failed attempt has added nothing
        // to the list.
        QCOMPARE(events.names, (QStringList{"asset.detail_change_single", "asset.submit"}));
    }

    // The delay keeps the first request unanswered while save() is called again. Both further
    // calls return false, and the server sees a single request, so no second debt is created.
    void saveIgnoredWhileSaving()
    {
        m_fx->server.delaySubmit(150);
        SubmitLoanForm form(51, std::nullopt);
        QSignalSpy submitted(&form, &SubmitLoanForm::submitted);
        form.setName(QStringLiteral("Mia"));
        form.setAmountText(QStringLiteral("20"));
        QVERIFY(form.save(nullptr));
        QVERIFY(!form.save(nullptr));
        QVERIFY(!form.save(nullptr));
        QTRY_COMPARE(submitted.size(), 1);
        QCOMPARE(m_fx->server.submits().size(), 1);
    }

    // Without a signed-in user the save stops before anything is sent and does not enter the
    // saving state, which would have no answer to end it.
    void signedOutSendsNothing()
    {
        m_fx->env.signOut();
        SubmitLoanForm form(51, std::nullopt);
        form.setName(QStringLiteral("Mia"));
        form.setAmountText(QStringLiteral("20"));
        QVERIFY(!form.save(nullptr));
        QVERIFY(!form.isSaving());
        QCOMPARE(m_fx->env.api->toasts.texts(), QStringList{S::login_check_not()});
        // Gives a request sent by mistake time to reach the server before the list is checked.
        QTest::qWait(30);
        QVERIFY(m_fx->server.submits().isEmpty());
    }

    // Storing the answer does not depend on the form: a page closed too early must not lose a loan
    // that the server has already accepted.
    void answerAfterTheFormWentIsStoredButToldNobody()
    {
        m_fx->server.delaySubmit(100);
        auto form = std::make_unique<SubmitLoanForm>(52, std::nullopt);
        form->setName(QStringLiteral("Mia"));
        form->setAmountText(QStringLiteral("20"));
        QVERIFY(form->save(nullptr));
        // Destroyed well within the 100 ms delay, so the answer arrives when the form is gone.
        form.reset();
        QTRY_VERIFY(AssetDao().findById(DebtLoanService::kFirstAssetId).value().has_value());
    }

    // The limit counts what a reader sees as one character, not QChar units or code points: 30
    // emoji are kept although they are 60 units.
    void graphemeLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");

        QTest::newRow("short") << QStringLiteral("Mia") << QStringLiteral("Mia");
        QTest::newRow("31 letters") << QString(31, QLatin1Char('x')) << QString(30, QLatin1Char('x'));
        QTest::newRow("20 emoji stay") << emojiName(20) << emojiName(20);
        QTest::newRow("31 emoji") << emojiName(31) << emojiName(30);
        // A flag is two code points and one character.
        const QString flag = QString::fromUcs4(U"\U0001F1E8\U0001F1F3");
        // Cutting by code points would keep only 15 flags, or split one in half; all 30 have to
        // stay whole.
        QTest::newRow("flags") << flag.repeated(31) << flag.repeated(30);
    }
    // The text goes in through insert(), as typed or pasted text does, and the result must match
    // what truncateGraphemes() gives for the same text.
    void graphemeLimit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QLineEdit field;
        installGraphemeLimit(&field, 30);
        field.setFocus();
        field.insert(typed);
        QCOMPARE(field.text(), kept);
        QCOMPARE(truncateGraphemes(typed, 30), kept);
        // A cut text has exactly 30 characters, a short one keeps its own count.
        QCOMPARE(graphemeCount(kept), std::min(30, graphemeCount(typed)));
    }

    // A new entry has rows for amount, remark, images, book and account; an edit leaves them out
    // and their accessors return null, so code that uses these rows has to allow for that.
    void pageRowsOfNewAndEdit()
    {
        std::unique_ptr<SubmitLoanPage> fresh(BasePage::create<SubmitLoanPage>(51));
        QVERIFY(fresh->amountItem());
        QVERIFY(fresh->remarkItem());
        QVERIFY(fresh->imageRow());
        QVERIFY(fresh->imagePanel());
        // The panel exists from the start but stays hidden on a fresh page.
        QVERIFY(fresh->imagePanel()->isHidden());
        QCOMPARE(fresh->accountRow()->titleLabel()->text(), S::title_debt_account());
        QCOMPARE(fresh->accountRow()->trailingLabel()->text(), S::common_to_select());
        QCOMPARE(fresh->endRow()->trailingLabel()->text(), S::common_to_select());
        QCOMPARE(fresh->startRow()->trailingLabel()->text(), QStringLiteral("2026-12-15"));

        std::unique_ptr<SubmitLoanPage> edit(BasePage::create<SubmitLoanPage>(
            51, storedDebt(5, 52, QStringLiteral("2024-03-05"), std::nullopt)));
        QVERIFY(!edit->amountItem());
        QVERIFY(!edit->remarkItem());
        QVERIFY(!edit->imageRow());
        QVERIFY(!edit->bookRow());
        QVERIFY(!edit->accountRow());
        QCOMPARE(edit->nameItem()->text(), QStringLiteral("Mia"));
        QCOMPARE(edit->startRow()->trailingLabel()->text(), QStringLiteral("2024-03-05"));
        QVERIFY(edit->includeSwitch()->value());
    }

    // Checks both directions between page and form: typed text and the switch reach the form, and
    // a change made on the form shows up in the rows.
    void pageFieldsFeedTheForm()
    {
        std::unique_ptr<SubmitLoanPage> page(BasePage::create<SubmitLoanPage>(52));
        // 31 emoji go in and 30 arrive: the field cuts the text before the form gets it.
        page->nameItem()->lineEdit()->setText(emojiName(31));
        QCOMPARE(page->form()->name(), emojiName(30));
        page->amountItem()->lineEdit()->setText(QStringLiteral("12.5"));
        QCOMPARE(page->form()->amountText(), QStringLiteral("12.5"));
        page->form()->setAccount(cashAccount(31, 5, QStringLiteral("Wallet")));
        QCOMPARE(page->accountRow()->trailingLabel()->text(), QStringLiteral("Wallet"));
        page->form()->setEndDate(QDateTime(QDate(2027, 3, 1), QTime(0, 0)));
        QCOMPARE(page->endRow()->trailingLabel()->text(), QStringLiteral("2027-03-01"));
        // The switch starts on, as a new entry counts in the total, so one toggle turns it off.
        page->includeSwitch()->toggle();
        QVERIFY(!page->form()->includeInTotal());
    }

    // The widths lie on both sides of the change: 1100 still opens a dialog, 820 already a page.
    void showOpensDialogOrPage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dialog");

        QTest::newRow("desktop") << QSize(1280, 800) << true;
        QTest::newRow("just desktop") << QSize(1100, 800) << true;
        QTest::newRow("tablet") << QSize(820, 1000) << false;
        QTest::newRow("phone") << QSize(400, 860) << false;
    }
    // show() chooses the form of display from the window's size. A dialog is laid over the current
    // page, so the navigator's depth stays 1; a page is pushed on top and makes it 2.
    void showOpensDialogOrPage()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dialog);
        auto* root = new QWidget;
        PageHost host(root, size);
        SubmitLoanPage::show(root, 52);
        PageNavigator* navigator = PageNavigator::of(root);
        QCOMPARE(navigator->depth(), dialog ? 1 : 2);
        ModalOverlay* overlay = ModalOverlay::topOf(root);
        QCOMPARE(overlay != nullptr, dialog);
        if (dialog)
            QVERIFY(qobject_cast<DialogOverlay*>(overlay));
        auto* page = host.widget.findChild<SubmitLoanPage*>();
        QVERIFY(page);
        QCOMPARE(page->form()->isDebt(), false);
    }

    // After a successful save the page is not just hidden but deleted, and the navigator is back
    // at its first page.
    void pageClosesAfterSaving()
    {
        auto* root = new QWidget;
        PageHost host(root, QSize(400, 860));
        SubmitLoanPage::show(root, 51);
        auto* page = host.widget.findChild<SubmitLoanPage*>();
        QVERIFY(page);
        QPointer<SubmitLoanPage> watch(page);
        page->nameItem()->lineEdit()->setText(QStringLiteral("Mia"));
        page->amountItem()->lineEdit()->setText(QStringLiteral("20"));
        page->saveButton()->click();
        // The answer can only come through the event loop, which has not run since the click, so
        // the button must still show that it is loading.
        QVERIFY(page->saveButton()->isLoading());
        QTRY_VERIFY(!watch);
        QCOMPARE(PageNavigator::of(root)->depth(), 1);
    }

    // A refused save ends the loading state but leaves the page open, so the typed values are not
    // lost.
    void pageStaysOpenAfterAFailure()
    {
        m_fx->server.failWith(1002);
        auto* root = new QWidget;
        PageHost host(root, QSize(400, 860));
        SubmitLoanPage::show(root, 51);
        auto* page = host.widget.findChild<SubmitLoanPage*>();
        page->nameItem()->lineEdit()->setText(QStringLiteral("Mia"));
        page->amountItem()->lineEdit()->setText(QStringLiteral("20"));
        page->onSave();
        QTRY_VERIFY(!page->saveButton()->isLoading());
        QCOMPARE(PageNavigator::of(root)->depth(), 2);
        // The request did reach the server, so the page stayed open because of the answer and not
        // because a check stopped the save earlier.
        QCOMPARE(m_fx->server.submits().size(), 1);
    }
};

ZV_TEST_MAIN(TestSubmitLoan)
#include "tst_submit_loan.moc"
