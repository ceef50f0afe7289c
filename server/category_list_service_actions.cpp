// The changing actions of the category store.
#include "server/category_list_service.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv::server {

namespace {

// Puts the category actions on the router and carries out those that add, rename, delete, reorder
// and re-parent categories. A handler looks its category up with placeOf, which gives a book key
// and a row index, checks the caller's access and makes its refusals before it changes a row; then
// it writes to m_books, persists the book and replies. A new top-level row carries parentid -1, a
// sub-category the id of a top-level row, and the checks here keep the tree at those two levels. A
// row index goes stale once rows are removed.
const QString kId = QStringLiteral("id");
const QString kParent = QStringLiteral("parentid");
const QString kType = QStringLiteral("type");
const QString kName = QStringLiteral("name");
const QString kIcon = QStringLiteral("icon");
const QString kLevel = QStringLiteral("level");
const QString kSort = QStringLiteral("sort");
const QString kBook = QStringLiteral("bookid");

ServerReply refused(const QString& why)
{
    return ServerReply::error(1001, why);
}

// Handlers return this before they look at any other field, so a signed-out call with bad data
// gets 40005, not 1001.
ServerReply notSignedIn()
{
    return ServerReply::nested(40005, QStringLiteral("not signed in"));
}

/// A positive id in the field; none when absent, empty or not a number.
std::optional<qint64> positiveField(const ServerRequest& r, const QString& name)
{
    bool ok = false;
    const qint64 id = r.field(name).toLongLong(&ok);
    // Zero and negative ids count as none, so parentid=-1 reads as "no parent": targetOf then
    // takes kind and book from the request, and changeLevel moves the category to the top.
    return ok && id > 0 ? std::optional(id) : std::nullopt;
}

// The kind in "t" is 0 or 1; "2", "x" or a missing value gives none, which targetOf turns into a
// refusal.
std::optional<int> kindField(const ServerRequest& r)
{
    bool ok = false;
    const int kind = r.field(QStringLiteral("t")).toInt(&ok);
    return ok && (kind == 0 || kind == 1) ? std::optional(kind) : std::nullopt;
}

} // namespace

void CategoryListService::registerActions(RequestRouter& server)
{
    const QString ctrl = QStringLiteral("category");
    // The stored handler holds only this and the member pointer; the references to server and ctrl
    // serve add itself and end with this function. The service must therefore outlive the router's
    // use of its handlers.
    const auto add = [this, &server, &ctrl](const QString& action, ServerReply (CategoryListService::*handler)(const ServerRequest&)) {
        server.setHandler(ctrl, action, [this, handler](const ServerRequest& r) {
            if (m_failCode != 0) {
                // The list handler does not run for a failed call, so its uid, book and kind are
                // recorded here.
                if (r.action == QStringLiteral("listv2"))
                    m_calls.append({r.field(QStringLiteral("uid")), r.field(kBook), r.field(QStringLiteral("t"))});
                return ServerReply::error(m_failCode, QStringLiteral("failed"));
            }
            return (this->*handler)(r);
        });
    };
    add(QStringLiteral("listv2"), &CategoryListService::list);
    add(QStringLiteral("submitv2"), &CategoryListService::submit);
    add(QStringLiteral("submitmultiple"), &CategoryListService::submitMultiple);
    add(QStringLiteral("deletev2"), &CategoryListService::remove);
    add(QStringLiteral("deletecheckv2"), &CategoryListService::deleteCheck);
    add(QStringLiteral("reorder2"), &CategoryListService::reorder);
    add(QStringLiteral("changelevel"), &CategoryListService::changeLevel);
    add(QStringLiteral("movesubcate"), &CategoryListService::moveSub);
    // Registered without add, as it is no member handler, so it has to test m_failCode itself. It
    // needs no uid.
    server.setHandler(ctrl, QStringLiteral("iconlist"), [this](const ServerRequest& r) {
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed"));
        QJsonArray list;
        for (const QJsonObject& icon : iconsFor ? iconsFor(r) : m_icons)
            list.append(withIcon(icon));
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
    });
}

