/*
 * Lays out the export options as rows, each showing a value read from ExportPageState and opening
 * a chooser that writes back to it. The page keeps no option itself: the state's changed signal
 * leads to rebuild, which makes the content anew from the state. It starts with an empty
 * placeholder page, and the real body replaces it on the first rebuild after the state is ready.
 * The start button and the result card share one place at the bottom, and resultPath decides which
 * of them is built.
 */
#include "ui/export/export_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/export/export_bill_type_sheet.h"
#include "ui/export/export_page_state.h"
#include "ui/export/exported_file_opener.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/display/lazy_load_empty_page.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_group.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/search/date_filter_panel.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSide = 12;

/// A text that reads as a link: right-aligned, underlined, in the hint colour.
class LinkLabel final : public PlainLabel
{
public:
    LinkLabel(const QString& text, std::function<void()> onTap, QWidget* parent)
        : PlainLabel(text, parent), m_onTap(std::move(onTap))
    {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The base class handles the release first; an empty onTap leaves the label without an action.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        PlainLabel::mouseReleaseEvent(event);
        if (m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// Only the placeholder is built here. m_scroll, m_body and m_appBar stay null until buildBody, so
// code that runs earlier must allow for that.
ExportPage::ExportPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QString::fromLatin1(kPageName));
    setAutoFillBackground(true);
    m_state = new ExportPageState(this);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    LazyLoadEmptyPage::Options options;
    options.title = S::export_title();
    options.centerTitle = true;
    m_lazy = new LazyLoadEmptyPage(options, this);
    m_root->addWidget(m_lazy);
}

ExportPage::~ExportPage() = default;

// Both routes ignore their arguments. The named-page builder only returns a new page, while the
// opener also pushes it with gotoPage.
void ExportPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kExport,
                           [](const QVariantMap&) { return BasePage::create<ExportPage>(); });
    GotoPages::setOpener(GotoPage::Export, [](QWidget* context, const GotoPageArgs&) {
        gotoPage(context, BasePage::create<ExportPage>());
    });
}

void ExportPage::initState()
{
    // Connected before the start-up is scheduled, so the first changed signal already finds
    // rebuild listening.
    connect(m_state, &ExportPageState::changed, this, &ExportPage::rebuild);
    // The page is the timer's context object, so a page destroyed within the 250 ms cancels the
    // call instead of leaving it a dangling this.
    QTimer::singleShot(kLazyStartMs, this, [this] { m_state->startUp(); });
}

// Null until buildBody has run.
QAbstractScrollArea* ExportPage::primaryScrollArea() const
{
    return m_scroll;
}

