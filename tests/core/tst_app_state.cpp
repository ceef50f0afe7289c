/*
 * Checks AppState's starting values and that its setters signal only real changes. Each test
 * builds its own AppState, so values set in one cannot reach the other, and attaches its spies
 * before the first setter call.
 */
#include "core/app_state.h"
#include "support/test_main.h"

#include <QSignalSpy>

using namespace zv;

class TestAppState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialValues()
    {
        AppState state;
        QCOMPARE(state.themeId(), QString());
        QCOMPARE(state.language(), QString());
        QCOMPARE(state.syncState(), SyncState{});
        QCOMPARE(&AppState::instance(), &AppState::instance());
    }

    void settersEmitOnlyOnChange()
    {
        AppState state;
        QSignalSpy theme(&state, &AppState::themeIdChanged);
        QSignalSpy language(&state, &AppState::languageChanged);
        QSignalSpy sync(&state, &AppState::syncStateChanged);

        state.setThemeId("dblack");
        state.setThemeId("dblack");
        // The repeated "dblack" stays silent but clearing the id counts as a change, so three
        // calls give two signals.
        state.setThemeId(QString());
        QCOMPARE(theme.size(), 2);
        QCOMPARE(theme.at(0).at(0).toString(), QStringLiteral("dblack"));

        state.setLanguage("en");
        state.setLanguage("en");
        QCOMPARE(language.size(), 1);

        QCOMPARE(state.property("language").toString(), QStringLiteral("en"));

        state.setSyncState({true, 0});
        state.setSyncState({true, 0});
        // Differs from {true, 0} in the second field alone, which is enough to signal.
        state.setSyncState({true, 200});
        QCOMPARE(sync.size(), 2);
        QCOMPARE(sync.at(1).at(0).value<SyncState>(), (SyncState{true, 200}));
    }
};

ZV_TEST_MAIN(TestAppState)
#include "tst_app_state.moc"
