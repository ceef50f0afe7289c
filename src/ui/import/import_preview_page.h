#pragma once

#include "model/import_pack.h"
#include "ui/kit/base_page.h"

#include <optional>

namespace zv {

class ImportPreviewState;
class LazyWidgetList;
class ProcessButton;
class ZVAppBar;

/// The preview of a parsed import batch: the summary of what it would
/// create and add, the bills the server sent, and a bottom bar with "Cancel
/// Import" and "Confirm Import". A confirmation shows `ImportSuccessSheet`,
/// whose closing closes the page; a cancellation closes it at once.
/// Without a batch only the error text shows.
class ImportPreviewPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportPreviewPage)

public:
    ImportPreviewPage(Key key, std::optional<ImportPack> pack, QWidget* parent = nullptr);
    ~ImportPreviewPage() override;

    ImportPreviewState& state() const { return *m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    /// None without a batch.
    LazyWidgetList* list() const { return m_list; }
    ProcessButton* cancelButton() const { return m_cancel; }
    ProcessButton* confirmButton() const { return m_confirm; }

    void confirm();
    void cancel();

    QAbstractScrollArea* primaryScrollArea() const override;

private:
    QWidget* buildRow(int row);
    void updateButtons();
    void showSuccess();
    void showNames(const QString& title, const QStringList& names);

    ImportPreviewState* m_state;
    ZVAppBar* m_appBar = nullptr;
    LazyWidgetList* m_list = nullptr;
    ProcessButton* m_cancel = nullptr;
    ProcessButton* m_confirm = nullptr;
};

} // namespace zv
