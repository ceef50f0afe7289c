/*
 * Checks the category tree, the default category, child lookups, the replacement of a book's
 * categories and the icon catalogue, against a temporary database made anew for each test. Trees
 * read from the dao are flattened by shape into strings such as "Food>Dinner,Lunch", so one
 * comparison covers order, nesting and left-out rows. The book id separates two cases: in book -1
 * a user sees only their own rows, while in the shared books 7 and 9 top-level rows of other users
 * count too.
 */
#include "db/category_dao.h"
#include "db/category_icon_dao.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QTest>

using namespace zv;
using zv::test::SqlFile;
using zv::test::TempDatabase;

namespace {

// The defaults give an editable top-level category: level 1, parent -1. A child needs level 2 and
// its parent's id: cat(101, "Lunch", 0, 5, 7, "u1", 2, 10) has type 0 and sort 5 and lies in book
// 7 under category 10.
Category cat(qint64 id, const char* name, int type, int sort, qint64 bookId, const char* user, int level = 1,
             qint64 parent = -1, int editable = 1)
{
    Category c(QString::fromUtf8(name), type);
    c.id = id;
    c.sort = sort;
    c.bookId = bookId;
    c.userid = QString::fromUtf8(user);
    c.level = level;
    c.parentid = parent;
    c.editable = editable;
    return c;
}

/// "name" for a top-level category, "name>sub,sub" with its children.
QStringList shape(const QList<Category>& tree)
{
    QStringList out;
    for (const Category& top : tree) {
        QString s = top.name.value_or(QString());
        // subList is optional, and its presence alone adds the '>': a present but empty list would
        // print as "Home>". The expected plain names therefore also show that a category without
        // children carries no list.
        if (top.subList) {
            QStringList subs;
            for (const Category& sub : *top.subList)
                subs << sub.name.value_or(QString());
            s += QLatin1Char('>') + subs.join(QLatin1Char(','));
        }
        out << s;
    }
    return out;
}

} // namespace

class TestCategoryDao : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_db = std::make_unique<TempDatabase>(); }
    void cleanup() { m_db.reset(); }

    void treeOfABook();
    void localBookIsScopedByUser();
    void subListsAndIds();
    void saveNewListReplacesAtomically();
    void iconCatalogue();

private:
    std::unique_ptr<TempDatabase> m_db;
};

void TestCategoryDao::treeOfABook()
{
    CategoryDao dao;
    QVERIFY(dao.getListByType(QStringLiteral("u1"), 7, 0).value().isEmpty());
    QVERIFY(dao
                .saveAll({
                    cat(10, "Food", 0, 2, 7, "u1"),
                    cat(11, "Home", 0, 1, 7, "u2"), // another member of the shared book
                    cat(12, "Car", 0, 2, 7, "u1"),  // same sort as Food: the id decides
                    cat(20, "Salary", 1, 0, 7, "u1"), cat(101, "Lunch", 0, 5, 7, "u1", 2, 10),
                    cat(102, "Dinner", 0, 1, 7, "u1", 2, 10), cat(103, "Orphan", 0, 1, 7, "u1", 2, 999),
                    cat(104, "UnderIncome", 0, 1, 7, "u1", 2, 20), cat(105, "Wrong", 0, 1, 7, "u1", 2, -1),
                    cat(106, "Rent", 0, 1, 8, "u1", 2, 11), // another book
                })
                .ok());
    const DbResult<QList<Category>> tree = dao.getListByType(QStringLiteral("u1"), 7, 0);
    QVERIFY(tree.ok());
    // Home has sort 1 and comes first; Food and Car tie on 2, so id 10 goes before 12. Dinner
    // (sort 1) precedes Lunch (5). Children whose parent is missing (999), of the other type (20)
    // or -1 are dropped, not raised to the top level, and Rent in book 8 gives Home no child.
    QCOMPARE(shape(tree.value()), (QStringList{"Home", "Food>Dinner,Lunch", "Car"}));
    QCOMPARE(tree.value().at(1).getSubListCount(), 2);
    QCOMPARE(shape(dao.getListByType(QStringLiteral("u1"), 7, 1).value()), QStringList{"Salary"});
}

void TestCategoryDao::localBookIsScopedByUser()
{
    CategoryDao dao;
    QVERIFY(
        dao.saveAll({cat(1, "Mine", 0, 0, -1, "u1"), cat(2, "MyBuiltIn", 0, 1, -1, "u1", 1, -1, 0),
                     cat(3, "Theirs", 0, 0, -1, "u2", 1, -1, 0), cat(4, "Shared", 0, 0, 9, "u2", 1, -1, 0)})
            .ok());
    QCOMPARE(shape(dao.getListByType(QStringLiteral("u1"), -1, 0).value()),
             (QStringList{"Mine", "MyBuiltIn"}));
    // Mine sorts before it, but only MyBuiltIn has editable 0, which is what makes a category the
    // default.
    QCOMPARE(dao.findDefaultCategory(QStringLiteral("u1"), -1, 0).value()->name,
             std::optional<QString>(QStringLiteral("MyBuiltIn")));
    // u3 owns nothing in the local book, and the built-in category of another user, such as
    // Theirs, is not offered instead.
    QVERIFY(!dao.findDefaultCategory(QStringLiteral("u3"), -1, 0).value().has_value());
    // Any member's built-in category of a shared book counts.
    QCOMPARE(dao.findDefaultCategory(QStringLiteral("u1"), 9, 0).value()->id, std::optional<qint64>(4));

    // Clearing the local book touches only the user's own rows.
    QVERIFY(dao.saveNewList(QStringLiteral("u1"), {cat(5, "New", 0, 0, -1, "u1")}, 0, true).ok());
    QCOMPARE(shape(dao.getListByType(QStringLiteral("u1"), -1, 0).value()), QStringList{"New"});
    QCOMPARE(shape(dao.getListByType(QStringLiteral("u2"), -1, 0).value()), QStringList{"Theirs"});
}

