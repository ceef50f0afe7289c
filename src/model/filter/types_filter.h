#pragma once

#include "model/filter/base_filter.h"

#include <QList>

namespace zv {

/// The bill types a list keeps. -1 stands for every type. In single mode
/// the filter always holds exactly one code; otherwise it holds either {-1}
/// or a set of real types. Codes keep the order they were added in.
/// Key "type" in single mode, "types" otherwise; value the codes joined by ",".
class TypesFilter final : public BaseFilter<QString>
{
public:
    static constexpr int kAll = -1;

    bool single = false;

    /// A filter holding {-1}.
    explicit TypesFilter(bool single = false);

    /// Adds a type: in single mode, or for -1, it replaces the set; otherwise
    /// it joins the real types chosen so far (a -1 held is dropped).
    void add(int type);
    bool contains(int type) const { return m_types.contains(type); }
    bool isAll() const { return contains(kAll); }
    /// Takes the other filter's types; with none the set is left empty.
    void copy(const TypesFilter* other);
    const QList<int>& types() const { return m_types; }

    QString getKey() const override;
    QString getValue() const override;

private:
    QList<int> m_types; // no code twice
};

} // namespace zv