// Runs once, from the first rebuild with a ready state: rebuild guards it with m_body, and the
// placeholder it removes exists only once.
void ExportPage::buildBody()
{
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = S::export_title();
    bar.centerTitle = true;
    // Reads m_scroll at the time of the tap, so it does not matter that the scroll area is created
    // further down.
    bar.onTap = [this] { commonScrollToTop(m_scroll); };
    m_appBar = new ZVAppBar(bar, m_body);
    column->addWidget(m_appBar);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("exportScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);

    m_root->removeWidget(m_lazy);
    // deleteLater waits for the event loop, so the placeholder is hidden first and cannot show
    // over the body meanwhile.
    m_lazy->hide();
    m_lazy->deleteLater();
    m_lazy = nullptr;
    m_root->addWidget(m_body);
}

// Answers each change of the state. Before the state is ready it does nothing; afterwards it
// replaces the whole content, except when an export is running without a result and the start
// button is already there, which needs only the loading mark.
void ExportPage::rebuild()
{
    if (!m_state->isReady())
        return;
    if (!m_body)
        buildBody();
    // The busy state changes in place, so a press on the button is not lost to a rebuild.
    if (m_start && m_content && m_state->isExporting() && !m_state->resultPath()) {
        m_start->setLoading(true);
        return;
    }
    // Read before the old content is taken out, because removing it changes the scroll range and
    // would lose the position.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    // setWidget would delete the previous widget at once. Taking it out first passes its ownership
    // here, and deleteLater lets a row whose tap led to this rebuild finish its handler.
    QWidget* old = m_scroll->takeWidget();
    if (old)
        old->deleteLater();
    m_content = buildContent();
    // The scroll area becomes the owner of the content, which buildContent makes without a parent.
    m_scroll->setWidget(m_content);
    // The bar clamps the value to its range, so an offset of 300 ends at 120 if the range now
    // stops there.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Makes a row in the shared look of the sort, ledger, date and type options. The value is fixed
// text: a later change shows only because rebuild makes a new row.
ListTileWithLongTrailing* ExportPage::valueRow(const QString& title, const QString& value,
                                               std::function<void()> onTap, QWidget* parent)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    ListTileWithLongTrailing::Options options;
    options.title = title;
    options.trailingText = value;
    options.trailingTextStyle = TextStyle{t.scheme.secondary, t.bodyMedium.size, QFont::Normal};
    options.withDivider = true;
    options.onTap = std::move(onTap);
    auto* row = new ListTileWithLongTrailing(std::move(options), parent);
    row->setFill(t.cardColor);
    return row;
}

QWidget* ExportPage::buildContent()
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("exportContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kSide, 0, kSide, 24);
    column->setSpacing(0);
    // The old widgets are about to be deleted, and not every build makes all of them again: the
    // ledger row needs several ledgers, and the start button and the result exclude each other.
    // Clearing first leaves null, not a stale pointer, for whatever is skipped.
    m_sortRow = m_bookRow = m_dateRow = m_typeRow = m_assetRow = nullptr;
    m_start = nullptr;
    m_result = nullptr;
    m_resultTitle = m_resultPath = nullptr;
    m_view = nullptr;

    column->addSpacing(12);
    ListTileWithLongTrailing::Options guide;
    guide.title = S::export_guide_title();
    guide.trailingText = QString();
    guide.shape = CornerRadii::all(8);
    guide.onTap = [this] { openGuide(); };
    auto* guideRow = new ListTileWithLongTrailing(std::move(guide), content);
    guideRow->setObjectName(QStringLiteral("exportGuide"));
    guideRow->setFill(t.cardColor);
    column->addWidget(guideRow);

    column->addWidget(new OptionGroup(S::export_group_common(), content));
    m_sortRow = valueRow(S::export_sort_type(), m_state->sortText(), [this] { m_state->flipSort(); }, content);
    m_sortRow->setObjectName(QStringLiteral("exportSort"));
    column->addWidget(m_sortRow);
    if (m_state->hasSeveralBooks()) {
        m_bookRow = valueRow(S::export_book(), m_state->bookText(), [this] { chooseBook(); }, content);
        m_bookRow->setObjectName(QStringLiteral("exportBook"));
        column->addWidget(m_bookRow);
    }

    column->addWidget(new OptionGroup(S::export_group_advanced(), content));
    m_dateRow = valueRow(S::export_date_range(), m_state->dateText(), [this] { chooseDate(); }, content);
    m_dateRow->setObjectName(QStringLiteral("exportDate"));
    column->addWidget(m_dateRow);
    m_typeRow = valueRow(S::export_bill_type(), m_state->typesText(), [this] { chooseTypes(); }, content);
    m_typeRow->setObjectName(QStringLiteral("exportTypes"));
    column->addWidget(m_typeRow);

    // A missing filter and one that means all accounts look the same here: the value then has the
    // small body style, and only a real choice gets the secondary colour.
    const bool assetsChosen = m_state->assetsFilter() && !m_state->assetsFilter()->isAll();
    ListTileWithLongTrailing::Options assets;
    assets.title = S::export_account();
    assets.hint = S::export_account_hint();
    assets.trailingText = m_state->assetsText();
    assets.trailingTextStyle =
        assetsChosen ? TextStyle{t.scheme.secondary, t.bodyMedium.size, QFont::Normal} : t.bodySmall;
    // The last row of the group, so it alone rounds the bottom corners.
    assets.shape = CornerRadii::bottom(8);
    assets.onTap = [this] { chooseAssets(); };
    m_assetRow = new ListTileWithLongTrailing(std::move(assets), content);
    m_assetRow->setObjectName(QStringLiteral("exportAssets"));
    m_assetRow->setFill(t.cardColor);
    column->addWidget(m_assetRow);
    column->addSpacing(24);

    // While the state holds a result path there is no start button; it comes back with the first
    // rebuild after the path is cleared.
    if (m_state->resultPath()) {
        column->addWidget(buildResult(content));
    } else {
        ProcessButton::Options options;
        // Needed when a build happens during an export, for example when m_start was null because
        // a result was showing: rebuild cannot mark a button that does not exist, so the new one
        // starts out loading.
        options.loading = m_state->isExporting();
        m_start = new ProcessButton(S::export_start(), [this] { startExport(); }, options, content);
        m_start->setObjectName(QStringLiteral("exportStart"));
        column->addWidget(m_start);
    }
    column->addStretch(1);
    return content;
}

// Must be called only while resultPath holds a value, since the path is dereferenced without a
// check; buildContent tests it first. The card and its view button both lead to openResult.
QWidget* ExportPage::buildResult(QWidget* parent)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* card = new TapSurface(box);
    card->setObjectName(QStringLiteral("exportResult"));
    card->setFill(t.cardColor);
    card->setCorners(CornerRadii::all(8));
    card->setOnTap([this] { openResult(); });
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(t.listRowPaddingH, 12, 8, 12);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_resultTitle = new PlainLabel(m_state->resultTitle(), card);
    m_resultTitle->setObjectName(QStringLiteral("exportResultTitle"));
    applyTextStyle(m_resultTitle, TextStyle{t.bodyMedium.color, t.bodyMedium.size, QFont::Bold});
    texts->addWidget(m_resultTitle);
    m_resultPath = new PlainLabel(S::export_file_path() + QStringLiteral(": ") + *m_state->resultPath(), card);
    m_resultPath->setObjectName(QStringLiteral("exportResultPath"));
    m_resultPath->setWordWrap(true);
    applyTextStyle(m_resultPath, t.bodySmall);
    texts->addWidget(m_resultPath);
    row->addLayout(texts, 1);
    auto* view = new QPushButton(S::export_file_view(), card);
    view->setObjectName(QStringLiteral("exportView"));
    view->setFlat(true);
    view->setCursor(Qt::PointingHandCursor);
    // name() gives the colour as #rrggbb, a form the style sheet can read.
    view->setStyleSheet(QStringLiteral("padding:8px; color:%1;").arg(t.scheme.secondary.name()));
    connect(view, &QPushButton::clicked, this, [this] { openResult(); });
    m_view = view;
    row->addWidget(view, 0, Qt::AlignVCenter);
    column->addWidget(card);
    m_result = card;

    auto* link = new LinkLabel(S::export_file_mistranslate(), [this] { openGuide(); }, box);
    link->setObjectName(QStringLiteral("exportMistranslate"));
    link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyTextStyle(link, TextStyle{t.hintColor, 12, QFont::Normal});
    column->addWidget(link);
    return box;
}