// Names are unique among rows of one parent and kind, compared exactly. Only parentid and type of
// `like` are read; a top-level check needs -1 there, the value newCategory stores, not 0.
// `exceptId` leaves out the row being changed; callers that add a row pass 0.
bool CategoryListService::nameTaken(const Book& book, const QJsonObject& like, const QString& name,
                                    qint64 exceptId) const
{
    for (const QJsonObject& row : book.rows) {
        if (numberOf(row, kId) != exceptId && numberOf(row, kParent) == numberOf(like, kParent) &&
            row.value(kType).toInt() == like.value(kType).toInt() && row.value(kName).toString() == name)
            return true;
    }
    return false;
}

// One past the highest sort among the rows of this parent and kind, 0 when there are none. Gaps
// are not filled: sorts 0, 3 and 5 give 6.
int CategoryListService::nextSort(const Book& book, qint64 parentId, int type) const
{
    int next = 0;
    for (const QJsonObject& row : book.rows) {
        if (numberOf(row, kParent) == parentId && row.value(kType).toInt() == type)
            next = std::max(next, row.value(kSort).toInt() + 1);
    }
    return next;
}

// Only builds the row; the caller appends and persists it. Each call takes an id from newId(), so
// the name check comes first.
QJsonObject CategoryListService::newCategory(const QString& userId, qint64 bookId, qint64 parentId, int type,
                                             const QString& name, const QString& icon, int sort)
{
    QJsonObject category{{kId, newId()},
                         {kName, name},
                         {kType, type},
                         {kParent, parentId > 0 ? parentId : -1},
                         {kLevel, parentId > 0 ? 2 : 1},
                         {kBook, bookId},
                         {kSort, sort},
                         {QStringLiteral("userid"), userId},
                         {QStringLiteral("editable"), 1}};
    if (!icon.isEmpty())
        category.insert(kIcon, icon);
    return category;
}

// Works out where a new category goes, or why it cannot go there. A positive parentid wins: "t"
// and "bookid" are then not read at all.
std::variant<CategoryListService::Target, ServerReply> CategoryListService::targetOf(const ServerRequest& r,
                                                                                     const QString& uid) const
{
    Target t;
    if (const auto parent = positiveField(r, kParent)) {
        // A sub-category lives in its parent's book and kind.
        const auto place = placeOf(*parent);
        if (!place || !mayUse(uid, place->key))
            return refused(QStringLiteral("no such parent"));
        // Copied, not bound to a reference: value() returns a temporary book, and at() points into
        // it.
        const QJsonObject top = m_books.value(place->key).rows.at(place->row);
        if (numberOf(top, kParent) > 0)
            return refused(QStringLiteral("a sub-category cannot have sub-categories"));
        t.bookId = numberOf(top, kBook);
        t.kind = top.value(kType).toInt();
        t.parentId = *parent;
        return t;
    }
    const auto type = kindField(r);
    if (!type)
        return refused(QStringLiteral("bad type"));
    t.kind = *type;
    // Without the field the target keeps its default book. Only the number's form is checked here;
    // whether the caller may write to that book is left to writableBook.
    if (r.hasField(kBook)) {
        bool ok = false;
        t.bookId = r.field(kBook).toLongLong(&ok);
        if (!ok)
            return refused(QStringLiteral("bad bookid"));
    }
    return t;
}

