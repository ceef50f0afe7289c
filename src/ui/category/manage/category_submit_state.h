#pragma once

#include "model/category.h"
#include "model/category_icon.h"
#include "ui/category/category_icon_group.h"
#include "ui/category/manage_presenter.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace zv {

class CategoryIconLoader;

/// What the category editor holds: the icon catalogue (loaded once per
/// opening), the shown group, the chosen icon and name of a single save, the
/// chosen icons of a multiple save, and the two saves themselves. The page
/// over it only draws and asks.
class CategorySubmitState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategorySubmitState)

public:
    static constexpr int kNameMaxLength = 20;
    /// From this many chosen icons a multiple save asks first.
    static constexpr int kConfirmFrom = 8;

    struct Args
    {
        /// The book of a new category; none sends no "bookid".
        std::optional<qint64> bookId{};
        /// 0 spending, 1 income, for a new top-level category.
        int kind = Category::kTypeSpend;
        /// The category to edit.
        std::optional<Category> category{};
        /// The parent of a new sub-category.
        std::optional<Category> parent{};
    };

    enum class IconStatus
    {
        Loading,
        Loaded,
        /// The server failed while there was nothing to show.
        Failed,
    };

    explicit CategorySubmitState(Args args, QObject* parent = nullptr);

    const Args& args() const { return m_args; }
    bool isEdit() const { return m_args.category.has_value(); }
    bool isSubMode() const { return m_args.parent.has_value(); }
    /// The kind a save names: the parent's or the edited category's own, so
    /// an income category is never saved (or announced) as spending.
    int kind() const;

    /// Starts the catalogue's one load of this opening; later calls do nothing.
    void loadIcons();
    /// Asks the server for the catalogue again (pull-down, retry).
    void refreshIcons();
    IconStatus iconStatus() const { return m_iconStatus; }
    const QList<CategoryIconGroup>& groups() const { return m_groups; }
    int shownGroup() const { return m_shownGroup; }
    void showGroup(int index);
    CategoryIconLoader* loader() const { return m_loader; }

    const std::optional<QString>& chosenIcon() const { return m_chosenIcon; }
    int chosenPosition() const { return m_chosenPosition; }
    QString name() const { return m_name; }
    /// Keeps at most 20 characters; answers what was kept.
    QString setName(const QString& name);

    bool isMultiple() const { return m_multiple; }
    /// Switches multiple mode (adding only) and empties the chosen list.
    void setMultiple(bool on);
    const QList<CategoryIcon>& chosen() const { return m_chosen; }
    bool isChosen(const CategoryIcon& icon) const;
    void clearChosen();

    /// Multiple: toggles the icon in the chosen list. Single: chooses it and,
    /// when adding, names the category after it (`nameFilled`).
    void tapIcon(const CategoryIcon& icon, int position);

    /// Saves one category with the trimmed name (which must not be empty).
    QCoro::Task<bool> submit(QString name);
    /// Saves one category per chosen icon.
    QCoro::Task<ManagePresenter::MultipleResult> submitMultiple();

Q_SIGNALS:
    void changed();
    /// The name was set from a chosen icon.
    void nameFilled(const QString& name);

private:
    void takeIcons();

    Args m_args;
    ManagePresenter m_presenter;
    CategoryIconLoader* m_loader = nullptr;
    bool m_loadStarted = false;
    IconStatus m_iconStatus = IconStatus::Loading;
    QList<CategoryIconGroup> m_groups;
    int m_shownGroup = 0;
    std::optional<QString> m_chosenIcon;
    int m_chosenPosition = -1;
    QString m_name;
    bool m_multiple = false;
    QList<CategoryIcon> m_chosen;
};

} // namespace zv
