#pragma once

#include "model/category.h"
#include "ui/kit/order/order_page.h"

#include <optional>

namespace zv {

class CateSortState;

/// Puts a book's top-level categories of one kind, or one parent's
/// sub-categories, into a new order by dragging (or Ctrl+Up and Ctrl+Down);
/// "Save order" shows once the order changed and closes the page after the
/// server took it. Registered as the page "CateSortPage" ("bookId", "kind",
/// "parent").
class CateSortPage final : public OrderPage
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

protected:
    bool isLoaded() const override;
    void load() override;
    void moveRow(int from, int to) override;
    bool isSaving() const override;
    void saveOrder() override;

private:
    void rebuild();

    CateSortState* m_state = nullptr;
};

} // namespace zv
