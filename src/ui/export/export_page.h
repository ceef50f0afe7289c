#pragma once

#include "ui/kit/base_page.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zv {

class ExportPageState;
class LazyLoadEmptyPage;
class ListTileWithLongTrailing;
class ProcessButton;
class ZVAppBar;

/// The export screen: the options of an export (order, ledger when the
/// user has several, period, bill types, related accounts), the start
/// button, and after an export the number of bills written, the file's
/// path and a button that opens it. While the file is written a bar counts
/// the bills, beside a button that cancels the export. A thin view over `ExportPageState`;
/// until its start-up step has counted the ledgers it is an empty page
/// under its title. It is pushed as a page or embedded as a settings pane.
class ExportPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportPage)

public:
    static constexpr const char* kPageName = "ExportPage";
    static constexpr int kLazyStartMs = 250;
    /// The help site's page of the export.
    static constexpr const char* kGuidePath = "export_guide_ios.html";

    explicit ExportPage(Key key, QWidget* parent = nullptr);
    ~ExportPage() override;

    /// Registers the page under its name and as the link router's export page.
    static void registerPages();

    ExportPageState& state() const { return *m_state; }
    /// Null until ready.
    ZVAppBar* appBar() const { return m_appBar; }
    LazyLoadEmptyPage* lazyPage() const { return m_lazy; }
    // The rows of the current build; null when not shown.
    ListTileWithLongTrailing* sortRow() const { return m_sortRow; }
    ListTileWithLongTrailing* bookRow() const { return m_bookRow; }
    ListTileWithLongTrailing* dateRow() const { return m_dateRow; }
    ListTileWithLongTrailing* typeRow() const { return m_typeRow; }
    ListTileWithLongTrailing* assetRow() const { return m_assetRow; }
    ProcessButton* startButton() const { return m_start; }
    QWidget* resultRow() const { return m_result; }
    QLabel* resultTitle() const { return m_resultTitle; }
    QLabel* resultPathLabel() const { return m_resultPath; }
    QAbstractButton* viewButton() const { return m_view; }
    /// The progress of the file being written: null while none is.
    QWidget* progressBox() const { return m_progressBox; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QLabel* progressText() const { return m_progressText; }
    QPushButton* cancelButton() const { return m_cancel; }

    void chooseBook();
    void chooseDate();
    void chooseTypes();
    void chooseAssets();
    void openGuide();
    void openResult();
    void startExport();

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;

private:
    void rebuild();
    void updateProgress();
    void buildBody();
    QWidget* buildContent();
    QWidget* buildResult(QWidget* parent);
    ListTileWithLongTrailing* valueRow(const QString& title, const QString& value, std::function<void()> onTap,
                                       QWidget* parent);

    ExportPageState* m_state = nullptr;
    QVBoxLayout* m_root = nullptr;
    LazyLoadEmptyPage* m_lazy = nullptr;
    QWidget* m_body = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    ListTileWithLongTrailing* m_sortRow = nullptr;
    ListTileWithLongTrailing* m_bookRow = nullptr;
    ListTileWithLongTrailing* m_dateRow = nullptr;
    ListTileWithLongTrailing* m_typeRow = nullptr;
    ListTileWithLongTrailing* m_assetRow = nullptr;
    ProcessButton* m_start = nullptr;
    QWidget* m_result = nullptr;
    QLabel* m_resultTitle = nullptr;
    QLabel* m_resultPath = nullptr;
    QAbstractButton* m_view = nullptr;
    QWidget* m_progressBox = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressText = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace zv
