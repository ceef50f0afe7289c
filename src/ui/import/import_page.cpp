/*
 * Draws the import form from ImportPageState and turns taps into calls on it. A choice is stored
 * in the state, which emits `changed`, and rebuild() then replaces the whole scroll content, so
 * row pointers hold only until the next build. A running import is the exception: the existing
 * start button just switches to its loading look. The state's `submitted` and `repeated` signals
 * lead to the preview page and to the tips sheet. initState() has to run before the form appears,
 * since it connects the signals and makes the first build.
 */
#include "ui/import/import_page.h"

#include "core/server_host_config.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/asset/build_asset_item.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"
#include "ui/import/import_list.h"
#include "ui/import/import_page_state.h"
#include "ui/import/import_platform_list_sheet.h"
#include "ui/import/import_preview_page.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kImportPageSide = 12;

/// A row whose text under the title wraps instead of being cut: the title
/// over `below`, then the value (when given) and the arrow in `color`.
TapSurface* importWrappingRow(const QString& title, const QString& below, const std::optional<QString>& value,
                              const QColor& color, const CornerRadii& corners, QLabel** belowOut,
                              QLabel** valueOut, QWidget* parent)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* row = new TapSurface(parent);
    row->setFill(t.cardColor);
    row->setCorners(corners);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(t.listRowPaddingH, 12, 12, 12);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLabel = new PlainLabel(title, row);
    titleLabel->setWordWrap(true);
    applyTextStyle(titleLabel, t.bodyMedium);
    texts->addWidget(titleLabel);
    // Stays null when `below` is empty, and the caller receives that null through `belowOut`.
    QLabel* belowLabel = nullptr;
    if (!below.isEmpty()) {
        belowLabel = new PlainLabel(below, row);
        belowLabel->setWordWrap(true);
        applyTextStyle(belowLabel, t.bodySmall);
        texts->addWidget(belowLabel);
    }
    line->addLayout(texts, 1);
    QLabel* valueLabel = nullptr;
    if (value) {
        valueLabel = new PlainLabel(*value, row);
        valueLabel->setWordWrap(true);
        valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        applyTextStyle(valueLabel, TextStyle{color, t.bodyMedium.size, QFont::Normal});
        // Texts and value share the width 3 to 2: of 500 px left beside the arrow, roughly 300 go
        // to the texts and 200 to the value. Index 0 is the text layout added above, whose stretch
        // of 1 stands when there is no value.
        line->setStretch(0, 3);
        line->addWidget(valueLabel, 2, Qt::AlignVCenter);
    }
    line->addWidget(buildArrowIndicator(color, row), 0, Qt::AlignVCenter);
    // Both out pointers are optional. When given they are written in every case, with null for a
    // label that was not built, so no pointer from an earlier build survives.
    if (belowOut)
        *belowOut = belowLabel;
    if (valueOut)
        *valueOut = valueLabel;
    return row;
}

// Makes a card of its own for a row that only leads elsewhere, hence the rounding on all four
// corners and no value text.
ListTileWithLongTrailing* importLinkRow(const QString& title, std::function<void()> onTap, QWidget* parent)
{
    ListTileWithLongTrailing::Options options;
    options.title = title;
    options.trailingText = QString();
    options.shape = CornerRadii::all(8);
    options.onTap = std::move(onTap);
    auto* row = new ListTileWithLongTrailing(std::move(options), parent);
    row->setFill(ThemeHelper::currentTheme().cardColor);
    return row;
}

} // namespace

