#include "support/test_main.h"

#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

// Debian 12's GCC 12 destroys what an aggregate temporary holds once too
// often when the temporary is made inside a co_await expression: a lambda's
// captures (a lambda is built like an aggregate of its captures) and a braced
// struct alike, whether passed by value, by reference or inside a
// std::function. A captured QPointer then releases its object's weak count
// twice and the heap breaks later, in Release. The code names such values in
// a statement of their own before the co_await; this test shows that form
// counts right on the compiler at hand, and keeps the other form out of the
// sources.

namespace {

int g_made = 0;
int g_destroyed = 0;

struct Counted
{
    Counted() { ++g_made; }
    Counted(const Counted&) { ++g_made; }
    Counted(Counted&&) noexcept { ++g_made; }
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&&) noexcept = default;
    ~Counted() { ++g_destroyed; }
};

/// An options struct like the dialogs' ones: an aggregate with a member that
/// has a destructor.
struct Options
{
    int steps = 0;
    Counted held;
};

/// The least coroutine task: starts when awaited and resumes its awaiter at
/// its end.
class Task
{
public:
    struct promise_type
    {
        int value = 0;
        std::coroutine_handle<> awaiter;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct Resume
            {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
                {
                    const std::coroutine_handle<> next = h.promise().awaiter;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Resume{};
        }
        void return_value(int v) { value = v; }
        void unhandled_exception() { std::terminate(); }
    };

    explicit Task(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task& operator=(Task&&) = delete;
    ~Task()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiter) noexcept
    {
        m_handle.promise().awaiter = awaiter;
        return m_handle;
    }
    int await_resume() const { return m_handle.promise().value; }

