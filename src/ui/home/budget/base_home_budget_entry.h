#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace zv {

class BudgetSetV2;
class HomeState;

/// The base of the home budget cards: loads the current book's budgets of
/// the home month into the home state whenever its reload counter changes
/// (the first time right after it is made) and shows `buildContent` of the
/// loaded set, or nothing (zero height) while there is none.
///
/// A load publishes the local set at once, then asks the server when its
/// stamp has expired; a server set that returns after the book, the home
/// month or the card's switch changed is dropped.
class BaseHomeBudgetEntry : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseHomeBudgetEntry)

public:
    ~BaseHomeBudgetEntry() override;

    /// One load as the reload counter starts it (tests await it).
    QCoro::Task<void> loadData();
    /// The content shown, null while there is no set.
    QWidget* content() const { return m_content; }

protected:
    explicit BaseHomeBudgetEntry(QWidget* parent = nullptr);

    /// The card for the set; owned by the base afterwards.
    virtual QWidget* buildContent(const BudgetSetV2& set) = 0;
    /// Puts the set's figures into the content shown, when its parts stay
    /// the same; false to have the content built anew.
    virtual bool updateContent(const BudgetSetV2& set)
    {
        Q_UNUSED(set)
        return false;
    }
    /// Shows the set: in the content shown when it takes the new figures,
    /// else in content built anew.
    void rebuild();
    HomeState& state() const { return m_state; }

private:
    HomeState& m_state;
    QPointer<QWidget> m_content;
};

} // namespace zv