ServerReply CategoryListService::submit(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    const QString name = r.field(QStringLiteral("v")).trimmed();
    if (name.isEmpty())
        return refused(QStringLiteral("the name is empty"));
    // The presence of "did" alone selects editing. An unreadable id is looked up as 0 and never
    // falls through to adding a category.
    if (r.hasField(QStringLiteral("did"))) {
        const auto place = placeOf(positiveField(r, QStringLiteral("did")).value_or(0));
        if (!place || !mayUse(uid, place->key))
            return refused(QStringLiteral("no such category"));
        Book& book = m_books[place->key];
        QJsonObject category = book.rows.at(place->row);
        // The row's own id is left out, so sending the unchanged name with a new icon is accepted.
        if (nameTaken(book, category, name, numberOf(category, kId)))
            return refused(QStringLiteral("a category with this name already exists"));
        category.insert(kName, name);
        // Without the field the old icon stays; an empty field overwrites it with an empty string.
        if (r.hasField(kIcon))
            category.insert(kIcon, r.field(kIcon));
        book.rows[place->row] = category;
        persist(place->key);
        return ServerReply::ok(withIcon(category));
    }
    const std::variant<Target, ServerReply> target = targetOf(r, uid);
    if (const ServerReply* refusal = std::get_if<ServerReply>(&target))
        return *refusal;
    const auto [bookId, kind, parentId] = std::get<Target>(target);
    // Without a parent, targetOf has not checked access to the book, so a null here is the refusal
    // for a book the caller may not change.
    Book* book = writableBook(uid, bookId);
    if (!book)
        return refused(QStringLiteral("not your book"));
    const QJsonObject like{{kParent, parentId}, {kType, kind}};
    if (nameTaken(*book, like, name, 0))
        return refused(QStringLiteral("a category with this name already exists"));
    const QJsonObject category =
        newCategory(uid, bookId, parentId, kind, name, r.field(kIcon), nextSort(*book, parentId, kind));
    book->rows << category;
    persist(bookKey(uid, bookId));
    return ServerReply::ok(withIcon(category));
}

ServerReply CategoryListService::submitMultiple(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    // Text that is not valid JSON gives a null document, which fails isArray() and is refused like
    // an empty array.
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
    if (!doc.isArray() || doc.array().isEmpty())
        return refused(QStringLiteral("nothing to add"));
    const std::variant<Target, ServerReply> target = targetOf(r, uid);
    if (const ServerReply* refusal = std::get_if<ServerReply>(&target))
        return *refusal;
    const auto [bookId, kind, parentId] = std::get<Target>(target);
    Book* book = writableBook(uid, bookId);
    if (!book)
        return refused(QStringLiteral("not your book"));
    const QJsonObject like{{kParent, parentId}, {kType, kind}};
    QJsonArray added;
    QJsonArray repeats;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject chosen = v.toObject();
        const QString name = chosen.value(kName).toString().trimmed();
        const QString icon = chosen.value(kIcon).toString();
        // Such entries end up in neither list of the reply. An array element that is no object
        // becomes an empty object and is skipped here for its missing name.
        if (name.isEmpty() || !chosen.value(QStringLiteral("groupname")).toString().isEmpty())
            continue;
        // Rows added earlier in this loop count too: sending "Tea" twice adds one category and
        // reports the second under "repeats".
        if (nameTaken(*book, like, name, 0)) {
            repeats.append(QJsonObject{{kName, name}, {kIcon, icon}});
            continue;
        }
        // The sort is worked out again each round because the row just appended raises it: three
        // new names under an empty parent get 0, 1 and 2.
        const QJsonObject category = newCategory(uid, bookId, parentId, kind, name, icon, nextSort(*book, parentId, kind));
        book->rows << category;
        added.append(withIcon(category));
    }
    // One write for the whole batch, after the loop.
    persist(bookKey(uid, bookId));
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), added}, {QStringLiteral("repeats"), repeats}});
}

// Returns the id itself first, then its direct sub-categories. One pass is enough with two levels;
// for a sub-category the result is just its own id.
QList<qint64> CategoryListService::withChildren(const QString& key, qint64 id) const
{
    // A top-level category takes its sub-categories with it: the delete
    // check counts the bills of the same categories the delete moves.
    QList<qint64> ids{id};
    for (const QJsonObject& row : m_books.value(key).rows) {
        if (numberOf(row, kParent) == id)
            ids << numberOf(row, kId);
    }
    return ids;
}

