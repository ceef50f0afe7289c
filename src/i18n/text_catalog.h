#pragma once

#include <QString>
#include <QStringView>

#include <span>
#include <string_view>

namespace zv {

/// The text keys known to this build, generated from the English text files:
/// each key with its id (its position in code-unit order) and its English
/// text, which every getter of S falls back to. Also the languages that have
/// a message table, and their texts.
class TextCatalog final
{
public:
    struct Entry
    {
        std::u16string_view key;
        std::u16string_view english;
    };

    /// Every key in ascending code-unit order; the index is the key's id.
    static std::span<const Entry> entries();
    /// The language names with a table, in ascending order ("en", "zh").
    static std::span<const std::u16string_view> languages();
    /// The language's texts indexed by id, a key it lacks as a null view
    /// (data() == nullptr; an empty text is a non-null empty view); empty
    /// for a language without a table. Static data, compiled in.
    static std::span<const std::u16string_view> texts(QStringView language);

    static qsizetype count() { return qsizetype(entries().size()); }
    /// The id of the key, or -1 when this build has no such key.
    static qsizetype indexOf(QStringView key);
    /// The English text of the id, pointing at static data (no allocation).
    static QString english(qsizetype id);
    static QStringView key(qsizetype id);
};

} // namespace zv
