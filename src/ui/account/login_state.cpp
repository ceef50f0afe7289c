/*
 * Runs the password sign-in from the posted form to the stored account data. login() sends the
 * credentials, has AccountManager hold the returned user, fetches that user's data through
 * loadInitData(), and then either completes the sign-in or cancels the hold. onLoginSuccess() runs
 * after completion and stores what the reply itself carried. The set of busy kinds is the state
 * shared with the page, which hears of changes through busyChanged().
 */
#include "ui/account/login_state.h"

#include "db/category_dao.h"
#include "model/category.h"
#include "net/account_manager.h"
#include "net/api/account_api.h"
#include "net/api/category_api.h"
#include "net/book_manager.h"
#include "net/login_data.h"
#include "net/refresh_client_configs.h"
#include "core/user_api_configs.h"
#include "ui/account/account_form_rules.h"
#include "ui/book/book_list_presenter_impl.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <exception>

namespace zv {

namespace {

constexpr int kPasswordSignIn = AccountFormRules::kPlatformEmail;

// Splits the mixed list by kind, because saveNewList() takes the items of one kind at a time. A
// kind that fails to store is logged and turns the result false, but the other kind is still
// tried.
bool saveCategories(const QString& userId, const QList<Category>& categories)
{
    bool ok = true;
    for (const int kind : {Category::kTypeSpend, Category::kTypeIncome}) {
        QList<Category> ofKind;
        for (const Category& c : categories) {
            if (c.type == kind)
                ofKind.append(c);
        }
        // A kind without items is skipped, so saveNewList() is not called with an empty list for
        // it.
        if (ofKind.isEmpty())
            continue;
        if (const DbResult<void> saved = CategoryDao().saveNewList(userId, ofKind, kind, false); !saved) {
            qWarning().noquote() << "Sign-in: categories not stored:" << saved.error();
            ok = false;
        }
    }
    return ok;
}

} // namespace

LoginState::LoginState(QObject* parent) : QObject(parent) {}

void LoginState::setBusy(int platform, bool busy)
{
    // Compared before the set is touched, so that setting a mark twice or clearing an absent one
    // sends no signal.
    const bool changed = busy ? !m_busy.contains(platform) : m_busy.contains(platform);
    if (busy)
        m_busy.insert(platform);
    else
        m_busy.remove(platform);
    if (changed)
        Q_EMIT busyChanged();
}

QCoro::Task<bool> LoginState::login(QString account, QString password)
{
    if (isBusy(kPasswordSignIn))
        co_return false;
    setBusy(kPasswordSignIn, true);
    // The state object may be destroyed while a request is awaited. The steps after the first
    // await go through singletons and static methods, and the busy mark is the one thing that
    // needs this object.
    QPointer<LoginState> self(this);
    account = account.trimmed();
    bool completed = false;
    // Tells the catch block whether there is a hold to cancel: an exception thrown by the request
    // itself comes before onPreLogin().
    bool held = false;
    QJsonObject replyData;
    try {
        const APIResult result = co_await AccountAPI().login(account, password.trimmed());
        const LoginData login = result.dataAs<LoginData>();
        if (result.isSuccess() && login.user) {
            replyData = result.json.value_or(QJsonObject());
            AccountManager& manager = AccountManager::instance();
            held = manager.onPreLogin(login.user, login.token);
            if (held) {
                const bool loaded = co_await loadInitData(*login.user);
                // The sign-in completes only with the account's data in place;
                // otherwise nobody stays held, so no token is left behind.
                completed = loaded && manager.afterLogin();
                if (!loaded)
                    manager.cancelLogin();
            }
        }
    } catch (const std::exception& e) {
        qWarning() << "Sign-in failed:" << e.what();
        if (held)
            AccountManager::instance().cancelLogin();
        completed = false;
    }
    if (completed) {
        // The page closes on "account.change"; the busy mark stays with it.
        onLoginSuccess(account, replyData);
        co_return true;
    }
    if (self)
        self->setBusy(kPasswordSignIn, false);
    co_return false;
}

QCoro::Task<bool> LoginState::loadInitData(User user)
{
    // Exceptions end here as false, so login() takes its ordinary cancel path for a failed load.
    try {
        const qint64 bookId = BookManager::instance().getCurrentBookId();
        const APIResult categories = co_await CategoryAPI().list(user.id, bookId, -1);
        if (!categories.isSuccess())
            co_return false;
        saveCategories(user.id, categories.dataAs<QList<Category>>());
        co_await refreshClientConfigs(false);
        co_await BookListPresenterImpl().loadFromAPI(1);
        co_return true;
    } catch (const std::exception& e) {
        qWarning() << "Sign-in: loading the account's data failed:" << e.what();
        co_return false;
    }
}

void LoginState::onLoginSuccess(const QString& account, const QJsonObject& data)
{
    AccountFormRules::recordAccount(account);
    if (data.contains(QStringLiteral("userconfigs")))
        UserApiConfigs::saveConfigs(data.value(QStringLiteral("userconfigs")).toObject());
    const QJsonArray items = data.value(QStringLiteral("books")).toArray();
    QList<Book> books;
    for (const QJsonValue& item : items) {
        // An item can give a book, an error, or neither: the first is kept, the second logged, the
        // third passed over. One unreadable book does not cost the others.
        ReadResult<Book> book = Book::fromJson(item.toObject());
        if (book.hasValue())
            books.append(*book);
        else if (!book.ok())
            qWarning().noquote() << "Sign-in: a book of the reply is unreadable:" << book.error();
    }
    if (!books.isEmpty())
        BookListPresenterImpl().saveNewBookList(books, -1);
}

} // namespace zv
