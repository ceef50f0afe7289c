/*
 * Checks the form row that shows a bill's exclusion flags as a tag and opens the flag dialog when
 * tapped. The row holds its own copy of the flags: a confirmed dialog updates that copy and the
 * tag, then the result reaches the form's callback, recorded here in changes. Switching the
 * feature off also reaches the callback, but leaves the row's flags and tag as they were. Tests
 * build the row in a new window, and the texts depend on the language loaded in init().
 */
#include "core/user_api_configs.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/test_main.h"
#include "ui/billflag/bill_flag_dialog.h"
#include "ui/cycle/bill_flag_setting_widget.h"
#include "ui/kit/display/zv_label_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/zv_dialog_react.h"

#include <QAbstractButton>
#include <QLabel>
#include <memory>

using namespace zv;
using namespace zv::test;

// Lets a test data column hold an optional int and QFETCH read it back. The macro has to stand at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

struct FlagChange
{
    bool on;
    int flags;
};

} // namespace

class TestBillFlagSettingWidget : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;
    QList<FlagChange> changes;

    // The window is the row's parent and deletes it, so the returned pointer is valid until the
    // next build() or cleanup().
    BillFlagSettingWidget* build(std::optional<int> flags, int billType = 0)
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 860);
        auto* row = new BillFlagSettingWidget(
            flags, billType,
            [this](bool on, int bits) {
                changes.append({on, bits});
            },
            window.get());
        // No layout places the row, so it gets a size by hand for the simulated clicks to land on.
        row->setGeometry(0, 0, 400, 60);
        window->show();
        return row;
    }

    // Searches the whole window, so a dialog that is still closing could be found instead of the
    // new one. Wait until the old one is gone before calling this again. Returns null if no dialog
    // opened.
    BillFlagDialog* openDialog(BillFlagSettingWidget* row)
    {
        QTest::mouseClick(row->tile(), Qt::LeftButton);
        return window->findChild<BillFlagDialog*>();
    }

private Q_SLOTS:
    void init()
    {
        // Some expected tags are literal English, and tagInChinese() leaves Chinese loaded.
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
        changes.clear();
    }
    void cleanup() { window.reset(); }

    // Only bits 1 and 2 choose a tag. A value of 4 shows none, yet flags() still returns 4; a
    // missing value shows none and reads as 0.
    void tagByFlags_data()
    {
        QTest::addColumn<std::optional<int>>("flags");
        QTest::addColumn<QString>("tag"); // empty: no tag
        QTest::newRow("both") << std::optional<int>(3) << S::bill_flag_both();
        QTest::newRow("not counted") << std::optional<int>(1)
                                     << QStringLiteral("Exclude from Income & Expense");
        QTest::newRow("not in budgets") << std::optional<int>(2) << QStringLiteral("Exclude from Budget");
        QTest::newRow("none") << std::optional<int>(0) << QString();
        QTest::newRow("no value") << std::optional<int>() << QString();
        QTest::newRow("other bits ignored") << std::optional<int>(4) << QString();
    }
    void tagByFlags()
    {
        QFETCH(std::optional<int>, flags);
        QFETCH(QString, tag);
        BillFlagSettingWidget* row = build(flags);
        QCOMPARE(row->tile()->titleLabel()->text(), S::bill_flag_title());
        // Asks whether the tag would show if the row did, so the result does not depend on the
        // window being on screen.
        QCOMPARE(row->tag()->isVisibleTo(row), !tag.isEmpty());
        if (!tag.isEmpty())
            QCOMPARE(row->tag()->text(), tag);
        QCOMPARE(row->flags(), flags.value_or(0));
    }

    // Needs no row: tagText() is static and uses the language loaded at the time of the call.
    void tagInChinese()
    {
        QVERIFY(S::load(AppLocale(QStringLiteral("zh"))));
        QCOMPARE(BillFlagSettingWidget::tagText(3), QStringLiteral("不计收支&预算"));
        QCOMPARE(BillFlagSettingWidget::tagText(1), QStringLiteral("不计入收支"));
    }

    // Follows one row through three confirmations: 1 plus the budget bit gives 3, an untouched
    // dialog reports 3 again, and clearing both bits gives 0 and hides the tag.
    void dialogConfirmationShowsAndReports()
    {
        BillFlagSettingWidget* row = build(1, 0);
        BillFlagDialog* dialog = openDialog(row);
        QVERIFY(dialog);
        QCOMPARE(dialog->flag(), 1);
        QVERIFY(dialog->notBudgetRow());
        dialog->toggleFlag(BillFlagDialog::kNotBudget);
        dialog->onConfirm();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].on, true);
        QCOMPARE(changes[0].flags, 3);
        QCOMPARE(row->flags(), 3);
        QCOMPARE(row->tag()->text(), S::bill_flag_both());

        // Unchanged flags still reach the form, once per confirmation.
        QTRY_VERIFY(!window->findChild<BillFlagDialog*>());
        dialog = openDialog(row);
        QVERIFY(dialog);
        // The dialog starts from the row's updated flags, not from the 1 the row was built with.
        QCOMPARE(dialog->flag(), 3);
        dialog->onConfirm();
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[1].flags, 3);

        // Clearing both bits leaves the arrow alone.
        QTRY_VERIFY(!window->findChild<BillFlagDialog*>());
        dialog = openDialog(row);
        dialog->toggleFlag(BillFlagDialog::kNotCount);
        dialog->toggleFlag(BillFlagDialog::kNotBudget);
        dialog->onConfirm();
        QCOMPARE(changes.last().flags, 0);
        QVERIFY(!row->tag()->isVisibleTo(row));
    }

    // The bill type given to the row has to reach the dialog, where type 1 has no budget row.
    void incomeOffersNoBudgetBit()
    {
        BillFlagSettingWidget* row = build(0, 1);
        BillFlagDialog* dialog = openDialog(row);
        QVERIFY(dialog);
        QVERIFY(!dialog->notBudgetRow());
    }

    // The callback gets 0, but the row keeps 1 and its tag, so the form must not take the row's
    // flags as the reported ones.
    void switchingTheFeatureOffKeepsTheTag()
    {
        BillFlagSettingWidget* row = build(1, 0);
        BillFlagDialog* dialog = openDialog(row);
        QVERIFY(dialog);
        dialog->switchWidget()->toggle();
        ModalOverlay* ask = ModalOverlay::topOf(window.get());
        QVERIFY(ask && ask->findChild<ZVDialogReact*>());
        auto* yes = ask->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm"));
        QVERIFY(yes);
        yes->click();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].on, false);
        QCOMPARE(changes[0].flags, 0);
        QCOMPARE(row->flags(), 1);
        QCOMPARE(row->tag()->text(), S::bill_flag_not_count());
        QVERIFY(!UserApiConfigs::isBillFlagOpen());
    }

    // The callback deletes the row while the row's own onDialogConfirmed() is still running. That
    // method must therefore finish its updates before the callback and touch no member afterwards.
    void formMayDropTheRowInsideTheCallback()
    {
        window = std::make_unique<QWidget>();
        // Built by hand because build() installs a callback that just records.
        auto* row = new BillFlagSettingWidget(
            2, 0, [this](bool, int) { delete window->findChild<BillFlagSettingWidget*>(); }, window.get());
        window->show();
        row->onDialogConfirmed(true, 1);
        QVERIFY(!window->findChild<BillFlagSettingWidget*>());
    }
};

ZV_TEST_MAIN(TestBillFlagSettingWidget)
#include "tst_bill_flag_setting_widget.moc"