// Sets up just the fixed frame, the app bar above the scroll area. The form itself is built in
// initState() and replaced by rebuild(), while this frame stays.
ImportPage::ImportPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QString::fromLatin1(kPageName));
    setAutoFillBackground(true);
    // Parented to the page, so the state is destroyed with it. Its coroutines may still be waiting
    // at that moment and check for this themselves.
    m_state = new ImportPageState(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = S::import_title();
    bar.centerTitle = true;
    // m_scroll is still null at this point. The lambda reads it through `this` at the time of the
    // tap, when it has been created below.
    bar.onTap = [this] { commonScrollToTop(m_scroll); };
    m_appBar = new ZVAppBar(bar, this);
    column->addWidget(m_appBar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("importScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, and with the horizontal bar switched off long
    // titles have to wrap rather than run out to the side.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);
}

ImportPage::~ImportPage() = default;

// Stores only builders; no page exists until one of them is called. Each call creates a new page
// with its own state, so choices do not carry over from one opening to the next.
void ImportPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kImport,
                           [](const QVariantMap&) { return BasePage::create<ImportPage>(); });
    GotoPages::setOpener(GotoPage::Import, [](QWidget* context, const GotoPageArgs&) {
        gotoPage(context, BasePage::create<ImportPage>());
    });
}

void ImportPage::initState()
{
    connect(m_state, &ImportPageState::changed, this, &ImportPage::rebuild);
    connect(m_state, &ImportPageState::submitted, this, &ImportPage::openPreview);
    connect(m_state, &ImportPageState::repeated, this, &ImportPage::showRepeatTips);
    // The state has not emitted `changed` yet, so the first build has to be started by hand.
    rebuild();
}

QAbstractScrollArea* ImportPage::primaryScrollArea() const
{
    return m_scroll;
}

