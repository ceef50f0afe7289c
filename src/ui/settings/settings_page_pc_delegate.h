#pragma once

#include <QWidget>
#include <optional>

namespace zv {

class SettingsPage;
class SettingsPageContent;

/// The desktop settings: the list (its rows choose panes) with a share of
/// 2, and, once a pane is chosen, the chosen settings page with a share of 3
/// beside it. Choosing another row replaces the right page.
class SettingsPagePCDelegate final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsPagePCDelegate)

public:
    static constexpr int kListStretch = 2;
    static constexpr int kPaneStretch = 3;

    explicit SettingsPagePCDelegate(SettingsPage* page, QWidget* parent = nullptr);

    SettingsPageContent* content() const { return m_content; }
    /// The right page; null while no pane is chosen.
    QWidget* pane() const { return m_pane; }

    /// The page a pane id shows: "import", "export", "clear_book",
    /// "category" (the current book's categories), "currency", "lab",
    /// "feedback"; any other id the cross-platform page.
    static QWidget* _getRight(const QString& paneId);

private:
    void showPane(const std::optional<QString>& id);

    SettingsPageContent* m_content;
    QWidget* m_pane = nullptr;
};

} // namespace zv
