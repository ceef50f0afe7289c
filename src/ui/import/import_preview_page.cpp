/*
 * Lays out a parsed batch as one scrolling list of summary rows, bill rows and a footer, above a
 * fixed bar with two buttons. The page holds no import logic: taps start tasks on its state
 * object, whose signals come back to update the buttons, open the success sheet or close the page.
 * The batch is fixed at construction, so the row total is worked out once and the row builder
 * relies on the same arithmetic. Without a batch the constructor stops early, leaving the list and
 * the buttons null.
 */
#include "ui/import/import_preview_page.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/bill/import_bill_item_row.h"
#include "ui/import/import_preview_state.h"
#include "ui/import/import_success_sheet.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

namespace {

// The side gap in pixels shared by the summary cards, the bill heading and the bill rows, so that
// their edges line up.
constexpr int kImportPreviewSide = 12;

// Places the child in a box with side margins only. With no vertical margin or spacing,
// neighbouring rows touch and read as one card. The child is reparented to the box, so callers may
// create it without a parent and deleting the box deletes it too.
QWidget* importInset(QWidget* child, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(kImportPreviewSide, 0, kImportPreviewSide, 0);
    layout->setSpacing(0);
    child->setParent(box);
    layout->addWidget(child);
    return box;
}

} // namespace

ImportPreviewPage::ImportPreviewPage(Key key, std::optional<ImportPack> pack, QWidget* parent)
    : BasePage(key, parent), m_state(new ImportPreviewState(std::move(pack), this))
{
    setObjectName(QStringLiteral("ImportPreviewPage"));
    setAutoFillBackground(true);
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = S::import_preview_title();
    // This branch returns before the list, the buttons and the signal connections exist. Calling
    // confirm() or cancel() on such a page is still harmless, because the state ignores both
    // without a batch.
    if (!m_state->pack()) {
        bar.centerTitle = true;
        m_appBar = new ZVAppBar(std::move(bar), this);
        column->addWidget(m_appBar);
        auto* error = new PlainLabel(S::import_preview_error(), this);
        error->setObjectName(QStringLiteral("importPreviewError"));
        error->setAlignment(Qt::AlignCenter);
        applyTextStyle(error, t.bodyMedium);
        column->addWidget(error, 1);
        return;
    }
    bar.centerTitle = false;
    bar.withDivider = true;
    bar.tapScrollToTop = true;
    m_appBar = new ZVAppBar(std::move(bar), this);
    column->addWidget(m_appBar);

    m_list = new LazyWidgetList(this);
    m_list->setObjectName(QStringLiteral("importPreviewList"));
    // On a wide window the summary and the bills keep to a readable column.
    m_list->setMaxRowWidth(ReadableColumn::kWidth);
    column->addWidget(m_list, 1);
    const int summaryRows = int(m_state->summary().size());
    const int billRows = int(m_state->pack()->billlist.size());
    // The order is summary, then a heading plus the bills if there are any, then one footer. With
    // 5 summary rows and 20 bills this gives 5 + 21 + 1 = 27; without bills it gives 5 + 0 + 1 =
    // 6. buildRow() splits row numbers the same way, so both must change together.
    const int total = summaryRows + (billRows > 0 ? 1 + billRows : 0) + 1;
    m_list->setRows(total, [this](int row) { return buildRow(row); });

    auto* barBox = new TapSurface(this);
    barBox->setObjectName(QStringLiteral("importPreviewBar"));
    barBox->setFill(t.cardColor);
    barBox->setCorners(CornerRadii::top(12));
    auto* shadow = new QGraphicsDropShadowEffect(barBox);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, -2);
    shadow->setColor(QColor(0, 0, 0, 30));
    barBox->setGraphicsEffect(shadow);
    // The bar spans the window; its buttons stand under the list's column.
    auto* sides = new QVBoxLayout(barBox);
    sides->setContentsMargins(0, 0, 0, 0);
    auto* buttonRow = new QWidget;
    auto* buttons = new QHBoxLayout(buttonRow);
    // The bottom margin is larger than the top one, and both buttons get the same stretch below,
    // so they share the width equally.
    buttons->setContentsMargins(16, 12, 16, 16);
    buttons->setSpacing(12);
    ProcessButton::Options cancelOptions;
    cancelOptions.bgColor = t.cardColor;
    cancelOptions.textColor = t.hintColor;
    m_cancel = new ProcessButton(
        S::import_preview_btn_cancel(), [this] { cancel(); }, cancelOptions, buttonRow);
    m_cancel->setObjectName(QStringLiteral("importPreviewCancel"));
    m_confirm = new ProcessButton(
        S::import_preview_btn_confirm(), [this] { confirm(); }, buttonRow);
    m_confirm->setObjectName(QStringLiteral("importPreviewConfirm"));
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    sides->addWidget(new ReadableColumn(buttonRow, ReadableColumn::kWidth, barBox));
    column->addWidget(barBox);

    // Connected only after both buttons exist, since updateButtons() uses them without a null
    // check. The state emits changed before confirmed or cancelled, so the buttons have already
    // stopped spinning when the sheet opens or the page closes.
    connect(m_state, &ImportPreviewState::changed, this, &ImportPreviewPage::updateButtons);
    connect(m_state, &ImportPreviewState::confirmed, this, &ImportPreviewPage::showSuccess);
    connect(m_state, &ImportPreviewState::cancelled, this, [this] { PageNavigator::maybePop(this); });
}

