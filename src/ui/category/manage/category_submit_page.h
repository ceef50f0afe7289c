#pragma once

#include "ui/category/manage/category_submit_state.h"
#include "ui/kit/base_page.h"

class QLabel;
class QLineEdit;
class QHBoxLayout;

namespace zv {

class CategoryIconPanel;
class TapSurface;
class ZVAppBar;
class ZVSwitchWidget;

/// Adds a top-level category, a sub-category under a parent, or edits one
/// category; when adding, "Add multiple" adds one category per chosen
/// catalogue icon. Registered as the page "CategorySubmitPage" ("bookId",
/// "kind", "category", "parent").
class CategorySubmitPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategorySubmitPage)

public:
    /// The per-user flag that the multiple-mode tips were seen.
    static const QString kTipsShownKey;

    static void registerPages();

    CategorySubmitPage(Key key, CategorySubmitState::Args args, QWidget* parent = nullptr);

    CategorySubmitState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    QString title() const;
    /// Null while editing.
    ZVSwitchWidget* multipleSwitch() const { return m_switch; }
    /// Null while editing.
    TapSurface* multipleRow() const { return m_multipleRow; }
    QLineEdit* nameField() const { return m_name; }
    /// The name row (hidden in multiple mode).
    QWidget* nameRow() const { return m_nameRow; }
    /// Null outside sub-category mode.
    QLabel* parentSubtitle() const { return m_parentSubtitle; }
    QLabel* iconHeader() const { return m_iconHeader; }
    CategoryIconPanel* iconPanel() const { return m_panel; }

    /// What the done action does.
    void save();
    /// What the switch does.
    void switchMultiple(bool on);

protected:
    void initState() override;

private:
    QCoro::Task<void> saveOne(QString name);
    void saveSeveral();
    QCoro::Task<void> runSeveral();
    void refresh();
    void showChosenIcon();

    CategorySubmitState* m_state = nullptr;
    ZVAppBar* m_appBar = nullptr;
    TapSurface* m_multipleRow = nullptr;
    ZVSwitchWidget* m_switch = nullptr;
    TapSurface* m_parentRow = nullptr;
    QLabel* m_parentSubtitle = nullptr;
    QWidget* m_nameRow = nullptr;
    QLineEdit* m_name = nullptr;
    QHBoxLayout* m_chosenIconBox = nullptr;
    QWidget* m_chosenIconView = nullptr;
    std::optional<QString> m_shownIcon;
    QLabel* m_iconHeader = nullptr;
    CategoryIconPanel* m_panel = nullptr;
    bool m_saving = false;
};

} // namespace zv