void ImportPage::rebuild()
{
    // The busy state changes in place, so a press on the button is not lost to a rebuild.
    if (m_start && m_state->isImporting()) {
        // The full build follows with the `changed` that ends the import, when isImporting() is
        // false again.
        m_start->setLoading(true);
        return;
    }
    // The position belongs to the old content, so it is saved here and applied to the new one
    // below. The scroll bar clamps it: a saved 300 becomes 120 if that is the new maximum.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // takeWidget() passes ownership to the caller, so the old form must be deleted here; on the
    // first build it returns null. deleteLater() keeps the old rows alive until control is back in
    // the event loop, in case one of them is still handling the event that led here.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_content = buildContent();
    // On a wide window the rows keep to a readable column.
    m_scroll->setWidget(new ReadableColumn(m_content));
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget* ImportPage::buildContent()
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("importContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kImportPageSide, 12, kImportPageSide, 24);
    column->setSpacing(0);
    // The old rows are already due for deletion, and rows left out of this build must read as
    // null. For m_start this also steers rebuild(), which takes a non-null pointer as a button it
    // can update in place.
    m_fileRow = nullptr;
    m_filePath = nullptr;
    m_sourceRow = m_bookRow = m_assetRow = nullptr;
    m_sourceValue = m_bookValue = m_assetValue = nullptr;
    m_start = nullptr;

    auto* guide = importLinkRow(
        S::import_guide_title(), [this] { openGuide(); }, content);
    guide->setObjectName(QStringLiteral("importGuide"));
    column->addWidget(guide);
    column->addSpacing(12);
    auto* records = importLinkRow(
        S::import_record_title(), [this] { openRecords(); }, content);
    records->setObjectName(QStringLiteral("importRecords"));
    column->addWidget(records);
    column->addSpacing(12);

    const std::optional<QString>& file = m_state->file();
    // Without a file this row is a card of its own, with all corners round and no line. With a
    // file it becomes the top of a larger card: only the upper corners are round and a 0.5 line
    // separates it from the source row.
    m_fileRow = importWrappingRow(
        S::import_by_excel(), file.value_or(QString()), std::nullopt, file ? t.scheme.secondary : t.hintColor,
        file ? CornerRadii::top(8) : CornerRadii::all(8), &m_filePath, nullptr, content);
    m_fileRow->setObjectName(QStringLiteral("importFile"));
    m_fileRow->setBottomLine(file ? 0.5 : 0);
    m_fileRow->setOnTap([this] { chooseFile(); });
    column->addWidget(m_fileRow);

    // Everything below depends on a file, so when the state clears its file the next build also
    // drops the start button.
    if (file) {
        const std::optional<ImportPlatform>& platform = m_state->platform();
        // Also false when the count could not be read, because ledgerCount() reports that as 0.
        const bool showsBook = m_state->ledgerCount() >= 1;
        const bool showsAsset = m_state->showsLinkedAccount();
        // Titles and values wrap instead of being cut on narrow windows.
        const auto valueRow = [&](const QString& title, const std::optional<QString>& value, bool last,
                                  QLabel** valueOut, std::function<void()> onTap) {
            // A missing value shows the "not selected" text in the hint colour. Capturing by
            // reference is enough for this helper, since it is used only during the build, while
            // `onTap` is moved into the row and lives on there.
            TapSurface* row =
                importWrappingRow(title, QString(), value.value_or(S::common_not_select()),
                                  value ? t.scheme.secondary : t.hintColor,
                                  last ? CornerRadii::bottom(8) : CornerRadii(), nullptr, valueOut, content);
            row->setBottomLine(last ? 0 : 0.5);
            row->setOnTap(std::move(onTap));
            return row;
        };
        // The `last` argument makes exactly one row close the card. With a ledger row but no
        // linked account, the source row gets false and the ledger row true; with neither of them,
        // the source row gets true and rounds the bottom itself.
        m_sourceRow =
            valueRow(S::import_source(),
                     platform ? std::optional<QString>(platform->name.value_or(QString())) : std::nullopt,
                     !showsBook && !showsAsset, &m_sourceValue, [this] { chooseSource(); });
        m_sourceRow->setObjectName(QStringLiteral("importSource"));
        column->addWidget(m_sourceRow);
        if (showsBook) {
            const std::optional<Book>& book = m_state->book();
            m_bookRow = valueRow(S::import_book(),
                                 book ? std::optional<QString>(book->name.value_or(QString())) : std::nullopt,
                                 !showsAsset, &m_bookValue, [this] { chooseBook(); });
            m_bookRow->setObjectName(QStringLiteral("importBook"));
            column->addWidget(m_bookRow);
        }
        if (showsAsset) {
            const std::optional<Asset>& asset = m_state->linkedAsset();
            // Nothing can follow this row in the card, so its bottom corners are fixed. It
            // bypasses valueRow because it also needs a hint under the title, which that helper
            // leaves empty.
            m_assetRow = importWrappingRow(S::import_bind_account(), S::import_bind_account_hint(),
                                           asset ? asset->name : S::common_not_select(),
                                           asset ? t.scheme.secondary : t.hintColor, CornerRadii::bottom(8),
                                           nullptr, &m_assetValue, content);
            m_assetRow->setObjectName(QStringLiteral("importLinkedAccount"));
            m_assetRow->setOnTap([this] { chooseLinkedAccount(); });
            column->addWidget(m_assetRow);
        }
        column->addSpacing(12);
        auto* note = new PlainLabel(S::import_not_change_asset_hint(), content);
        note->setObjectName(QStringLiteral("importNote"));
        note->setWordWrap(true);
        applyTextStyle(note, TextStyle{t.scheme.secondary, t.bodySmall.size, QFont::Normal});
        column->addWidget(note);
        column->addSpacing(24);
        ProcessButton::Options options;
        // Matters for a button created while an import is running, which rebuild() allows only if
        // there was no button to update.
        options.loading = m_state->isImporting();
        m_start = new ProcessButton(
            S::import_start(), [this] { startImport(); }, options, content);
        m_start->setObjectName(QStringLiteral("importStart"));
        column->addWidget(m_start);
    }
    // Absorbs the spare height in a tall window, so the rows stay together at the top.
    column->addStretch(1);
    return content;
}

void ImportPage::openGuide()
{
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(QString::fromLatin1(kGuidePath)));
}

void ImportPage::openRecords()
{
    gotoPage(this, BasePage::create<ImportList>());
}

void ImportPage::chooseFile()
{
    // The result comes back through `changed`. A cancelled pick emits nothing, and the form stays
    // as it is.
    startTask(m_state->chooseFile(this));
}