// The sheet gets only the id of the current ledger, to mark it; the picked one goes to the state,
// whose change signal refreshes the row.
void ExportPage::chooseBook()
{
    ChooseBookSheet::Options options;
    options.title = S::export_book();
    options.selectedBookId = m_state->book().bookid;
    options.allVisibilities = true;
    ChooseBookSheet::openSingle(this, std::move(options),
                                [this](const Book& book) { m_state->setBook(book); });
}

void ExportPage::chooseDate()
{
    // The callback runs later, when the page or the sheet may be gone, so both are held by
    // QPointer and tested separately: a missing sheet does not stop the date from reaching the
    // page.
    QPointer<ExportPage> self(this);
    // Copied now, so the panel starts from the filter as it was when the sheet was opened.
    const DateFilter current = m_state->dateFilter();
    openSheet(this, [self, current](QWidget* context) -> QWidget* {
        QPointer<QWidget> sheet(context);
        return new DateFilterPanel(
            [self, sheet](const DateFilter& date) {
                if (sheet)
                    closeSheet(sheet);
                if (self)
                    self->m_state->setDateFilter(date);
            },
            current);
    });
}

// Works like chooseDate, with an optional filter: an empty one from the sheet is passed on as it
// is, so the state can be given no filter at all.
void ExportPage::chooseTypes()
{
    QPointer<ExportPage> self(this);
    const std::optional<TypesFilter> current = m_state->typesFilter();
    openSheet(this, [self, current](QWidget* context) -> QWidget* {
        QPointer<QWidget> sheet(context);
        return BasePage::create<ExportBillTypeSheet>(
            S::export_bill_type(), current, [self, sheet](const std::optional<TypesFilter>& types) {
                if (sheet)
                    closeSheet(sheet);
                if (self)
                    self->m_state->setTypesFilter(types);
            });
    });
}

