#pragma once

#include "ui/kit/base_page.h"

class QLabel;
class QScrollArea;

namespace zv {

class ImportPack;
class ImportPageState;
class ListTileWithLongTrailing;
class ProcessButton;
class TapSurface;
class ZVAppBar;

/// The import screen: the tutorial and records rows, the file row, and once
/// a file is chosen the source, ledger and linked-account rows, the note on
/// balances and the start button. A thin view over `ImportPageState`; it
/// opens the preview with the parsed batch and shows the repeat tips when
/// the server had imported the file before. Pushed as a page or embedded as
/// a settings pane.
class ImportPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportPage)

public:
    static constexpr const char* kPageName = "ImportPage";
    /// The help site's page of the import.
    static constexpr const char* kGuidePath = "other/import_guide2.html";
    static constexpr const char* kRepeatAlertIcon = "ic_import_repeat_alert2.svg";
    static constexpr const char* kRepeatHowIcon = "ic_import_repeat_how2.svg";

    explicit ImportPage(Key key, QWidget* parent = nullptr);
    ~ImportPage() override;

    /// Registers the page under its name and as the link router's import page.
    static void registerPages();

    ImportPageState& state() const { return *m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    // The rows of the current build; null when not shown.
    TapSurface* fileRow() const { return m_fileRow; }
    QLabel* filePathLabel() const { return m_filePath; }
    TapSurface* sourceRow() const { return m_sourceRow; }
    QLabel* sourceValue() const { return m_sourceValue; }
    TapSurface* bookRow() const { return m_bookRow; }
    TapSurface* linkedAccountRow() const { return m_assetRow; }
    QLabel* linkedAccountValue() const { return m_assetValue; }
    ProcessButton* startButton() const { return m_start; }

    void openGuide();
    void openRecords();
    void chooseFile();
    void chooseSource();
    void chooseBook();
    void chooseLinkedAccount();
    void startImport();
    /// The "Import Failed" sheet of a file imported before.
    void showRepeatTips();

    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;

private:
    void rebuild();
    QWidget* buildContent();
    void openPreview(const ImportPack& pack);

    ImportPageState* m_state = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    TapSurface* m_fileRow = nullptr;
    QLabel* m_filePath = nullptr;
    TapSurface* m_sourceRow = nullptr;
    QLabel* m_sourceValue = nullptr;
    TapSurface* m_bookRow = nullptr;
    QLabel* m_bookValue = nullptr;
    TapSurface* m_assetRow = nullptr;
    QLabel* m_assetValue = nullptr;
    ProcessButton* m_start = nullptr;
};

} // namespace zv