void ImportPage::chooseSource()
{
    // The choice may arrive when the page or the sheet is already gone, so each is guarded on its
    // own. The sheet is closed first, because setPlatform() emits `changed` and rebuilds the form
    // straight away.
    QPointer<ImportPage> self(this);
    openSheet(this, [self](QWidget* context) -> QWidget* {
        QPointer<QWidget> sheet(context);
        return BasePage::create<ImportPlatformListSheet>(S::import_source(),
                                                         [self, sheet](const ImportPlatform& p) {
                                                             if (sheet)
                                                                 closeSheet(sheet);
                                                             if (self)
                                                                 self->m_state->setPlatform(p);
                                                         });
    });
}

void ImportPage::chooseBook()
{
    ChooseBookSheet::Options options;
    options.title = S::import_book();
    options.selectedBookId = m_state->book() ? std::optional<qint64>(m_state->book()->bookid) : std::nullopt;
    options.allVisibilities = true;
    ChooseBookSheet::openSingle(this, std::move(options),
                                [this](const Book& book) { m_state->setBook(book); });
}

void ImportPage::chooseLinkedAccount()
{
    QPointer<ImportPage> self(this);
    // Read once per opening. The names and the item builder both work from this copy, so they
    // agree even if the stored assets change while the sheet is open.
    const QList<Asset> assets = m_state->linkableAssets();
    openSheet(this, [self, assets](QWidget* context) -> QWidget* {
        QPointer<QWidget> sheet(context);
        SimpleOptionListSheet::Options options;
        options.title = S::import_choose_linked_account();
        // Names go in the order of `assets`, because the builder uses the option's index to look
        // up the asset: the third name has index 2 and belongs to assets.at(2).
        for (const Asset& asset : assets)
            options.options << asset.name;
        options.itemBuilder = [self, sheet, assets](QWidget* parent, int index) -> QWidget* {
            // The item's own callback handles the tap, closing the sheet and storing the asset;
            // the option list gets no selection handler here.
            auto* row = buildAssetItem(
                assets.at(index),
                [self, sheet](const Asset& asset) {
                    if (sheet)
                        closeSheet(sheet);
                    if (self)
                        self->m_state->setLinkedAsset(asset);
                },
                {}, parent);
            row->setObjectName(QStringLiteral("importAsset_%1").arg(index));
            return row;
        };
        return BasePage::create<SimpleOptionListSheet>(options);
    });
}

void ImportPage::startImport()
{
    // A tap during a running import has no effect, since the state returns at once while it is
    // importing.
    startTask(m_state->startImport());
}

void ImportPage::openPreview(const ImportPack& pack)
{
    // The optional holds a copy, so the preview does not depend on the reference passed by the
    // signal.
    gotoPage(this, BasePage::create<ImportPreviewPage>(std::optional<ImportPack>(pack)));
}

void ImportPage::showRepeatTips()
{
    const QList<TileItem> items{
        {S::import_upload_repeat_alert(), S::import_upload_repeat_alert_msg(),
         ServerHostConfig::getResUrl(QString::fromLatin1(kRepeatAlertIcon))},
        {S::import_upload_repeat_how(), S::import_upload_repeat_how_msg(),
         ServerHostConfig::getResUrl(QString::fromLatin1(kRepeatHowIcon))},
    };
    // The state has by now cleared the file and ended the import, so the form behind the sheet is
    // back to its short version and confirming only needs to close the sheet.
    openSheet(this, [items](QWidget*) {
        BaseTipsListSheet::Params params;
        params.title = S::import_failed();
        params.confirmText = S::common_i_see();
        params.onConfirm = [](QWidget* sheet) { closeSheet(sheet); };
        auto* sheet = new TileTipsListSheet(std::move(params), items);
        sheet->setObjectName(QStringLiteral("importRepeatTips"));
        return sheet;
    });
}

} // namespace zv