    /// Runs the task to its end (nothing here ever really suspends) and
    /// returns its value.
    int run()
    {
        m_handle.resume();
        return m_handle.done() ? m_handle.promise().value : -1;
    }

private:
    std::coroutine_handle<promise_type> m_handle;
};

/// The shape of `runStepwise`: a progress callback heard at each step.
template <typename F> Task stepwise(int steps, F progress)
{
    int heard = 0;
    for (int i = 0; i < steps; ++i) {
        progress(i);
        ++heard;
    }
    co_return heard;
}

Task stepwiseFunction(int steps, std::function<void(int)> progress)
{
    int heard = 0;
    for (int i = 0; i < steps; ++i) {
        progress(i);
        ++heard;
    }
    co_return heard;
}

Task withOptions(Options options)
{
    co_return options.steps;
}

Task withOptionsRef(const Options& options)
{
    co_return options.steps;
}

Task withDefaultOptions(int steps, Options options = {})
{
    co_return steps + options.steps;
}

// The forms the code uses: the value is named before the co_await.

Task namedLambda()
{
    Counted counted;
    const auto progress = [counted](int) {};
    co_return co_await stepwise(3, progress);
}

Task namedLambdaIntoFunction()
{
    Counted counted;
    const auto progress = [counted](int) {};
    co_return co_await stepwiseFunction(3, progress);
}

Task namedTask()
{
    Counted counted;
    Task work = stepwiseFunction(3, [counted](int) {});
    co_return co_await std::move(work);
}

Task namedOptions()
{
    Options options{.steps = 3};
    co_return co_await withOptions(std::move(options));
}

Task namedOptionsByReference()
{
    const Options options{.steps = 3};
    co_return co_await withOptionsRef(options);
}

// The forms kept out of the sources (this file is the one exception).

Task inlineLambda()
{
    Counted counted;
    co_return co_await stepwise(3, [counted](int) {});
}

Task inlineLambdaIntoFunction()
{
    Counted counted;
    co_return co_await stepwiseFunction(3, [counted](int) {});
}

Task inlineOptions()
{
    co_return co_await withOptions({.steps = 3});
}

// Not found by the check: the dialogs' and sheets' option parameters default
// to empty members only, whose second destruction does nothing.
Task defaultedOptions()
{
    co_return co_await withDefaultOptions(3);
}

using Body = Task (*)();

struct Counts
{
    int result = 0;
    int made = 0;
    int destroyed = 0;
};

Counts count(Body body)
{
    g_made = 0;
    g_destroyed = 0;
    Counts counts;
    {
        Task task = body();
        counts.result = task.run();
    }
    counts.made = g_made;
    counts.destroyed = g_destroyed;
    return counts;
}

// ---- The check over the sources ----------------------------------------

/// The text with comments and the insides of string and character literals
/// blanked out, line breaks kept, so that positions and line numbers stay.
QString blankCommentsAndLiterals(const QString& text)
{
    QString out = text;
    const qsizetype n = text.size();
    auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            if (out[k] != u'\n')
                out[k] = u' ';
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            qsizetype end = text.indexOf(u'\n', i);
            end = end < 0 ? n : end;
            blank(i, end);
            i = end;
        } else if (c == u'/' && next == u'*') {
            qsizetype end = text.indexOf(u"*/"_s, i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == u'R' && next == u'"' &&
                   (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == u'_'))) {
            const qsizetype open = text.indexOf(u'(', i + 2);
            if (open < 0)
                return out;
            const QString close = u')' + text.mid(i + 2, open - i - 2) + u'"';
            qsizetype end = text.indexOf(close, open);
            end = end < 0 ? n : end + close.size();
            blank(i + 2, end - 1);
            i = end;
        } else if (c == u'"' || (c == u'\'' && !(i > 0 && text[i - 1].isLetterOrNumber()))) {
            // A quote after a digit or letter is a digit separator (1'000).
            qsizetype j = i + 1;
            while (j < n && text[j] != c && text[j] != u'\n')
                j += text[j] == u'\\' ? 2 : 1;
            blank(i + 1, std::min(j, n));
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

/// Where a lambda starts at `open` (a '['): not a subscript or attribute,
/// and its closing ']' is followed by a parameter list, a body, a template
/// parameter list, `mutable` or a return type.
bool isLambdaIntroducer(const QString& code, qsizetype open)
{
    qsizetype before = open - 1;
    while (before >= 0 && code[before].isSpace())
        --before;
    if (before >= 0 && (isWordChar(code[before]) || code[before] == u')' || code[before] == u']'))
        return false; // a subscript: a[i], f()[i], m[i][j]
    if (open + 1 < code.size() && code[open + 1] == u'[')
        return false; // an attribute
    int depth = 0;
    qsizetype close = open;
    for (; close < code.size(); ++close) {
        if (code[close] == u'[')
            ++depth;
        else if (code[close] == u']' && --depth == 0)
            break;
    }
    qsizetype after = close + 1;
    while (after < code.size() && code[after].isSpace())
        ++after;
    if (after >= code.size())
        return false;
    const QChar c = code[after];
    return c == u'(' || c == u'{' || c == u'<' || code.mid(after, 2) == u"->"_s ||
           (code.mid(after, 7) == u"mutable"_s && (after + 7 >= code.size() || !isWordChar(code[after + 7])));
}

/// The findings of one file: "line: what" for each lambda or braced
/// temporary built inside a co_await expression (from `co_await` to its `;`,
/// or to the bracket that closes around it), over as many lines as it takes.
QStringList findInside(const QString& source)
{
    const QString code = blankCommentsAndLiterals(source);
    const QString keyword = u"co_await"_s;
    QStringList found;
    auto lineOf = [&code](qsizetype at) { return code.left(at).count(u'\n') + 1; };
    for (qsizetype at = code.indexOf(keyword); at >= 0; at = code.indexOf(keyword, at + keyword.size())) {
        const qsizetype end = at + keyword.size();
        if ((at > 0 && isWordChar(code[at - 1])) || (end < code.size() && isWordChar(code[end])))
            continue;
        int depth = 0;
        qsizetype k = end;
        for (; k < code.size(); ++k) {
            const QChar c = code[k];
            if (c == u'(' || c == u'[' || c == u'{') {
                ++depth;
            } else if (c == u')' || c == u']' || c == u'}') {
                if (depth == 0)
                    break;
                --depth;
            } else if (c == u';' && depth == 0) {
                break;
            }
        }
        bool lambda = false;
        bool braced = false;
        for (qsizetype j = end; j < k; ++j) {
            if (code[j] == u'[' && isLambdaIntroducer(code, j))
                lambda = true;
            else if (code[j] == u'{')
                braced = true;
        }
        // A lambda's body is braced too: one finding names the lambda.
        if (lambda)
            found << u"%1: a lambda is built inside a co_await expression"_s.arg(lineOf(at));
        else if (braced)
            found << u"%1: a braced temporary is built inside a co_await expression"_s.arg(lineOf(at));
    }
    return found;
}

} // namespace

class TestCoawaitTemporaries : public QObject
{
    Q_OBJECT

private slots:
    void valuesNamedFirstAreDestroyedOnce_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("a lambda with a capture") << 0;
        QTest::newRow("the lambda given to a std::function") << 1;
        QTest::newRow("the task made with the lambda") << 2;
        QTest::newRow("an options struct, moved") << 3;
        QTest::newRow("an options struct, by reference") << 4;
    }

    void valuesNamedFirstAreDestroyedOnce()
    {
        QFETCH(int, form);
        const Body bodies[] = {&namedLambda, &namedLambdaIntoFunction, &namedTask, &namedOptions,
                               &namedOptionsByReference};
        const Counts counts = count(bodies[form]);
        QCOMPARE(counts.result, 3);
        QVERIFY(counts.made > 0);
        QCOMPARE(counts.destroyed, counts.made);
    }

    /// Records what the kept-out forms do on this compiler (GCC 12: one
    /// destruction more than constructions each); nothing relies on it.
    void formsBuiltInsideCoAwaitAreRecorded_data()
    {
        QTest::addColumn<int>("form");
        QTest::newRow("a lambda with a capture") << 0;
        QTest::newRow("the lambda given to a std::function") << 1;
        QTest::newRow("a braced options struct") << 2;
        QTest::newRow("an options struct left to its default") << 3;
    }

