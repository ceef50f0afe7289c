#pragma once

#include "model/bank.h"

#include <QList>
#include <QString>
#include <functional>

namespace zv {

/// The search of the bank chooser: the banks of the sheet's kind as last
/// loaded (the full list) and the banks shown. An empty text shows the full
/// list again; any other text reads the local bank table (names containing
/// it, banks of every kind) and shows the result only while the search field
/// still holds that text, so a late answer never replaces a newer one.
class BankSearch final
{
public:
    /// The search field's current text.
    using FieldText = std::function<QString()>;

    explicit BankSearch(FieldText fieldText) : m_fieldText(std::move(fieldText)) {}

    /// A fresh load: kept as the full list, and shown unless a search is on.
    void setFullList(const QList<Bank>& banks);
    const QList<Bank>& fullList() const { return m_full; }
    const QList<Bank>& shown() const { return m_shown; }

    /// Searches for `text` (without outer blanks, as the field reports it).
    /// True when the shown list was replaced.
    bool search(const QString& text);

    /// Called after the shown list was replaced.
    std::function<void()> onShownChanged;

private:
    QString fieldText() const { return m_fieldText ? m_fieldText().trimmed() : QString(); }
    void show(const QList<Bank>& banks);

    FieldText m_fieldText;
    QList<Bank> m_full;
    QList<Bank> m_shown;
};

} // namespace zv