void TestCategoryDao::subListsAndIds()
{
    CategoryDao dao;
    QVERIFY(dao.saveAll({cat(10, "Food", 0, 0, 7, "u1"), cat(103, "C", 0, 2, 7, "u2", 2, 10),
                         cat(101, "A", 0, 1, 7, "u1", 2, 10), cat(102, "B", 0, 1, 7, "u1", 2, 10)})
                .ok());
    QStringList names;
    for (const Category& c : dao.getSubList(QStringLiteral("u1"), 10).value())
        names << c.name.value_or(QString());
    // C belongs to u2 and is left out here, while getSubListIds takes no user and returns 103 as
    // well. A and B tie on sort 1 and come in id order.
    QCOMPARE(names, (QStringList{"A", "B"}));
    QCOMPARE(dao.getSubListIds(10).value(), (QList<qint64>{101, 102, 103}));
    QCOMPARE(dao.getSubListIds(55).value(), QList<qint64>());
}

void TestCategoryDao::saveNewListReplacesAtomically()
{
    CategoryDao dao;
    QVERIFY(dao.saveAll({cat(10, "Food", 0, 0, 7, "u1"), cat(11, "Old", 0, 1, 7, "u2"),
                         cat(20, "Salary", 1, 0, 7, "u1")})
                .ok());

    // Without clearing the rows are written over by id and nothing goes.
    Category renamed = cat(10, "Meals", 0, 0, 7, "u1");
    // The child is nested in its parent and not listed beside it, so saveNewList has to write the
    // rows of subList too for Lunch to show up in the tree.
    renamed.subList = QList<Category>{cat(101, "Lunch", 0, 0, 7, "u1", 2, 10)};
    QVERIFY(dao.saveNewList(QStringLiteral("u1"), {renamed}, 0, false).ok());
    QCOMPARE(shape(dao.getListByType(QStringLiteral("u1"), 7, 0).value()),
             (QStringList{"Meals>Lunch", "Old"}));

    // A save that fails part-way keeps the book's categories as they were.
    {
        // RAISE(ABORT) undoes only the failing statement and leaves an open transaction as it is.
        // The clearing and the row for Fresh, which comes before Boom in the list, therefore have
        // to be rolled back by the save itself.
        SqlFile raw(m_db->dataFile());
        QCOMPARE(
            raw.exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON category WHEN NEW.name = 'Boom' "
                                    "BEGIN SELECT RAISE(ABORT, 'boom'); END")),
            QString());
    }
    const DbResult<void> failed = dao.saveNewList(
        QStringLiteral("u1"), {cat(30, "Fresh", 0, 0, 7, "u1"), cat(31, "Boom", 0, 1, 7, "u1")}, 0, true);
    QVERIFY(!failed.ok());
    QCOMPARE(shape(dao.getListByType(QStringLiteral("u1"), 7, 0).value()),
             (QStringList{"Meals>Lunch", "Old"}));

    // Clearing replaces the kind of every member in a shared book, not the other kind.
    QVERIFY(dao.saveNewList(QStringLiteral("u1"), {cat(30, "Fresh", 0, 0, 7, "u1")}, 0, true).ok());
    QCOMPARE(shape(dao.getListByType(QStringLiteral("u1"), 7, 0).value()), QStringList{"Fresh"});
    QCOMPARE(shape(dao.getListByType(QStringLiteral("u1"), 7, 1).value()), QStringList{"Salary"});
}

void TestCategoryDao::iconCatalogue()
{
    CategoryIconDao dao;
    CategoryIcon header;
    header.groupname = QStringLiteral("Food");
    header.icon = QStringLiteral("");
    CategoryIcon icon;
    icon.name = QStringLiteral("Rice");
    icon.icon = QStringLiteral("https://img/rice.png");
    QVERIFY(dao.saveNewList({header, icon}).ok());
    // Rows come back in the order they were saved, which keeps the header ahead of its icon.
    const QList<CategoryIcon> all = dao.getAll().value();
    QCOMPARE(all.size(), 2);
    QVERIFY(all.at(0).isGroup());
    QCOMPARE(all.at(0).groupname, std::optional<QString>(QStringLiteral("Food")));
    QCOMPARE(all.at(1).name, std::optional<QString>(QStringLiteral("Rice")));
    QVERIFY(!all.at(1).isGroup());

    QVERIFY(dao.saveNewList({icon}).ok());
    QCOMPARE(dao.getAll().value().size(), 1);
}

ZV_TEST_MAIN(TestCategoryDao)
#include "tst_category_dao.moc"