    void formsBuiltInsideCoAwaitAreRecorded()
    {
        QFETCH(int, form);
        const Body bodies[] = {&inlineLambda, &inlineLambdaIntoFunction, &inlineOptions, &defaultedOptions};
        const Counts counts = count(bodies[form]);
        QCOMPARE(counts.result, 3);
        qInfo("%s: made %d, destroyed %d", QTest::currentDataTag(), counts.made, counts.destroyed);
    }

    void findsValuesBuiltInsideCoAwait_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("found");
        const QString lambda = u"a lambda is built inside a co_await expression"_s;
        const QString braced = u"a braced temporary is built inside a co_await expression"_s;
        QTest::newRow("a capture by value")
            << u"x = co_await run(w, [self](int p) { f(p); });"_s << QStringList{u"1: "_s + lambda};
        QTest::newRow("a capture by reference")
            << u"co_await show(p, [&](QWidget*) { return l; });"_s << QStringList{u"1: "_s + lambda};
        QTest::newRow("the lambda on the next lines")
            << u"void f() {\n    done =\n        co_await run(work,\n            [busy](int p) {\n"
               "                busy->set(p);\n            });\n}\n"_s
            << QStringList{u"3: "_s + lambda};
        QTest::newRow("mutable, no parameters")
            << u"co_await go([n] mutable { ++n; });"_s << QStringList{u"1: "_s + lambda};
        QTest::newRow("a return type")
            << u"co_await go([n]() -> int { return n; });"_s << QStringList{u"1: "_s + lambda};
        QTest::newRow("an initialised capture with a subscript")
            << u"co_await go([v = a[i]](int) {});"_s << QStringList{u"1: "_s + lambda};
        QTest::newRow("a braced options struct")
            << u"co_await dialog(this, t, m,\n    {.barrierDismissible = false});"_s
            << QStringList{u"1: "_s + braced};
        QTest::newRow("an empty braced argument")
            << u"co_await c.post(QString(), {}, body);"_s << QStringList{u"1: "_s + braced};
        QTest::newRow("two findings") << u"co_await a([x] {});\nint i = 0;\nco_await b(T{1});"_s
                                      << QStringList{u"1: "_s + lambda, u"3: "_s + braced};
        QTest::newRow("named first") << u"const auto step = [self](int p) { f(p); };\n"
                                        "x = co_await run(work, step);"_s
                                     << QStringList{};
        QTest::newRow("subscripts") << u"co_await load(ids[i], rows[i][j], f()[0]);"_s << QStringList{};
        QTest::newRow("a lambda after the statement")
            << u"co_await save(item);\nconnect(a, &A::b, [self]() { go(); });"_s << QStringList{};
        QTest::newRow("inside a string")
            << u"co_await say(QStringLiteral(\"[x](int) {}\"));"_s << QStringList{};
        QTest::newRow("inside a comment")
            << u"co_await step(); // not co_await f([x](int) {});"_s << QStringList{};
        QTest::newRow("a raw string") << u"co_await say(R\"(a [x](int) { } b)\");"_s << QStringList{};
        QTest::newRow("a digit separator")
            << u"co_await wait(1'000);\nauto f = [x](int) {};"_s << QStringList{};
        QTest::newRow("the end of a braced block")
            << u"if (x) { co_await step() }\nauto g = T{1};"_s << QStringList{};
        QTest::newRow("a longer name")
            << u"my_co_await_count([x](int) {});\nco_await_x{};"_s << QStringList{};
    }

    void findsValuesBuiltInsideCoAwait()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, found);
        QCOMPARE(findInside(source), found);
    }

    /// Every co_await of the code, its tests and benchmarks awaits values
    /// named before it.
    void noSourceBuildsValuesInsideCoAwait()
    {
        const QString root = QProcessEnvironment::systemEnvironment().value(u"ZV_SOURCE_ROOT"_s);
        QVERIFY2(!root.isEmpty(), "ZV_SOURCE_ROOT names the checkout (CTest sets it)");
        // This file shows the kept-out forms on purpose.
        const QString self = u"tests/core/tst_coawait_temporaries.cpp"_s;
        QStringList findings;
        int files = 0;
        for (const QString& folder : {u"src"_s, u"server"_s, u"tests"_s, u"bench"_s}) {
            QDirIterator it(root + u'/' + folder, {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString relative = path.mid(root.size() + 1);
                if (relative == self || relative.contains(u"/build/"_s))
                    continue;
                QFile file(path);
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
                ++files;
                for (const QString& finding : findInside(QString::fromUtf8(file.readAll())))
                    findings << relative + u':' + finding;
            }
        }
        QVERIFY2(files > 100, qPrintable(u"only %1 source files under %2"_s.arg(files).arg(root)));
        QVERIFY2(findings.isEmpty(),
                 qPrintable(u"Name these before the co_await (GCC 12 destroys what they hold twice):\n"_s +
                            findings.join(u'\n')));
    }
};

ZV_TEST_MAIN(TestCoawaitTemporaries)
#include "tst_coawait_temporaries.moc"
