// Build-time generator of the text accessor.
//
//   zv_textgen OUT_DIR LANG:FILE [LANG:FILE ...]
//
// Every FILE is a flat JSON object from text key to text. The files of one
// language are merged; the build fails on a key defined twice (within a file
// or across the files of a language), on a malformed file, on a key that is
// not a snake-case identifier, and on a key of another language that English
// does not define. English ("en") is required: its keys are the accessor's
// getters and its texts their built-in defaults.
//
// Writes, below OUT_DIR:
//   i18n/s_getters.inc   the getter declarations, included inside class S
//   i18n/text_catalog.cpp  the key table, the English defaults, each
//                        language's texts in key order and the getters
//   texts/<lang>.json    the merged table of each language
//
// Host tool only: QtCore, no dependency on the libraries it generates for.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

struct Entry
{
    QString text;
    QString file;
    int line = 0;
};

using Table = QMap<QString, Entry>; // QMap keeps code-unit order of the keys

class GenError
{
public:
    GenError(QString file, int line, QString message)
        : m_text(line > 0 ? QStringLiteral("%1:%2: error: %3").arg(file, QString::number(line), message)
                          : QStringLiteral("%1: error: %2").arg(file, message))
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

/// A strict reader of one flat JSON object of strings. QJsonDocument silently
/// keeps one of two equal keys; this reader reports each key with its line so
/// that duplicates can be refused.
class FlatJsonReader final
{
public:
    FlatJsonReader(QString file, QString source) : m_file(std::move(file)), m_src(std::move(source)) {}

    /// Calls add(key, text, line) for every member in file order.
    template <typename Add> void read(Add add)
    {
        if (m_src.startsWith(QChar(0xFEFF)))
            m_pos = 1;
        skipSpace();
        expect(u'{');
        skipSpace();
        if (peek() == u'}') {
            ++m_pos;
        } else {
            for (;;) {
                skipSpace();
                const int line = m_line;
                const QString key = readString();
                skipSpace();
                expect(u':');
                skipSpace();
                if (peek() != u'"')
                    fail(QStringLiteral("the text of \"%1\" is not a JSON string").arg(key));
                const QString text = readString();
                add(key, text, line);
                skipSpace();
                if (peek() == u',') {
                    ++m_pos;
                    continue;
                }
                expect(u'}');
                break;
            }
        }
        skipSpace();
        if (m_pos < m_src.size())
            fail(QStringLiteral("unexpected content after the object"));
    }

private:
    [[noreturn]] void fail(const QString& message) const { throw GenError(m_file, m_line, message); }

    QChar peek() const { return m_pos < m_src.size() ? m_src.at(m_pos) : QChar(); }

    void expect(char16_t c)
    {
        if (peek() != QChar(c))
            fail(QStringLiteral("expected '%1'").arg(QChar(c)));
        ++m_pos;
    }

    void skipSpace()
    {
        while (m_pos < m_src.size()) {
            const QChar c = m_src.at(m_pos);
            if (c == u'\n')
                ++m_line;
            else if (c != u' ' && c != u'\t' && c != u'\r')
                return;
            ++m_pos;
        }
    }

    int hex4()
    {
        if (m_pos + 4 > m_src.size())
            fail(QStringLiteral("truncated \\u escape"));
        bool ok = false;
        const int v = QStringView(m_src).mid(m_pos, 4).toInt(&ok, 16);
        if (!ok)
            fail(QStringLiteral("bad \\u escape"));
        m_pos += 4;
        return v;
    }

    QString readString()
    {
        expect(u'"');
        QString out;
        for (;;) {
            if (m_pos >= m_src.size())
                fail(QStringLiteral("unterminated string"));
            const QChar c = m_src.at(m_pos++);
            if (c == u'"')
                return out;
            if (c.unicode() < 0x20)
                fail(QStringLiteral("raw control character in a string (write \\n for a line break)"));
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            if (m_pos >= m_src.size())
                fail(QStringLiteral("unterminated escape"));
            const QChar e = m_src.at(m_pos++);
            switch (e.unicode()) {
            case u'"':
                out.append(u'"');
                break;
            case u'\\':
                out.append(u'\\');
                break;
            case u'/':
                out.append(u'/');
                break;
            case u'b':
                out.append(QChar(0x08));
                break;
            case u'f':
                out.append(QChar(0x0C));
                break;
            case u'n':
                out.append(u'\n');
                break;
            case u'r':
                out.append(u'\r');
                break;
            case u't':
                out.append(u'\t');
                break;
            case u'u':
                out.append(QChar(static_cast<char16_t>(hex4())));
                break;
            default:
                fail(QStringLiteral("unknown escape \\%1").arg(e));
            }
        }
    }

