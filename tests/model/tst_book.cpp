/*
 * Exercises Book and the types around it: the month option in BookConfig, members, book types, and
 * their reading from and writing to JSON. Time ranges are compared as local epoch seconds, and
 * JSON inputs go through the jsonObject helper. Ownership and member rights depend on the
 * signed-in user, which the tests supply by replacing a CoreHooks callback through signIn. That
 * callback and the key-value store are shared state, so init resets both before every test and
 * cleanup resets the hooks again afterwards.
 */
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/server_host_config.h"
#include "core/user_api_configs.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/book.h"
#include "model/book_type.h"
#include "model/filter/date_filter.h"
#include "model/json_utils.h"
#include "model/user.h"
#include "support/fake_clock.h"
#include "support/test_environment.h"
#include "support/test_json.h"
#include "support/test_main.h"
#include "support/zone_guard.h"

#include <QLocale>
#include <QSizeF>

using namespace zv;
using zv::test::jsonObject;

namespace {

// QDateTime built from a date and a time is in local time, so the expected values move with the
// zone of the machine and no row depends on a fixed offset.
qint64 local(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss)).toSecsSinceEpoch();
}

// Makes id the current user until the hooks are reset. The id is captured by value because the
// callback outlives this call; an empty id plays the part of being signed out.
void signIn(const QString& id)
{
    CoreHooks::userId = [id] { return id; };
}

} // namespace

class TestBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each row of a table as well, so every row starts signed out and with
    // an empty folder. A headerimg saved by defaultBook cannot reach another test.
    void init()
    {
        CoreHooks::reset();
        KV::initAt(zv::test::TestEnvironment::newFolder("kv"));
    }
    // Runs after a failed test too, so a user set by signIn does not stay behind.
    void cleanup() { CoreHooks::reset(); }

    void rangeOption_data()
    {
        QTest::addColumn<QString>("text");  // "<null>" for null
        QTest::addColumn<QString>("range"); // "<null>" for no option
        QTest::addColumn<int>("startDay");
        QTest::addColumn<bool>("custom");

        QTest::newRow("null") << "<null>"
                              << "<null>" << 1 << false;
        QTest::newRow("empty") << ""
                               << "<null>" << 1 << false;
        // The year option is kept as text but has no start day of its own, so the day stays 1 and
        // the month is not custom.
        QTest::newRow("year") << "y"
                              << "y" << 1 << false;
        QTest::newRow("m5") << "m5"
                            << "m5" << 5 << true;
        QTest::newRow("m31") << "m31"
                             << "m31" << 31 << true;
        QTest::newRow("m2") << "m2"
                            << "m2" << 2 << true;
        // A month starting on the 1st is the calendar month, so this is read as having no option
        // at all.
        QTest::newRow("m1") << "m1"
                            << "<null>" << 1 << false;
        QTest::newRow("m alone") << "m"
                                 << "<null>" << 1 << false;
        // A day that cannot be parsed, is missing or is negative drops the option and leaves the
        // default start day of 1.
        QTest::newRow("m unparsable") << "mx"
                                      << "<null>" << 1 << false;
        QTest::newRow("m negative") << "m-3"
                                    << "<null>" << 1 << false;
        QTest::newRow("other letter") << "d5"
                                      << "<null>" << 1 << false;
    }

    void rangeOption()
    {
        QFETCH(QString, text);
        QFETCH(QString, range);
        QFETCH(int, startDay);
        QFETCH(bool, custom);
        // The column holds a plain QString, which cannot say "no value", so a marker text is
        // turned into nullopt here. This keeps a missing text apart from an empty one.
        const auto in = text == "<null>" ? std::nullopt : std::optional<QString>(text);
        const BookConfig c(in);
        QCOMPARE(c.range.value_or("<null>"), range);
        QCOMPARE(c.monthStartDay, startDay);
        QCOMPARE(c.isCustomMonth(), custom);
    }

    void rangeOptionChanges()
    {
        // Starts from a valid option because the same bad texts behave differently here: given to
        // the constructor they yield no option, while the setter keeps the earlier one.
        BookConfig c(QStringLiteral("m5"));
        // A text without a usable day leaves the whole option as it was.
        for (const QString& bad : {QStringLiteral("m1"), QStringLiteral("m"), QStringLiteral("mx")}) {
            c.setRangeValue(bad);
            QCOMPARE(c.range, std::optional<QString>("m5"));
            QCOMPARE(c.monthStartDay, 5);
        }
        // Changing to the year option must also bring the start day back from 5 to 1, or the old
        // day would still shift the months.
        c.setRangeValue(QStringLiteral("y"));
        QCOMPARE(c.range, std::optional<QString>("y"));
        QCOMPARE(c.monthStartDay, 1);
        // Unlike an unusable text, nullopt does clear the option.
        c.setRangeValue(std::nullopt);
        QVERIFY(!c.range);

        // The reverse of parsing: a day becomes its option text. Day 1 needs no option, and 0 is
        // not a day.
        QCOMPARE(BookConfig::buildRangeValue(5), std::optional<QString>("m5"));
        QVERIFY(!BookConfig::buildRangeValue(1));
        QVERIFY(!BookConfig::buildRangeValue(0));
    }

    void monthRange_data()
    {
        QTest::addColumn<QString>("option"); // "" for no configuration
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");

        QTest::newRow("calendar month")
            << "" << 2024 << 2 << local(2024, 2, 1) << local(2024, 2, 29, 23, 59, 59);
        QTest::newRow("calendar december")
            << "" << 2025 << 12 << local(2025, 12, 1) << local(2025, 12, 31, 23, 59, 59);
        QTest::newRow("year option is calendar")
            << "y" << 2024 << 3 << local(2024, 3, 1) << local(2024, 3, 31, 23, 59, 59);
        // Both ends belong to the range: it opens at midnight on the 5th and closes on the last
        // second of the 4th of the following month.
        QTest::newRow("m5 january") << "m5" << 2024 << 1 << local(2024, 1, 5)
                                    << local(2024, 2, 4, 23, 59, 59);
        QTest::newRow("m5 december") << "m5" << 2024 << 12 << local(2024, 12, 5)
                                     << local(2025, 1, 4, 23, 59, 59);
        // Month 13 of 2024 is read as January 2025. monthRange relies on this when it asks for
        // month + 1 of a December row.
        QTest::newRow("m5 month 13") << "m5" << 2024 << 13 << local(2025, 1, 5)
                                     << local(2025, 2, 4, 23, 59, 59);
        // Start days past the end of February roll into March, so the months
        // around February neither overlap nor leave a gap.
        QTest::newRow("m29 january leap")
            << "m29" << 2024 << 1 << local(2024, 1, 29) << local(2024, 2, 28, 23, 59, 59);
        // 29 February exists in 2024, so nothing rolls over and the month starts on that day.
        QTest::newRow("m29 february leap")
            << "m29" << 2024 << 2 << local(2024, 2, 29) << local(2024, 3, 28, 23, 59, 59);
        QTest::newRow("m29 january") << "m29" << 2023 << 1 << local(2023, 1, 29)
                                     << local(2023, 2, 28, 23, 59, 59);
        // In 2023 the 29th is one day past the end of February, which makes it 1 March.
        QTest::newRow("m29 february")
            << "m29" << 2023 << 2 << local(2023, 3, 1) << local(2023, 3, 28, 23, 59, 59);
        QTest::newRow("m30 january leap")
            << "m30" << 2024 << 1 << local(2024, 1, 30) << local(2024, 2, 29, 23, 59, 59);
        QTest::newRow("m30 february leap")
            << "m30" << 2024 << 2 << local(2024, 3, 1) << local(2024, 3, 29, 23, 59, 59);
        QTest::newRow("m30 february")
            << "m30" << 2023 << 2 << local(2023, 3, 2) << local(2023, 3, 29, 23, 59, 59);
        // 31 February 2024 is two days past the 29th, so February starts on 2 March and January
        // has to last through 1 March.
        QTest::newRow("m31 january leap")
            << "m31" << 2024 << 1 << local(2024, 1, 31) << local(2024, 3, 1, 23, 59, 59);
        QTest::newRow("m31 february leap")
            << "m31" << 2024 << 2 << local(2024, 3, 2) << local(2024, 3, 30, 23, 59, 59);
        QTest::newRow("m31 february")
            << "m31" << 2023 << 2 << local(2023, 3, 3) << local(2023, 3, 30, 23, 59, 59);
        // The rolling is not special to February: April has 30 days, so its 31st is 1 May. The end
        // is the day before 31 May.
        QTest::newRow("m31 april") << "m31" << 2023 << 4 << local(2023, 5, 1)
                                   << local(2023, 5, 30, 23, 59, 59);
    }

    void monthRange()
    {
        QFETCH(QString, option);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        // An empty option passes no configuration at all, which is a different input from a
        // configuration without a range.
        const auto config = option.isEmpty() ? std::nullopt : std::optional<BookConfig>(BookConfig(option));
        const auto range = BookConfig::getTimeRangeInSec(year, month, config);
        QCOMPARE(range[0], start);
        QCOMPARE(range[1], end);
        // The next month starts on the second after this one ends.
        QCOMPARE(BookConfig::getTimeRangeInSec(year, month + 1, config)[0], end + 1);
    }

    void monthRangeAcrossDaylightSaving()
    {
        // The zone is set because the result depends on it: in Berlin the clocks went forward on
        // 27 March 2022, the first day of this range. That day has 23 hours, so counting days as
        // 86400 seconds would put the end an hour off.
        zv::test::ZoneGuard zone("Europe/Berlin");
        const BookConfig config(QStringLiteral("m27"));
        // 27 March 2022 to 26 April: the month holds the spring change.
        const auto range = BookConfig::getTimeRangeInSec(2022, 3, config);
        // Compared as date and time, so a shift of an hour is readable in the failure message.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(range[0]), QDateTime(QDate(2022, 3, 27), QTime(0, 0)));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(range[1]), QDateTime(QDate(2022, 4, 26), QTime(23, 59, 59)));
    }

    void rangeByDateFilter()
    {
        const std::optional<BookConfig> m5 = BookConfig(QStringLiteral("m5"));
        // A month filter follows the start day of the book, so January runs from the 5th to 4
        // February.
        const auto month = BookConfig::getTimeRangeByDateFilter(DateFilter::create(2024, 1), m5);
        QCOMPARE(month[0], local(2024, 1, 5));
        QCOMPARE(month[1], local(2024, 2, 4, 23, 59, 59));
        // A year filter always covers the calendar year.
        const auto year = BookConfig::getTimeRangeByDateFilter(DateFilter::newYearFilter(2024), m5);
        QCOMPARE(year[0], local(2024, 1, 1));
        QCOMPARE(year[1], local(2024, 12, 31, 23, 59, 59));
        // An explicit range ignores the start day of the book and is widened to whole days: 10:00
        // on the 5th becomes midnight, and 01:00 on the 7th becomes the last second of that day.
        DateFilter range;
        range.setTimeRangeFilter(QDateTime(QDate(2024, 3, 5), QTime(10, 0)),
                                 QDateTime(QDate(2024, 3, 7), QTime(1, 0)));
        const auto days = BookConfig::getTimeRangeByDateFilter(range, m5);
        QCOMPARE(days[0], local(2024, 3, 5));
        QCOMPARE(days[1], local(2024, 3, 7, 23, 59, 59));
        const auto plain = BookConfig::getTimeRangeByDateFilter(DateFilter::create(2024, 1), std::nullopt);
        QCOMPARE(plain[0], local(2024, 1, 1));
    }

    void rangeDisplay()
    {
        // A default-constructed QLocale is a copy of the current default. It is kept so the
        // default can be put back once the texts are compared.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const std::optional<BookConfig> m10 = BookConfig(QStringLiteral("m10"));
        // The text shows the last day inside the range, 9 February, and not the 10th on which the
        // next month starts.
        QCOMPARE(BookConfig::getRangDisplay(m10, 2024, 1), std::optional<QString>("1/10/2024 ~ 2/9/2024"));
        // With the last argument true the dates are short and carry no year, even where the range
        // crosses into the next one.
        QCOMPARE(BookConfig::getRangDisplay(m10, 2024, 12, true), std::optional<QString>("Dec 10 ~ Jan 9"));
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        QCOMPARE(BookConfig::getRangDisplay(m10, 2024, 1), std::optional<QString>("2024/1/10 ~ 2024/2/9"));
        QCOMPARE(BookConfig::getRangDisplay(m10, 2024, 1, true), std::optional<QString>("1月10日 ~ 2月9日"));
        QLocale::setDefault(saved);

        // There is a text only for a custom month; a year option, an empty configuration and none
        // at all give nothing.
        QVERIFY(!BookConfig::getRangDisplay(BookConfig(QStringLiteral("y")), 2024, 1));
        QVERIFY(!BookConfig::getRangDisplay(BookConfig(), 2024, 1));
        QVERIFY(!BookConfig::getRangDisplay(std::nullopt, 2024, 1));
    }

    void bookReading_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // toString()

        // The two fields a book cannot do without. The braces are left out so that each row can
        // append its own fields.
        const QString base = "'bookid':12,'userid':'u1'";
        QTest::newRow("minimal") << "{" + base + "}" << true
                                 << "bookid=12; name=null; config=null; cover=null";
        QTest::newRow("config object") << "{" + base + ",'name':'Home','config':{'range':'m5'}}" << true
                                       << "bookid=12; name=Home; config=m5; cover=null";
        // The configuration may also arrive as JSON text inside a string. The escapes leave a
        // quoted inner object once the compiler and jsonObject have read them.
        QTest::newRow("config text") << "{" + base + ",'config':'{\\\"range\\\":\\\"y\\\"}','cover':'--'}"
                                     << true << "bookid=12; name=null; config=y; cover=--";
        // toJson writes this text for a book without configuration, so it has to be readable as
        // none.
        QTest::newRow("config text null")
            << "{" + base + ",'config':'null'}" << true << "bookid=12; name=null; config=null; cover=null";
        QTest::newRow("config empty list")
            << "{" + base + ",'config':[]}" << true << "bookid=12; name=null; config=null; cover=null";
        // An id of this size does not fit a double exactly, so reading it as a floating-point
        // number would change its last digits.
        QTest::newRow("19-digit id") << "{'bookid':1710000000000123456,'userid':'u1'}" << true
                                     << "bookid=1710000000000123456; name=null; config=null; cover=null";
        QTest::newRow("bookid missing") << "{'userid':'u1'}" << false << "";
        // Types are strict: a number given as text is refused, not converted.
        QTest::newRow("bookid text") << "{'bookid':'12','userid':'u1'}" << false << "";
        QTest::newRow("userid missing") << "{'bookid':12}" << false << "";
        QTest::newRow("userid number") << "{'bookid':12,'userid':1}" << false << "";
        QTest::newRow("visible text") << "{" + base + ",'visible':'1'}" << false << "";
        // A broken configuration text fails the whole book instead of being dropped.
        QTest::newRow("config bad text") << "{" + base + ",'config':'{oops'}" << false << "";
        QTest::newRow("config range number") << "{" + base + ",'config':{'range':5}}" << false << "";
        QTest::newRow("members object") << "{" + base + ",'members':{}}" << false << "";
        // An error in one member fails the book that lists it.
        QTest::newRow("member without id") << "{" + base + ",'members':[{'bookid':12}]}" << false << "";
        QTest::newRow("empty object") << "{}" << false << "";
    }

    void bookReading()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        const auto r = Book::fromJson(jsonObject(input));
        QCOMPARE(r.ok(), ok);
        // The value is looked at only on success. On failure the message must start with Book,
        // also where a member or the configuration is at fault.
        if (ok)
            QCOMPARE(r->toString(), expected);
        else
            QVERIFY(r.error().startsWith("Book"));
    }

    void bookDefaultsAndMembers()
    {
        // Fields left out take defaults: visible and counted as one member, created at 0. sort and
        // members stay unset, which differs from 0 or an empty list.
        const auto plain = Book::fromJson(jsonObject("{'bookid':1,'userid':'u'}"));
        QCOMPARE(plain->visible, 1);
        QCOMPARE(plain->membercount, 1);
        QCOMPARE(plain->createtime, qint64(0));
        QVERIFY(!plain->sort);
        QVERIFY(!plain->members);

        // An explicit null gives an empty list, whereas the missing key above gives no list.
        const auto nullMembers = Book::fromJson(jsonObject("{'bookid':1,'userid':'u','members':null}"));
        QVERIFY(nullMembers->members);
        QVERIFY(nullMembers->members->isEmpty());

        // The null entry is skipped without an error, so one member remains. Its key joins book id
        // and user id: 7 and a1 give 7a1.
        const auto listed = Book::fromJson(
            jsonObject("{'bookid':7,'userid':'u','members':[{'bookid':7,'id':'a1','name':'Ann'},null]}"));
        QVERIFY2(listed.ok(), qPrintable(listed.error()));
        QCOMPARE(listed->members->size(), 1);
        QCOMPARE(listed->members->at(0).pkey, QStringLiteral("7a1"));
        QCOMPARE(listed->members->at(0).name, std::optional<QString>("Ann"));
        // Members are read with a book but not written back with it.
        QVERIFY(!listed->toJson().contains("members"));
    }

    void bookRoundTrip()
    {
        // Every field that toJson writes gets a value, and visible and membercount differ from
        // their defaults, so a field lost on the way shows up in the comparison.
        Book b(1710000000000123456, "u1");
        b.name = "Home";
        b.cover = "";
        b.createtime = 1700000000;
        b.sort = 3;
        b.type = 2;
        b.visible = 0;
        b.membercount = 4;
        b.typeName = "Daily";
        b.memberId = "u2";
        b.config = BookConfig(QStringLiteral("m5"));
        const QJsonObject json = b.toJson();
        // A field added to toJson breaks this count, a reminder to set it above as well.
        QCOMPARE(json.size(), 12);
        QCOMPARE(json.value("config"), QJsonValue("{\"range\":\"m5\"}"));
        // Goes through the database row form and back, so both conversions must agree with toJson.
        const auto back = Book::fromJson(json::rowToJson(b.toDbJson()));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back->toJson(), json);
        // The start day is not stored by itself; it is worked out again from the text m5.
        QCOMPARE(back->config->monthStartDay, 5);

        // No configuration and a configuration without option both write the text "null".
        b.config.reset();
        QCOMPARE(b.toJson().value("config"), QJsonValue("null"));
        b.config = BookConfig();
        QCOMPARE(b.toJson().value("config"), QJsonValue("null"));
        // Reading does not bring back an empty configuration: the text "null" always becomes none.
        QVERIFY(!Book::fromJson(b.toJson())->config);
    }

    void defaultBook()
    {
        // init has reset the hooks, so nobody is signed in here. The owner id is then empty,
        // equals the empty current user, and isOwner holds.
        const Book signedOut = Book::newDefaultBook();
        QCOMPARE(signedOut.bookid, qint64(-1));
        QCOMPARE(signedOut.userid, QString());
        QCOMPARE(signedOut.name, std::optional<QString>(S::book_default_name()));
        QCOMPARE(signedOut.typeName, std::optional<QString>(S::book_type_richang()));
        QCOMPARE(signedOut.cover, std::optional<QString>(Book::DEFAULT_COVER()));
        QVERIFY(!signedOut.config);
        QCOMPARE(signedOut.createtime, qint64(0));
        QCOMPARE(signedOut.sort, std::optional<int>(0));
        QVERIFY(signedOut.isOwner());

        signIn("u9");
        // A saved headerimg takes the place of the default cover in a new default book.
        UserApiConfigs::_save("headerimg", QJsonValue("https://img/x.jpg"));
        const Book own = Book::newDefaultBook();
        QCOMPARE(own.userid, QStringLiteral("u9"));
        QCOMPARE(own.cover, std::optional<QString>("https://img/x.jpg"));
        // The name follows the language of the moment.
        S::load(AppLocale(QStringLiteral("zh")));
        // The expected name is spelled out, since comparing with S alone would also pass if the
        // language had not changed.
        QCOMPARE(Book::newDefaultBook().name, std::optional<QString>(QStringLiteral("初始账本")));
        S::load(AppLocale(QStringLiteral("en")));
        QCOMPARE(Book::newDefaultBook().name, std::optional<QString>(S::book_default_name()));
    }

    void ownership_data()
    {
        QTest::addColumn<QString>("me"); // "" signed out
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("memberId"); // "<null>" for none
        QTest::addColumn<bool>("isOwner");
        QTest::addColumn<bool>("isMember");
        QTest::addColumn<bool>("canUser");

        QTest::newRow("owner") << "u1"
                               << "u1"
                               << "<null>" << true << false << true;
        // Ownership wins: an owner who is also listed as member is not reported as a member.
        QTest::newRow("owner also listed as member") << "u1"
                                                     << "u1"
                                                     << "u1" << true << false << true;
        QTest::newRow("member") << "u2"
                                << "u1"
                                << "u2" << false << true << true;
        QTest::newRow("stranger") << "u3"
                                  << "u1"
                                  << "u2" << false << false << false;
        QTest::newRow("signed out, owned book") << ""
                                                << "u1"
                                                << "<null>" << false << false << false;
        // Two empty ids are equal, so a book without owner can be used while signed out.
        QTest::newRow("signed out, empty owner") << ""
                                                 << ""
                                                 << "<null>" << true << false << true;
    }

    void ownership()
    {
        QFETCH(QString, me);
        QFETCH(QString, owner);
        QFETCH(QString, memberId);
        QFETCH(bool, isOwner);
        QFETCH(bool, isMember);
        QFETCH(bool, canUser);
        // isOwner and isMember ask the hook for the user, while canUser and isBookOwner take an
        // id. Both get the same one, so the expected columns describe a single person.
        signIn(me);
        Book b(5, owner);
        if (memberId != "<null>")
            b.memberId = memberId;
        QCOMPARE(b.isOwner(), isOwner);
        QCOMPARE(b.isMember(), isMember);
        QCOMPARE(b.canUser(me), canUser);
        QCOMPARE(b.isBookOwner(me), owner == me);
    }

    void covers()
    {
        // Sets a known host, so that the addresses built from it can be compared. The caches are
        // cleared again before the ratio checks.
        ServerHostConfig::updateResHost("https://res.example/");
        QVERIFY(Book::DEFAULT_COVER().startsWith("https://res.example/headerimages2/"));
        QVERIFY(Book::DEFAULT_COVER().endsWith("!headerimages2"));
        QCOMPARE(Book::CUSTOM_COVER_BG(),
                 QStringLiteral("https://res.example/custom_book_cover.jpg!headerimages2"));
        Book b(1, "u");
        // An unset cover and an empty one both fall back to the default, but neither is a pure
        // cover; one or two dashes mark that.
        QCOMPARE(b.getCover(), Book::DEFAULT_COVER());
        b.cover = "";
        QCOMPARE(b.getCover(), Book::DEFAULT_COVER());
        QVERIFY(!b.isPureCover());
        b.cover = "--";
        QVERIFY(b.isPureCover());
        b.cover = "-";
        QVERIFY(b.isPureCover());
        b.cover = "https://c/1.jpg";
        QCOMPARE(b.getCover(), QStringLiteral("https://c/1.jpg"));
        QVERIFY(Book::buildCoverImageUrl("k1").endsWith("k1!headimages"));
        ServerHostConfig::clearCaches();

        // Doubling the second argument halves the ratio for the same size, from 4 to 2.
        QCOMPARE(Book::getBookRatio(QSizeF(1200, 800), 2), 2.0);
        QCOMPARE(Book::getBookRatio(QSizeF(1200, 800), 1), 4.0);
        // The quotient is written out so the expected value has full double precision; it is about
        // 2.48.
        QCOMPARE(Book::getBookRatio(QSizeF(400, 800), 1), 347.0 / 140.0);
    }

    void members_data()
    {
        QTest::addColumn<QString>("me");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("canQuit");
        QTest::addColumn<bool>("canRemove");

        QTest::newRow("member leaves") << "u2"
                                       << "u1"
                                       << "u2" << true << false;
        // The owner can neither leave the own book nor remove himself from it.
        QTest::newRow("owner selects himself") << "u1"
                                               << "u1"
                                               << "u1" << false << false;
        QTest::newRow("owner removes member") << "u1"
                                              << "u1"
                                              << "u2" << false << true;
        QTest::newRow("member selects another") << "u2"
                                                << "u1"
                                                << "u3" << false << false;
        QTest::newRow("signed out") << ""
                                    << "u1"
                                    << "u2" << false << false;
    }

    // Leaving needs the selected member to be the current user and not the owner. Removing needs
    // the current user to be the owner and the selected member someone else, so no row expects
    // both.
    void members()
    {
        QFETCH(QString, me);
        QFETCH(QString, owner);
        QFETCH(QString, member);
        QFETCH(bool, canQuit);
        QFETCH(bool, canRemove);
        signIn(me);
        QCOMPARE(BookMember::canQuitBook(owner, member), canQuit);
        QCOMPARE(BookMember::canRemoveMember(owner, member), canRemove);
    }

    void memberRecord()
    {
        // The key is built by the constructor from 7 and a1, with nothing in between.
        const BookMember m(7, "a1", QString("Ann"));
        QCOMPARE(m.pkey, QStringLiteral("7a1"));
        const auto back = BookMember::fromJson(json::rowToJson(m.toDbJson()));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back->toJson(), m.toJson());
        QCOMPARE(m.toJson().size(), 5);

        // The key follows from book and user, whatever a row says.
        QCOMPARE(BookMember::fromJson(jsonObject("{'pkey':'x','bookid':12,'id':'u9'}"))->pkey,
                 QStringLiteral("12u9"));
        // As with books, ids of the wrong type or a missing id are errors and are not converted.
        QVERIFY(!BookMember::fromJson(jsonObject("{'bookid':'12','id':'u9'}")).ok());
        QVERIFY(!BookMember::fromJson(jsonObject("{'bookid':12,'id':9}")).ok());
        QVERIFY(!BookMember::fromJson(jsonObject("{'bookid':12}")).ok());

        User u("u5");
        u.name = "Bo";
        u.avatar = "av";
        // A member made from a user belongs to no book yet, so the book id is -1 and becomes part
        // of the key.
        const BookMember self = BookMember::fromUser(u);
        QCOMPARE(self.bookid, qint64(-1));
        QCOMPARE(self.pkey, QStringLiteral("-1u5"));
        QCOMPARE(self.avatar, std::optional<QString>("av"));
    }

    void bookType()
    {
        // Without the type key there is no book type at all. An explicit null, further down, does
        // give one whose type is unset, so the presence of the key decides and not its value.
        QVERIFY(!BookType::fromJson(jsonObject("{'name':'Trip'}")).hasValue());
        const auto t = BookType::fromJson(jsonObject("{'type':3,'name':'Trip','desc':'d','icon':'i'}"));
        QCOMPARE(t->type, std::optional<int>(3));
        QCOMPARE(BookType::fromJson(t->toJson())->toJson(), t->toJson());
        const auto nullType = BookType::fromJson(jsonObject("{'type':null}"));
        QVERIFY(nullType.hasValue());
        QVERIFY(!nullType->type);
        QVERIFY(!BookType::fromJson(jsonObject("{'type':'3'}")).ok());
    }
};

// The class with Q_OBJECT lives in a source file, so its generated moc code has to be included
// here, after the class is complete.
ZV_TEST_MAIN(TestBook)
#include "tst_book.moc"
