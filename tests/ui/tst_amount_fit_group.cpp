/*
 * Checks that amount labels in one AmountFitGroup are drawn at a common font size, set by the
 * amount that has to shrink the most. Labels report their needs to the shared group and read the
 * size back, so a change in one label alters the others. The tests read sizes through shownFont()
 * after the window is exposed, when the widths are settled.
 */
#include "support/test_main.h"
#include "ui/kit/amount_fit_group.h"
#include "ui/kit/amount_label.h"

#include <QFontInfo>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;

namespace {

/// A column of amount labels of one width, as the cells of a table column.
struct Column
{
    // Owns the labels as their parent, so the list below holds plain pointers.
    QWidget window;
    QList<AmountLabel*> labels;

    Column(const QStringList& texts, int width, AmountFitGroup* group)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const QString& text : texts) {
            auto* label = new AmountLabel(text, &window);
            QFont font = label->font();
            font.setPixelSize(14);
            label->setFont(font);
            label->setMinimumWidth(0);
            label->setFixedWidth(width);
            // Without a group a label fits its own text alone, which is the "alone" case of the
            // first test.
            if (group)
                label->setFitGroup(group);
            layout->addWidget(label);
            labels << label;
        }
        window.show();
    }
    QList<int> shownSizes() const
    {
        QList<int> sizes;
        // QFontInfo gives the size really used for drawing, which can differ from the one
        // requested.
        for (const AmountLabel* label : labels)
            sizes << QFontInfo(label->shownFont()).pixelSize();
        return sizes;
    }
};

} // namespace

class TestAmountFitGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void membersShareTheSmallestSize_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::newRow("alone") << false;
        QTest::newRow("in a group") << true;
    }
    void membersShareTheSmallestSize()
    {
        QFETCH(bool, grouped);
        // Declared before the column so that it is destroyed after it and outlives the labels that
        // joined it.
        AmountFitGroup group;
        const QStringList texts{QStringLiteral("+2499643.80"), QStringLiteral("120.00"), QStringLiteral("0.00")};
        // Room for the short amounts at 14 px, not for the long one.
        const int width = QFontMetrics([] {
                              QFont f;
                              f.setPixelSize(14);
                              return f;
                          }())
                              .horizontalAdvance(texts.first()) *
                          4 / 5;
        Column column(texts, width, grouped ? &group : nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(&column.window));
        const QList<int> sizes = column.shownSizes();
        QVERIFY(sizes.first() < 14);
        for (const AmountLabel* label : column.labels)
            QVERIFY2(label->showsWholeText(), qPrintable(label->text()));
        if (grouped)
            QCOMPARE(sizes, QList<int>(texts.size(), sizes.first()));
        else
            QCOMPARE(sizes.mid(1), (QList<int>{14, 14}));
    }

    void groupFollowsWidthAndLeavers()
    {
        AmountFitGroup group;
        const int wide = 400;
        Column column({QStringLiteral("1234571.39"), QStringLiteral("356.20")}, wide, &group);
        QVERIFY(QTest::qWaitForWindowExposed(&column.window));
        // Room for every amount: nobody shrinks.
        QCOMPARE(group.sharedPixelSize(), 0);
        // A shared size of 0 means that no member needs to shrink, so the labels keep their own 14
        // px.
        QCOMPARE(column.shownSizes(), (QList<int>{14, 14}));
        // A narrower column shrinks both.
        const int narrow = column.labels.first()->fontMetrics().horizontalAdvance(QStringLiteral("1234571.39")) * 3 / 4;
        // Three quarters of the long text's width forces it below 14 px, and "356.20" has to
        // follow although it would fit.
        for (AmountLabel* label : column.labels)
            label->setFixedWidth(narrow);
        QTRY_VERIFY(column.labels.first()->width() == narrow);
        const int shared = group.sharedPixelSize();
        QVERIFY(shared > 0 && shared < 14);
        QCOMPARE(column.shownSizes(), (QList<int>{shared, shared}));
        // The long amount goes (its row is hidden, then deleted): the short
        // one is drawn full size again.
        column.labels.first()->hide();
        // Checked without a wait: hiding a label must release the others at once, before it is
        // deleted.
        QCOMPARE(QFontInfo(column.labels.last()->shownFont()).pixelSize(), 14);
        // takeFirst removes the pointer from the list before the label goes, so the list keeps no
        // dangling entry.
        delete column.labels.takeFirst();
        QCOMPARE(group.sharedPixelSize(), 0);
    }
};

ZV_TEST_MAIN(TestAmountFitGroup)
#include "tst_amount_fit_group.moc"