    QString m_file;
    QString m_src;
    qsizetype m_pos = 0;
    int m_line = 1;
};

bool isKeySyntax(const QString& key)
{
    if (key.isEmpty() || key.front() < u'a' || key.front() > u'z')
        return false;
    for (const QChar c : key) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    }
    return true;
}

void readFile(const QString& path, Table& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw GenError(path, 0, QStringLiteral("cannot open: %1").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString source = decoder(bytes);
    if (decoder.hasError())
        throw GenError(path, 0, QStringLiteral("not valid UTF-8"));

    FlatJsonReader reader(path, source);
    reader.read([&](const QString& key, const QString& text, int line) {
        if (!isKeySyntax(key))
            throw GenError(path, line,
                           QStringLiteral("key \"%1\" is not lower-case snake case (a-z, 0-9, _, "
                                          "starting with a letter)")
                               .arg(key));
        const auto it = table.constFind(key);
        if (it != table.constEnd())
            throw GenError(path, line,
                           QStringLiteral("key \"%1\" is defined twice (first at %2:%3)")
                               .arg(key, it->file, QString::number(it->line)));
        // Texts never take arguments; surrogates must come in pairs.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
            if (c.isSurrogate())
                throw GenError(path, line, QStringLiteral("text of \"%1\" has a lone surrogate").arg(key));
        }
        table.insert(key, Entry{text, path, line});
    });
}

/// Names a key cannot take as a C++ function name: keywords, alternative
/// tokens, macros of Qt and the C library that would swallow the name, and
/// the members S declares itself. Such a key's getter gets a trailing "_".
const QSet<QString>& reservedNames()
{
    static const QSet<QString> names = {
        // C++20 keywords and alternative tokens
        u"alignas"_s, u"alignof"_s, u"and"_s, u"and_eq"_s, u"asm"_s, u"auto"_s, u"bitand"_s, u"bitor"_s,
        u"bool"_s, u"break"_s, u"case"_s, u"catch"_s, u"char"_s, u"char8_t"_s, u"char16_t"_s, u"char32_t"_s,
        u"class"_s, u"compl"_s, u"concept"_s, u"const"_s, u"consteval"_s, u"constexpr"_s, u"constinit"_s,
        u"const_cast"_s, u"continue"_s, u"co_await"_s, u"co_return"_s, u"co_yield"_s, u"decltype"_s,
        u"default"_s, u"delete"_s, u"do"_s, u"double"_s, u"dynamic_cast"_s, u"else"_s, u"enum"_s,
        u"explicit"_s, u"export"_s, u"extern"_s, u"false"_s, u"float"_s, u"for"_s, u"friend"_s, u"goto"_s,
        u"if"_s, u"inline"_s, u"int"_s, u"long"_s, u"mutable"_s, u"namespace"_s, u"new"_s, u"noexcept"_s,
        u"not"_s, u"not_eq"_s, u"nullptr"_s, u"operator"_s, u"or"_s, u"or_eq"_s, u"private"_s, u"protected"_s,
        u"public"_s, u"register"_s, u"reinterpret_cast"_s, u"requires"_s, u"return"_s, u"short"_s,
        u"signed"_s, u"sizeof"_s, u"static"_s, u"static_assert"_s, u"static_cast"_s, u"struct"_s, u"switch"_s,
        u"template"_s, u"this"_s, u"thread_local"_s, u"throw"_s, u"true"_s, u"try"_s, u"typedef"_s,
        u"typeid"_s, u"typename"_s, u"union"_s, u"unsigned"_s, u"using"_s, u"virtual"_s, u"void"_s,
        u"volatile"_s, u"wchar_t"_s, u"while"_s, u"xor"_s, u"xor_eq"_s,
        // identifiers with special meaning, and macros of Qt and the C library
        u"final"_s, u"override"_s, u"import"_s, u"module"_s, u"signals"_s, u"slots"_s, u"emit"_s,
        u"foreach"_s, u"forever"_s, u"assert"_s, u"errno"_s, u"stdin"_s, u"stdout"_s, u"stderr"_s, u"major"_s,
        u"minor"_s, u"makedev"_s, u"offsetof"_s, u"setjmp"_s, u"unix"_s, u"linux"_s,
        // members of S itself
        u"load"_s, u"text"_s, u"current"_s, u"of"_s};
    return names;
}

QString getterName(const QString& key)
{
    return reservedNames().contains(key) ? key + u'_' : key;
}

/// A C++ UTF-16 literal body. Non-ASCII characters stay UTF-8 in the source;
/// control characters use three-digit octal escapes, which cannot run into a
/// following digit the way hexadecimal escapes do.
QByteArray cppLiteral(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\\') {
            out += "\\\\";
        } else if (u == u'"') {
            out += "\\\"";
        } else if (u < 0x20 || u == 0x7F) {
            out += '\\';
            out += char('0' + ((u >> 6) & 7));
            out += char('0' + ((u >> 3) & 7));
            out += char('0' + (u & 7));
        } else if (u < 0x80) {
            out += char(u);
        } else if (c.isHighSurrogate() && i + 1 < text.size()) {
            out += QStringView(text).mid(i, 2).toUtf8();
            ++i;
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw GenError(path, 0, QStringLiteral("cannot write: %1").arg(file.errorString()));
}