ServerReply CategoryListService::remove(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    const auto place = placeOf(positiveField(r, QStringLiteral("did")).value_or(0));
    if (!place || !mayUse(uid, place->key))
        return refused(QStringLiteral("no such category"));
    // A copy, because the kind and book are still compared below and the row itself is about to be
    // erased.
    const QJsonObject gone = m_books.value(place->key).rows.at(place->row);
    const qint64 goneId = numberOf(gone, kId);
    const QList<qint64> ids = withChildren(place->key, goneId);
    qint64 newId = -1;
    // Set only when the bills change books; without "newcateid", moveBills gets -1 as the new
    // category and no book.
    std::optional<qint64> newBook;
    if (r.hasField(QStringLiteral("newcateid"))) {
        const auto target = placeOf(positiveField(r, QStringLiteral("newcateid")).value_or(0));
        if (!target || !mayUse(uid, target->key))
            return refused(QStringLiteral("no such category to move the bills to"));
        const QJsonObject into = m_books.value(target->key).rows.at(target->row);
        newId = numberOf(into, kId);
        // Deleting 7 with sub-categories 8 and 9 makes ids {7, 8, 9}, so newcateid=8 is refused:
        // that row would vanish with its parent.
        if (ids.contains(newId))
            return refused(QStringLiteral("the bills cannot move into a deleted category"));
        if (into.value(kType).toInt() != gone.value(kType).toInt())
            return refused(QStringLiteral("the bills cannot move into a category of another kind"));
        if (numberOf(into, kBook) != numberOf(gone, kBook))
            newBook = numberOf(into, kBook);
    }
    // All checks on the receiving category are done by now, so a refusal leaves the rows whole.
    // After the erase place->row no longer names the deleted row; only place->key is used.
    QList<QJsonObject>& rows = m_books[place->key].rows;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&ids](const QJsonObject& row) { return ids.contains(numberOf(row, kId)); }),
               rows.end());
    persist(place->key);
    // Called once the rows are gone, with the sub-categories' ids included, so that their bills
    // move along with the parent's.
    if (moveBills)
        moveBills(uid, m_books.value(place->key).bookId, ids, newId, newBook);
    return ServerReply::okWithoutData();
}

ServerReply CategoryListService::deleteCheck(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    const auto place = placeOf(positiveField(r, QStringLiteral("did")).value_or(0));
    if (!place || !mayUse(uid, place->key))
        return refused(QStringLiteral("no such category"));
    const qint64 id = numberOf(m_books.value(place->key).rows.at(place->row), kId);
    const QList<qint64> ids = withChildren(place->key, id);
    // Changes nothing. With no countBills set, both counts are 0.
    const auto [mine, others] =
        countBills ? countBills(uid, m_books.value(place->key).bookId, ids) : std::pair<int, int>{0, 0};
    return ServerReply::ok(QJsonObject{{QStringLiteral("count"), mine}, {QStringLiteral("other"), others}});
}

ServerReply CategoryListService::reorder(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8());
    if (!doc.isArray() || doc.array().isEmpty())
        return refused(QStringLiteral("bad order"));
    QList<Place> places;
    QList<qint64> seen;
    for (const QJsonValue& v : doc.array()) {
        // Going through QVariant accepts ids sent as numbers or as strings, 12 or "12"; anything
        // unreadable becomes 0.
        const qint64 id = v.toVariant().toLongLong();
        const auto place = placeOf(id);
        // The whole list is checked before the first sort is written, so one unknown, repeated or
        // forbidden id leaves the old order intact.
        if (seen.contains(id) || !place || !mayUse(uid, place->key))
            return refused(QStringLiteral("bad order"));
        seen << id;
        places << *place;
    }
    QSet<QString> touched;
    for (int i = 0; i < places.size(); ++i) {
        // The sort is the position in the request: [12, 5, 9] gives 12 sort 0, 5 sort 1 and 9 sort
        // 2. Rows not named keep their old sort. Nothing is added or removed, so the stored
        // indexes stay valid.
        m_books[places.at(i).key].rows[places.at(i).row].insert(kSort, i);
        touched.insert(places.at(i).key);
    }
    for (const QString& key : touched)
        persist(key);
    return ServerReply::okWithoutData();
}