void ExportPage::chooseAssets()
{
    QPointer<ExportPage> self(this);
    // Shared by the sheet's selection callback, which overwrites it, and the confirm action, which
    // reads it. It is a copy, so closing the sheet without confirming leaves the state's filter as
    // it was.
    auto selection = std::make_shared<QSet<Asset>>();
    if (m_state->assetsFilter()) {
        for (const Asset& asset : m_state->assetsFilter()->assets())
            selection->insert(asset);
    }
    // Keeps the order the page had for accounts that stay chosen.
    const QList<Asset> before = m_state->assetsFilter() ? m_state->assetsFilter()->assets() : QList<Asset>();
    openSheet(this, [self, selection, before](QWidget* context) -> QWidget* {
        QPointer<QWidget> sheet(context);
        ChooseAssetSheetOptions options;
        options.title = S::export_account();
        options.assetStatus = -1;
        options.multipleSelects = *selection;
        options.onMultipleSelected = [selection](const QSet<Asset>& chosen) { *selection = chosen; };
        ActionItem confirm;
        confirm.text = S::common_confirm();
        confirm.useSecondaryColor = true;
        confirm.onTap = [self, sheet, selection, before] {
            if (sheet)
                closeSheet(sheet);
            if (!self)
                return;
            // Accounts that stay chosen come first in their former order, then the new ones. With
            // A, B, C before and C, A, D selected the result is A, C, D. Several new accounts
            // follow in the order of the QSet, which is unspecified.
            QList<Asset> assets;
            for (const Asset& asset : before) {
                if (selection->contains(asset))
                    assets << asset;
            }
            for (const Asset& asset : *selection) {
                if (!assets.contains(asset))
                    assets << asset;
            }
            self->m_state->setAssets(assets);
        };
        options.actions = QList<ActionItem>{confirm};
        // The single-choice callback does nothing, because the choice arrives through
        // onMultipleSelected and is applied by the confirm action.
        return BasePage::create<ChooseAssetSheetWidget>([](const std::optional<Asset>&) {}, options);
    });
}

// Reached from the guide row at the top and from the link under a result.
void ExportPage::openGuide()
{
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(QString::fromLatin1(kGuidePath)));
}

void ExportPage::openResult()
{
    // Does nothing without a result, so it may be called at any time.
    if (const std::optional<QString>& path = m_state->resultPath())
        ExportedFileOpener::instance().open(*path);
}

// The outcome is not returned here: rebuild picks up the busy state and the result path from the
// state when it signals a change.
void ExportPage::startExport()
{
    startTask(m_state->startExport(this));
}

} // namespace zv