ImportPreviewPage::~ImportPreviewPage() = default;

// Null when there is no batch, so callers have to allow for that.
QAbstractScrollArea* ImportPreviewPage::primaryScrollArea() const
{
    return m_list;
}

// Turns a row number into a widget by testing the ranges in order: summary, bill heading, bills,
// footer. With 5 summary rows and 20 bills, rows 0 to 4 are summary, row 5 is the heading, rows 6
// to 25 are bills and row 26 is the footer.
QWidget* ImportPreviewPage::buildRow(int row)
{
    const ThemeData& t = ThemeHelper::currentTheme();
    QWidget* parent = m_list->viewport();
    // summary() builds a new list on each call, so this local copy keeps the item reference below
    // valid. The bills are only referenced, as they live in the state's batch.
    const QList<ImportSummaryItem> summary = m_state->summary();
    const QList<ImportBill>& bills = m_state->pack()->billlist;
    const int summaryRows = int(summary.size());
    if (row < summaryRows) {
        const ImportSummaryItem& item = summary.at(row);
        auto* cell = new TapSurface;
        cell->setObjectName(QStringLiteral("importSummary_%1").arg(row));
        cell->setFill(t.cardColor);
        CornerRadii corners;
        if (row == 0)
            corners = CornerRadii::top(8);
        // Only the outer corners of the group are rounded. A batch with nothing to count has the
        // heading alone, which is first and last at once and so gets all four corners.
        if (row == summaryRows - 1)
            corners = row == 0 ? CornerRadii::all(8) : CornerRadii::bottom(8);
        cell->setCorners(corners);
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(t.listRowPaddingH, 14, 12, 14);
        line->setSpacing(8);
        auto* title = new PlainLabel(item.title, cell);
        applyTextStyle(title, TextStyle{t.bodyMedium.color, t.bodyMedium.size,
                                        item.heading ? int(QFont::Bold) : int(QFont::Normal)});
        line->addWidget(title, 1);
        if (!item.heading) {
            // Rows with names to open use the accent colour for the value and the arrow; plain
            // counts stay in the hint colour.
            const QColor color = item.names.isEmpty() ? t.hintColor : t.scheme.secondary;
            auto* value = new PlainLabel(item.value, cell);
            value->setObjectName(QStringLiteral("value"));
            applyTextStyle(value, TextStyle{color, t.bodyMedium.size, QFont::Normal});
            line->addWidget(value);
            if (!item.names.isEmpty()) {
                line->addWidget(buildArrowIndicator(color, cell));
                // Copied for the tap handler, which outlives the local summary list.
                const QString sheetTitle = item.title;
                const QStringList names = item.names;
                cell->setOnTap([this, sheetTitle, names] { showNames(sheetTitle, names); });
            }
        }
        return importInset(cell, parent);
    }
    // The row number of the first bill. Without bills no heading is counted, so this equals the
    // footer's row and the index below is 0, which fails the size test and falls through to the
    // footer.
    const int billStart = summaryRows + (bills.isEmpty() ? 0 : 1);
    if (!bills.isEmpty() && row == summaryRows) {
        auto* heading = new TapSurface;
        heading->setObjectName(QStringLiteral("importBillHeading"));
        heading->setFill(t.cardColor);
        heading->setCorners(CornerRadii::top(8));
        auto* texts = new QVBoxLayout(heading);
        texts->setContentsMargins(t.listRowPaddingH, 14, 12, 8);
        texts->setSpacing(4);
        auto* title = new PlainLabel(S::bill_list_title(), heading);
        applyTextStyle(title, TextStyle{t.bodyMedium.color, t.bodyMedium.size, QFont::Bold});
        texts->addWidget(title);
        auto* hint = new PlainLabel(m_state->billListHint().value_or(QString()), heading);
        hint->setObjectName(QStringLiteral("importBillHint"));
        hint->setWordWrap(true);
        applyTextStyle(hint, TextStyle{t.hintColor, t.bodySmall.size, QFont::Normal});
        texts->addWidget(hint);
        auto* box = importInset(heading, parent);
        // Replaces the zero top margin with 12 pixels, which separates the bill card from the
        // summary card above it.
        box->layout()->setContentsMargins(kImportPreviewSide, 12, kImportPreviewSide, 0);
        return box;
    }
    const int index = row - billStart;
    if (index >= 0 && index < bills.size()) {
        const bool last = index == bills.size() - 1;
        // Only the last bill rounds its bottom corners, closing the card that the heading opened.
        auto* billRow = buildImportBillItemRow(bills.at(index),
                                               last ? std::optional(CornerRadii::bottom(8)) : std::nullopt);
        billRow->setObjectName(QStringLiteral("importBill_%1").arg(index));
        return importInset(billRow, parent);
    }
    return new ResponsiveListFooter(false, parent);
}