ServerReply CategoryListService::changeLevel(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    const auto place = placeOf(positiveField(r, QStringLiteral("did")).value_or(0));
    if (!place || !mayUse(uid, place->key))
        return refused(QStringLiteral("no such category"));
    Book& book = m_books[place->key];
    QJsonObject category = book.rows.at(place->row);
    const qint64 id = numberOf(category, kId);
    const int kind = category.value(kType).toInt();
    // A positive parentid makes the category a sub-category of that row; a missing or non-positive
    // one makes it top-level.
    if (const auto parentId = positiveField(r, kParent)) {
        const auto parentPlace = placeOf(*parentId);
        if (!parentPlace || parentPlace->key != place->key || *parentId == id)
            return refused(QStringLiteral("no such parent"));
        const QJsonObject parent = book.rows.at(parentPlace->row);
        if (numberOf(parent, kParent) > 0 || parent.value(kType).toInt() != kind)
            return refused(QStringLiteral("no such parent"));
        // Its sub-categories would otherwise sit on a third level.
        for (const QJsonObject& row : book.rows) {
            if (numberOf(row, kParent) == id)
                return refused(QStringLiteral("a category with sub-categories cannot become one"));
        }
        category.insert(kParent, *parentId);
        category.insert(kLevel, 2);
    } else {
        category.insert(kParent, -1);
        category.insert(kLevel, 1);
    }
    // The copy already carries the new parent, so the name is compared with the new siblings, and
    // a refusal leaves the stored row as it was.
    if (nameTaken(book, category, category.value(kName).toString(), id))
        return refused(QStringLiteral("a category with this name already exists"));
    // The book still holds the old row, so its own sort counts when the parent stays the same: a
    // lone top-level category with sort 0 gets 1.
    category.insert(kSort, nextSort(book, numberOf(category, kParent), kind));
    book.rows[place->row] = category;
    persist(place->key);
    return ServerReply::ok(withIcon(category));
}

ServerReply CategoryListService::moveSub(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    const auto place = placeOf(positiveField(r, QStringLiteral("did")).value_or(0));
    const auto parentPlace = placeOf(positiveField(r, kParent).value_or(0));
    // Access is asked for one book only, as the parent must lie in the same one.
    if (!place || !mayUse(uid, place->key) || !parentPlace || parentPlace->key != place->key)
        return refused(QStringLiteral("no such category"));
    Book& book = m_books[place->key];
    QJsonObject category = book.rows.at(place->row);
    const QJsonObject parent = book.rows.at(parentPlace->row);
    // The category must have a parent and the new parent must have none, which also rules out
    // placing a category under itself.
    if (numberOf(category, kParent) <= 0 || numberOf(parent, kParent) > 0 ||
        parent.value(kType).toInt() != category.value(kType).toInt())
        return refused(QStringLiteral("only a sub-category moves under another category"));
    // Set before nameTaken and nextSort, which look at the new siblings. The level stays as it is,
    // since the row remains a sub-category.
    category.insert(kParent, numberOf(parent, kId));
    if (nameTaken(book, category, category.value(kName).toString(), numberOf(category, kId)))
        return refused(QStringLiteral("a category with this name already exists"));
    category.insert(kSort, nextSort(book, numberOf(parent, kId), category.value(kType).toInt()));
    book.rows[place->row] = category;
    persist(place->key);
    return ServerReply::ok(withIcon(category));
}

} // namespace zv::server
