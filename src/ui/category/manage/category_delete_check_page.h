#pragma once

#include "model/book.h"
#include "model/category.h"
#include "net/parser/delete_category_check_result.h"
#include "ui/category/manage_presenter.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zv {

class LineSpacedLabel;
class ProcessButton;
class TapSurface;
class ZVAppBar;

/// Deleting a category that still has bills: the user picks the category
/// (in this or another book) that takes them, reads what will happen and
/// confirms with the typed-back code; the page then deletes the category on
/// the server, naming the new one for its bills, sends "category.delete"
/// with [id, kind] and closes. A refusal keeps the page and the choice.
class CategoryDeleteCheckPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryDeleteCheckPage)

public:
    static void registerPages();

    CategoryDeleteCheckPage(Key key, Category category, DeleteCategoryCheckResult result,
                            QWidget* parent = nullptr);

    const Category& category() const { return m_category; }
    const std::optional<Category>& chosen() const { return m_chosen; }
    const std::optional<Book>& chosenBook() const { return m_chosenBook; }
    /// Whether the bills go to another book than the deleted category's.
    bool movesBook() const;

    /// The explanation lines as shown.
    QStringList lines() const;
    TapSurface* chooseRow() const { return m_chooseRow; }
    QLabel* chosenLabel() const { return m_chosenLabel; }
    /// "Book: name" under the chosen category; null unless the bills move book.
    QLabel* bookLine() const { return m_bookLine; }
    /// Null until a category is chosen.
    ProcessButton* deleteButton() const { return m_delete; }

    /// Opens the category chooser sheet.
    void openChooser();
    /// What picking a category in the chooser does.
    void choose(const Category& category, const std::optional<Book>& book);
    /// What the button does: the code dialog, then the deletion.
    void confirmDelete();

private:
    void rebuild();
    QCoro::Task<void> runDelete();

    Category m_category;
    DeleteCategoryCheckResult m_result;
    std::optional<Category> m_chosen;
    std::optional<Book> m_chosenBook;
    ManagePresenter m_presenter;
    ZVAppBar* m_appBar = nullptr;
    TapSurface* m_chooseRow = nullptr;
    QLabel* m_chosenLabel = nullptr;
    QLabel* m_bookLine = nullptr;
    QWidget* m_arrow = nullptr;
    QVBoxLayout* m_chooseRight = nullptr;
    QVBoxLayout* m_linesBox = nullptr;
    QList<LineSpacedLabel*> m_lines;
    QWidget* m_buttonBox = nullptr;
    ProcessButton* m_delete = nullptr;
    bool m_deleting = false;
};

} // namespace zv