// Mirrors the state's pending value. While one answer is under way only its own button shows
// loading; the other stays enabled here, but the state ignores its taps because something is
// pending. Once settled, neither spins and both are disabled. After a failed call the value
// returns to kNone, so the user can try again.
void ImportPreviewPage::updateButtons()
{
    const int pending = m_state->pending();
    m_cancel->setLoading(pending == ImportPreviewState::kCancelling);
    m_confirm->setLoading(pending == ImportPreviewState::kConfirming);
    m_cancel->setEnabled(pending != ImportPreviewState::kSettled);
    m_confirm->setEnabled(pending != ImportPreviewState::kSettled);
}

// The first tap may only produce the warning. With 31 new accounts the limit of 30 is exceeded,
// the dialog opens and nothing is sent; the check is then marked as done, so the next tap
// confirms. Exactly 30 accounts pass without a warning.
void ImportPreviewPage::confirm()
{
    QPointer<ImportPreviewPage> self(this);
    // The callback is kept by a coroutine, so it tests a guarded pointer instead of relying on the
    // page.
    startTask(m_state->beforeConfirm([self](const QString& message) {
        if (!self)
            return;
        DialogReactOptions options;
        options.withCancel = false;
        options.confirmText = S::common_confirm();
        openDialogReact(self, S::common_tips(), message, options);
    }));
}

// Goes straight to the server call, without the size check that precedes a confirmation.
void ImportPreviewPage::cancel()
{
    startTask(m_state->confirmResult(false));
}

void ImportPreviewPage::showSuccess()
{
    // The page is passed to the coroutine as a parameter, not a capture. Parameters are copied
    // into the coroutine frame, whereas captures live in the temporary lambda, which is gone
    // before the sheet closes.
    QPointer<ImportPreviewPage> self(this);
    // The page closes whichever way the sheet was closed, so its confirm
    // button never stays busy under a page the user came back to.
    startTask([](QPointer<ImportPreviewPage> page) -> QCoro::Task<void> {
        QCoro::Task<void> sheet =
            showSheet(page, [](QWidget*) -> QWidget* { return new ImportSuccessSheet; });
        co_await std::move(sheet);
        // The page may have been destroyed while the sheet was open, so the pointer is tested
        // again after the wait.
        if (page)
            PageNavigator::maybePop(page);
    }(self));
}

void ImportPreviewPage::showNames(const QString& title, const QStringList& names)
{
    openSheet(this, [title, names](QWidget*) -> QWidget* {
        SimpleOptionListSheet::Options options;
        options.title = title;
        options.options = names;
        return BasePage::create<SimpleOptionListSheet>(options);
    });
}

} // namespace zv
