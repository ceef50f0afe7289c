#pragma once

#include "model/category.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace zv {

class CateManageSingleState;

/// What the options of a category on the management page do: the option
/// dialogs of a top-level category and of a sub-category, and the editor,
/// sort page, deletion, level change, move and statistics they lead to.
/// Server changes go through the list's presenter behind a loading dialog;
/// a failed call leaves the table and the list as they were. Lives as long
/// as the list page that owns it (`context`).
class CateManageActions final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CateManageActions)

public:
    CateManageActions(QWidget* context, CateManageSingleState* state);

    /// The options of a top-level category, in their order (without cancel).
    static QStringList parentOptionTexts();
    /// The options of a sub-category; "Sort" only with two or more siblings.
    static QStringList subOptionTexts(const Category& parent);
    /// The title of the chooser of a new parent: the name quoted between
    /// the fragments (the first for a level change, the second for a move).
    static QString chooserTitle(const Category& category, bool move);

    void onParentOption(const Category& category);
    void onSubOption(const Category& parent, const Category& sub);

    /// The editor: a new top-level category of the list's kind, a new
    /// sub-category under `parent`, or the category to edit.
    void addCategory();
    void addSubCategory(const Category& parent);
    void edit(const Category& category);
    /// The sort page of the top-level categories, or of the parent's children.
    void sort(const std::optional<Category>& parent);
    void viewStatistics(const Category& category);

    void beforeDeleteCheck(const Category& category);
    QCoro::Task<void> doDeleteCheck(Category category);
    QCoro::Task<void> doDelete(qint64 id, int kind);

    void changeLevel(const Category& category);
    QCoro::Task<void> doChangeLevel(Category category, qint64 parentId);
    void moveSubCategory(const Category& sub);
    QCoro::Task<void> doMoveSubCategory(Category sub, qint64 parentId);

private:
    /// The chooser of a top-level category of the category's book and kind.
    void chooseParent(const Category& category, bool move);
    qint64 bookOf(const Category& category) const;

    QPointer<QWidget> m_context;
    QPointer<CateManageSingleState> m_state;
};

} // namespace zv
