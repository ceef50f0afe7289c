#pragma once

#include "model/category.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

namespace zv {
class AssetListState;
class PageNavigator;
}

namespace zv::test {

/// A step the app refused or could not do; its text goes back to the test.
class StepFailed final : public std::runtime_error
{
public:
    explicit StepFailed(const QString& why) : std::runtime_error(why.toStdString()) {}
};

/// Waits until a list sheet shows its list: the stored one, then the
/// service's when it asked the service.
template <class Sheet> void waitLoaded(Sheet& sheet)
{
    for (int pass = 0; pass < 2; ++pass) {
        if (!QTest::qWaitFor([&sheet] { return !sheet.isLoading(); }, 10000))
            throw StepFailed(QStringLiteral("the list kept loading"));
        QTest::qWait(20);
    }
}

/// One device of the journey: the app's own start-up services, screens and
/// synchroniser in this process, over the data folder its home names,
/// taking one step at a time and answering with what the user would see.
/// Every step is {"do": name, ...}; the answer is {"ok": true, ...} or
/// {"ok": false, "error": text}.
class DeviceSteps final
{
public:
    /// What the app does when it starts: settings, the stored sign-in, the
    /// current book.
    DeviceSteps();
    ~DeviceSteps();
    Q_DISABLE_COPY_MOVE(DeviceSteps)

    QJsonObject take(const QJsonObject& step);

    /// Writes one line of JSON to the test (answers and events alike).
    static void tell(const QJsonObject& line);

private:
    void addSteps();
    QJsonObject askCode(const QJsonObject& step);
    QJsonObject signUp(const QJsonObject& step);
    QJsonObject signIn(const QJsonObject& step);
    QJsonObject start(const QJsonObject& step);
    QJsonObject banks(const QJsonObject& step);
    QJsonObject newAccount(const QJsonObject& step);
    QJsonObject categories(const QJsonObject& step);
    QJsonObject record(const QJsonObject& step);
    QJsonObject installment(const QJsonObject& step);
    QJsonObject recurring(const QJsonObject& step);
    QJsonObject sync(const QJsonObject& step);
    QJsonObject waitingBills(const QJsonObject& step);
    QJsonObject pushWhileWatched(const QJsonObject& step);
    QJsonObject accounts(const QJsonObject& step);
    QJsonObject serviceAccounts(const QJsonObject& step);
    QJsonObject bills(const QJsonObject& step);
    QJsonObject codePageAsk(const QJsonObject& step);
    QJsonObject codePageNext(const QJsonObject& step);

    QString userId() const;
    /// A window with a page stack, as the main window holds one.
    PageNavigator* window();
    Category categoryOf(qint64 id) const;

    /// The asset list the home keeps while the app runs: it takes the
    /// service's balances on start and on the events that ask for them.
    std::unique_ptr<AssetListState> m_homeAssets;
    std::unique_ptr<QWidget> m_window;
    PageNavigator* m_nav = nullptr;
    /// The categories the device fetched, by id.
    QHash<qint64, Category> m_categories;
    QHash<QString, std::function<QJsonObject(const QJsonObject&)>> m_steps;
};

} // namespace zv::test
