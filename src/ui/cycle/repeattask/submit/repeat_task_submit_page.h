#pragma once

#include "model/repeat_task.h"
#include "ui/kit/base_page.h"

#include <QColor>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace zv {

class ImagePanelWidget;
class ListTileWithLongTrailing;
class LoadingDialog;
class OptionEditItem;
class ProcessButton;
class RepeatTaskSubmitPresenter;

/// Creates a recurring-bill template, or edits, pauses, resumes and deletes
/// one: start, rule, end, book, type and category, accounts, amount with fee
/// or coupon, time, remark, flags and images, then Save. The form lives in
/// the presenter's state; the page draws it and opens the pickers. An
/// edited template's book, category and accounts are read from the local
/// tables a moment after the page opens, when it is still shown.
class RepeatTaskSubmitPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatTaskSubmitPage)

public:
    static constexpr int kLoadDelayMs = 250;
    /// The colour of a suspended template's button (and its list status).
    static constexpr QRgb kSuspendedColor = 0xFFFF9138;

    /// Pushes the editor after the sign-in check: the list's add button
    /// passes none, a tap on a row that row's template.
    static void open(QWidget* context, const std::optional<RepeatTask>& task);

    /// `task` none: a new template.
    RepeatTaskSubmitPage(Key key, std::optional<RepeatTask> task, QWidget* parent = nullptr);
    ~RepeatTaskSubmitPage() override;

    RepeatTaskSubmitPresenter& presenter() const { return *m_presenter; }
    /// The rows by name ("start", "repeat", "end", "book", "type", "from",
    /// "target", "money", "time", "images"); null when not shown.
    ListTileWithLongTrailing* row(const QString& name) const;
    QLabel* moneyHint() const { return m_moneyHint; }
    OptionEditItem* remarkItem() const { return m_remark; }
    ImagePanelWidget* imagePanel() const { return m_panel; }
    ProcessButton* saveButton() const { return m_save; }
    /// Null for a new template.
    ProcessButton* toggleButton() const { return m_toggle; }
    QWidget* deleteAction() const { return m_deleteAction; }

    void showDatePicker();
    void showRepeatPicker();
    void showRepeatEnd();
    void showRepeatEndDatePicker();
    void showRepeatEndCountDialog();
    void showBookPicker();
    void showTypePicker();
    void onTypeChosen(int position);
    void showCategoryPicker(int kind);
    void showAssetPicker(bool second);
    void showTimePicker();
    void showMoneyDialog();
    void toggleImagePanel();
    QCoro::Task<void> onSave();
    QCoro::Task<void> startToggle();
    QCoro::Task<void> startDelete();

protected:
    void initState() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void addRow(const QString& name, const QString& title, const std::optional<QString>& hint,
                const QString& trailing, bool chosen, std::function<void()> onTap, bool keepWhole = false);
    void addAssetRow(bool second);
    /// The widest an account's name gets beside its amount.
    int assetNameWidth() const;
    void dropFocus();
    QCoro::Task<void> doDelete();

    RepeatTaskSubmitPresenter* m_presenter = nullptr;
    bool m_billTimeOn = false;
    QWidget* m_form = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QHash<QString, QPointer<ListTileWithLongTrailing>> m_rowByName;
    QLabel* m_moneyHint = nullptr;
    OptionEditItem* m_remark = nullptr;
    QVBoxLayout* m_timeBox = nullptr;
    QVBoxLayout* m_flagBox = nullptr;
    QVBoxLayout* m_imageRowBox = nullptr;
    ImagePanelWidget* m_panel = nullptr;
    bool m_panelOpen = false;
    QVBoxLayout* m_buttonBox = nullptr;
    ProcessButton* m_toggle = nullptr;
    ProcessButton* m_save = nullptr;
    QWidget* m_deleteAction = nullptr;
    QPointer<LoadingDialog> m_loading;
};

} // namespace zv
