/*
 * Checks how a debt ratio is sorted into one of five risk levels, each with a color, a range label
 * and texts in the current language. The rows sit on and near the borders between levels, where
 * the lower bound belongs to the higher level. The loaded language is shared by the whole program,
 * so English is loaded again before each test and the fixed English texts can be compared.
 */
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/debt_ratio.h"
#include "support/test_main.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace zv;

class TestDebtRatio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so a test that switches the
    // language cannot disturb the next one, even if it stops early.
    void init() { S::load(AppLocale(QStringLiteral("en"))); }

    void levelOfRatio_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("level");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<QString>("range");
        QTest::newRow("0") << 0.0 << int(DebtRatio::Level::Low) << 0xFF12CC94u << QStringLiteral("< 30%");
        // Ratios below zero have no level of their own and count as the lowest.
        QTest::newRow("negative") << -0.1 << int(DebtRatio::Level::Low) << 0xFF12CC94u
                                  << QStringLiteral("< 30%");
        // A ratio exactly on a border belongs to the upper level: 0.3 is already Normal, although
        // the label below it ends at 30%.
        QTest::newRow("0.3") << 0.3 << int(DebtRatio::Level::Normal) << 0xFF58EABEu
                             << QStringLiteral("30% ~ 50%");
        QTest::newRow("0.5") << 0.5 << int(DebtRatio::Level::Alert) << 0xFFFDAF75u
                             << QStringLiteral("50% ~ 70%");
        // The raw ratio is compared, not a rounded percentage: 0.69999 would round to 70% but is
        // still Alert.
        QTest::newRow("0.69999") << 0.69999 << int(DebtRatio::Level::Alert) << 0xFFFDAF75u
                                 << QStringLiteral("50% ~ 70%");
        QTest::newRow("0.7 serious") << 0.7 << int(DebtRatio::Level::High) << 0xFFFF8787u
                                     << QStringLiteral("70% ~ 100%");
        QTest::newRow("0.99") << 0.99 << int(DebtRatio::Level::High) << 0xFFFF8787u
                              << QStringLiteral("70% ~ 100%");
        QTest::newRow("1.0") << 1.0 << int(DebtRatio::Level::Danger) << 0xFFFF6464u
                             << QStringLiteral(">= 100%");
        QTest::newRow("2.5") << 2.5 << int(DebtRatio::Level::Danger) << 0xFFFF6464u
                             << QStringLiteral(">= 100%");
        // NaN compares false with every number, so its level depends on how the comparisons are
        // arranged. This row fixes it at the highest level, like infinity.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << int(DebtRatio::Level::Danger)
                             << 0xFFFF6464u << QStringLiteral(">= 100%");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << int(DebtRatio::Level::Danger)
                                  << 0xFFFF6464u << QStringLiteral(">= 100%");
    }
    void levelOfRatio()
    {
        QFETCH(double, ratio);
        QFETCH(int, level);
        QFETCH(quint32, color);
        QFETCH(QString, range);
        const DebtRatio r = DebtRatio::getLevel(ratio);
        QCOMPARE(int(r.level), level);
        QCOMPARE(r.color, color);
        QCOMPARE(r.rangeLabel, range);
        // levelOf() gives the level alone and must agree with the full record for the same ratio.
        QCOMPARE(int(DebtRatio::levelOf(ratio)), level);
    }

    void levelsInOrderWithTexts()
    {
        const QList<DebtRatio> levels = DebtRatio::getLevels();
        QCOMPARE(levels.size(), 5);
        QCOMPARE(levels.at(0).title, QStringLiteral("No Risk"));
        QCOMPARE(levels.at(1).title, QStringLiteral("Normal"));
        QCOMPARE(levels.at(2).title, QStringLiteral("Higher Risk"));
        QCOMPARE(levels.at(3).title, QStringLiteral("High Risk"));
        QCOMPARE(levels.at(4).title, QStringLiteral("Very High Risk"));
        for (int i = 0; i < levels.size(); ++i) {
            // The position in the list equals the numeric value of the level, so reordering either
            // one breaks the match.
            QCOMPARE(int(levels.at(i).level), i);
            QVERIFY(!levels.at(i).hint.isEmpty());
        }
    }

    void languageChangeReachesNewLevels()
    {
        // Kept across the language change: its texts were filled in when it was made, so they stay
        // English and can be compared with the new ones.
        const DebtRatio before = DebtRatio::levelLow();
        S::load(AppLocale(QStringLiteral("zh")));
        const DebtRatio after = DebtRatio::levelLow();
        QVERIFY(after.title != before.title);
        QVERIFY(after.hint != before.hint);
        // The label holds just numbers and signs, so it must not change with the language, and
        // neither must the color.
        QCOMPARE(after.rangeLabel, before.rangeLabel);
        QCOMPARE(after.color, before.color);
        // The language outlives this test, so English is put back for whatever runs next.
        S::load(AppLocale(QStringLiteral("en")));
    }
};

ZV_TEST_MAIN(TestDebtRatio)
#include "tst_debt_ratio.moc"
