#pragma once

#include "model/category.h"
#include "ui/kit/base_page.h"

#include <optional>

class QLabel;

namespace zv {

class CateSortListView;
class CateSortState;
class ProcessButton;
class ZVAppBar;

/// Puts a book's top-level categories of one kind, or one parent's
/// sub-categories, into a new order by dragging; "Save order" shows once
/// the order changed and closes the page after the server took it.
/// Registered as the page "CateSortPage" ("bookId", "kind", "parent").
class CateSortPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CateSortPage)

public:
    /// The wait before the list is read, so the page opens at once.
    static constexpr int kLoadDelayMs = 250;

    static void registerPages();

    CateSortPage(Key key, qint64 bookId, int kind, std::optional<Category> parent = std::nullopt,
                 QWidget* parent_ = nullptr);
    ~CateSortPage() override;

    CateSortState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    QString title() const;
    CateSortListView* list() const { return m_list; }
    QLabel* hint() const { return m_hint; }
    ProcessButton* saveButton() const { return m_save; }
    /// Whether "Save order" is shown.
    bool showsSave() const;
    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;

private:
    void rebuild();
    void save();

    CateSortState* m_state = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QLabel* m_hint = nullptr;
    CateSortListView* m_list = nullptr;
    QWidget* m_bottomBar = nullptr;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
