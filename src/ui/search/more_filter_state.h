#pragma once

#include "model/filter/image_filter.h"
#include "model/filter/money_filter.h"
#include "model/filter/source_filter.h"
#include "model/filter/types_filter.h"

#include <QList>
#include <QString>

namespace zv {

/// The choices of the search's "Filter" panel: an amount range typed as two
/// texts, an image choice, a source, one bill type and two switches. They
/// start empty, change only by the user's taps and typing, and live as long
/// as the panel; the owner receives copies on Confirm.
class MoreFilterState final
{
public:
    /// The panel's code for every debt and loan type; the search expands it.
    static constexpr int kLoanDebt = 679;

    struct Choice
    {
        int code;
        QString label;
    };

    /// What Confirm hands over.
    struct Result
    {
        MoneyFilter money;
        TypesFilter types{true};
        SourceFilter source;
        ImageFilter image;
        bool withoutAsset = false;
        bool includeSubCategories = true;
    };

    static QList<Choice> imageChoices();
    static QList<Choice> sourceChoices();
    static QList<Choice> typeChoices();

    const QString& minText() const { return m_minText; }
    const QString& maxText() const { return m_maxText; }
    const MoneyFilter& money() const { return m_money; }
    const TypesFilter& types() const { return m_types; }
    int source() const { return m_source.source; }
    int image() const { return m_image.image; }
    bool withoutAsset() const { return m_withoutAsset; }
    bool includeSubCategories() const { return m_includeSub; }

    /// A bound is -1 for an empty text, else the text read as an amount.
    void setMinText(const QString& text);
    void setMaxText(const QString& text);
    /// The clear icon shows while the minimum is 0 or more or the maximum above 0.
    bool showsClear() const;
    /// Empties both texts and drops both bounds.
    void clearMoney();

    /// One type at a time: a new choice replaces the previous one.
    void chooseType(int code) { m_types.add(code); }
    void chooseSource(int code) { m_source.source = code; }
    void chooseImage(int code) { m_image.image = code; }
    void toggleWithoutAsset() { m_withoutAsset = !m_withoutAsset; }
    void toggleIncludeSubCategories() { m_includeSub = !m_includeSub; }

    /// Back to the initial choices.
    void reset();
    /// Drops a reversed range (a minimum above a positive maximum), then
    /// answers copies of the choices.
    Result confirm();

private:
    static double bound(const QString& text);

    QString m_minText;
    QString m_maxText;
    MoneyFilter m_money;
    TypesFilter m_types{true};
    SourceFilter m_source;
    ImageFilter m_image;
    bool m_withoutAsset = false;
    bool m_includeSub = true;
};

} // namespace zv