QByteArray mergedJson(const Table& table)
{
    QJsonObject object;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        object.insert(it.key(), it->text);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void generate(const QString& outDir, const QMap<QString, Table>& tables)
{
    const Table& en = tables.value(u"en"_s);
    const QStringList keys = en.keys();

    QByteArray decl;
    decl += "// Generated by zv_textgen from the English text files. Do not edit.\n";
    QByteArray defs;
    defs += "// Generated by zv_textgen from the text files. Do not edit.\n"
            "#include \"i18n/s.h\"\n"
            "#include \"i18n/message_registry.h\"\n"
            "#include \"i18n/text_catalog.h\"\n\n"
            "namespace zv {\n\n"
            "namespace {\n"
            "constexpr TextCatalog::Entry kEntries[] = {\n";
    for (const QString& key : keys)
        defs += "    {u\"" + key.toLatin1() + "\", u\"" + cppLiteral(en.value(key).text) + "\"},\n";
    defs += "};\n"
            "constexpr std::u16string_view kLanguages[] = {";
    bool first = true;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        defs += (first ? "u\"" : ", u\"") + it.key().toLatin1() + "\"";
        first = false;
    }
    defs += "};\n";
    // Each language's texts in id order, a key the language lacks as a null view.
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        defs += "constexpr std::u16string_view kTexts_" + it.key().toLatin1() + "[] = {\n";
        for (const QString& key : keys) {
            const auto entry = it->constFind(key);
            defs += entry == it->constEnd() ? QByteArray("    {},\n")
                                            : "    u\"" + cppLiteral(entry->text) + "\",\n";
        }
        defs += "};\n";
    }
    defs += "} // namespace\n\n"
            "std::span<const TextCatalog::Entry> TextCatalog::entries() { return kEntries; }\n"
            "std::span<const std::u16string_view> TextCatalog::languages() { return kLanguages; }\n"
            "std::span<const std::u16string_view> TextCatalog::texts(QStringView language)\n{\n";
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it)
        defs += "    if (language == u\"" + it.key().toLatin1() + "\")\n        return kTexts_" +
                it.key().toLatin1() + ";\n";
    defs += "    return {};\n}\n\n";

    for (qsizetype id = 0; id < keys.size(); ++id) {
        const QByteArray name = getterName(keys.at(id)).toLatin1();
        decl += "static QString " + name + "();\n";
        defs +=
            "QString S::" + name + "() { return MessageRegistry::text(" + QByteArray::number(id) + "); }\n";
    }
    defs += "\n} // namespace zv\n";

    writeFile(outDir + u"/i18n/s_getters.inc"_s, decl);
    writeFile(outDir + u"/i18n/text_catalog.cpp"_s, defs);
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it)
        writeFile(outDir + u"/texts/"_s + it.key() + u".json"_s, mergedJson(it.value()));
}

int run(const QStringList& args)
{
    if (args.size() < 2) {
        std::fputs("usage: zv_textgen OUT_DIR LANG:FILE [LANG:FILE ...]\n", stderr);
        return 2;
    }
    QMap<QString, Table> tables;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const qsizetype colon = args.at(i).indexOf(u':');
        const QString lang = args.at(i).left(colon);
        if (colon <= 0 || !isKeySyntax(lang))
            throw GenError(args.at(i), 0, QStringLiteral("argument is not LANG:FILE"));
        readFile(args.at(i).mid(colon + 1), tables[lang]);
    }
    if (!tables.contains(u"en"_s) || tables.value(u"en"_s).isEmpty())
        throw GenError(u"en"_s, 0, QStringLiteral("no English texts: the accessor is built from them"));

    const Table& en = tables.value(u"en"_s);
    QMap<QString, QString> getterOwner;
    for (const QString& key : en.keys()) {
        const QString name = getterName(key);
        const auto clash = getterOwner.constFind(name);
        if (clash != getterOwner.constEnd())
            throw GenError(
                en.value(key).file, en.value(key).line,
                QStringLiteral("keys \"%1\" and \"%2\" both make the getter %3()").arg(*clash, key, name));
        getterOwner.insert(name, key);
    }
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        for (auto e = it->constBegin(); e != it->constEnd(); ++e) {
            if (!en.contains(e.key()))
                throw GenError(e->file, e->line,
                               QStringLiteral("key \"%1\" has no English text").arg(e.key()));
        }
    }
    generate(args.at(0), tables);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    try {
        return run(QCoreApplication::arguments().mid(1));
    } catch (const GenError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
}
