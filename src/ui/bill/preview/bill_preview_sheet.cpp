/*
 * Lays out one bill as a read-only column: a header with actions, a card of detail rows, then
 * optional related sections. The constructor builds everything from its own copy of the bill, and
 * the tap handlers read that same copy, so what is shown and what is acted on agree. Refund and
 * Edit take the window and the bill first, then close the sheet and go on; the category, owner and
 * source rows leave it open and navigate through opener(). A listener on the event bus closes the
 * sheet when a deletion concerns its bill. A related bill opens in a second instance without
 * related sections, so previews do not nest further.
 */
#include "ui/bill/preview/bill_preview_sheet.h"

#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "core/event_bus.h"
#include "core/responsive.h"
#include "core/shared_functions.h"
#include "i18n/s.h"
#include "model/book_member.h"
#include "net/upload/file_item.h"
#include "ui/asset/asset_helper.h"
#include "ui/bill/bill_data_helper.h"
#include "ui/bill/bill_handler.h"
#include "ui/bill/bill_image_item.h"
#include "ui/bill/bill_item_actions.h"
#include "ui/bill/bill_view_helper.h"
#include "ui/bill/preview/bill_preview_bind_bills_layout.h"
#include "ui/bill/preview/bill_preview_logic.h"
#include "ui/bill/preview/bill_preview_need_upgrade.h"
#include "ui/bill/preview/bill_preview_source_bills_layout.h"
#include "ui/image/image_preview_dialog.h"
#include "ui/kit/base_page.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/zv_label_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/rounded_card.h"
#include "ui/kit/sheet/action_item.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace zv {

namespace {

constexpr int kPreviewSide = 12;
constexpr int kStripBarHeight = 4;

// Wraps the content in a rounded card with side margins only. The caller puts the returned frame,
// not the card, into its layout. The card's colour is passed as a function that reads the current
// theme when it is called.
QWidget* previewCard(QWidget* content, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    auto* inset = new QVBoxLayout(frame);
    inset->setContentsMargins(kPreviewSide, 0, kPreviewSide, 0);
    auto* card = new RoundedCard(
        buildOptionBg(12), [] { return ThemeHelper::currentTheme().cardColor; }, frame);
    card->setContent(content);
    inset->addWidget(card);
    return frame;
}

QWidget* sectionTitle(const QString& text, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    auto* inset = new QVBoxLayout(frame);
    inset->setContentsMargins(12, 24, 12, 8);
    auto* title = new PlainLabel(text, frame);
    inset->addWidget(title);
    TextStyle style = ThemeHelper::currentTheme().bodyLarge;
    style.size = 18;
    style.weight = QFont::DemiBold;
    applyTextStyle(title, style);
    return frame;
}

// The chip is only the look of the header's Delete action; the tap itself is set on the ActionItem
// in the constructor.
QWidget* deleteChip(QWidget* parent)
{
    const QColor error = ThemeHelper::currentTheme().scheme.error;
    auto* label = new PlainLabel(S::common_delete(), parent);
    label->setObjectName(QStringLiteral("preview_delete_chip"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(42);
    // The alpha in a Qt style sheet's rgba() runs to 255 here, so 30 gives a tint of about 12
    // percent. The text colour comes from darker(135), which divides the colour's brightness by
    // 1.35.
    label->setStyleSheet(
        // The theme's error red on its own tint reads too pale: the text
        // takes a darker shade of it.
        QStringLiteral("color:%1; background:rgba(%2,%3,%4,30); border-radius:4px; padding:2px 6px;")
            .arg(error.darker(135).name())
            .arg(error.red())
            .arg(error.green())
            .arg(error.blue()));
    return label;
}

} // namespace

BillPreviewSheet::BillPreviewSheet(const Bill& bill, bool showRelated, QWidget* parent)
    : QWidget(parent), m_bill(bill), m_showRelated(showRelated)
{
    setObjectName(QStringLiteral("bill_preview_sheet"));
    setAutoFillBackground(true);
    QPalette canvas = palette();
    canvas.setColor(QPalette::Window, ThemeHelper::currentTheme().canvasColor);
    setPalette(canvas);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    QList<ActionItem> actions;
    // Refund is put in first, and only for a bill that canRefund() accepts; Edit and Delete are
    // there for each bill.
    if (m_bill.canRefund()) {
        ActionItem refund;
        refund.text = S::refund_title();
        refund.onTap = [this] { onRefund(); };
        actions << refund;
    }
    ActionItem edit;
    edit.text = S::common_edit();
    edit.onTap = [this] { onEdit(); };
    actions << edit;
    ActionItem remove;
    remove.text = S::common_delete();
    remove.semanticsLabel = S::common_delete();
    remove.noBorder = true;
    remove.child = [](QWidget* p) { return deleteChip(p); };
    remove.onTap = [this] { onDelete(); };
    actions << remove;
    m_header = new SheetTitleWidget(BillPreviewLogic::title(m_bill), std::nullopt, actions, this);
    m_header->setContentsMargins(0, 4, 0, 4);
    outer->addWidget(m_header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);

    auto* details = new QWidget(body);
    auto* detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    buildDetails(detailColumn);
    column->addWidget(previewCard(details, body));

    if (m_showRelated) {
        // Both related sections share this callback. They are children of the sheet, so capturing
        // the raw pointer matches their lifetime.
        const auto open = [this](const Bill& related) { openRelated(related); };
        // This test and the next one are independent, so a bill that meets both gets two sections.
        // Where a test fails, the section's pointer stays null, which is what the accessors
        // report.
        if (m_bill.type == Bill::kRefund || m_bill.type == Bill::kBaoxiaoRecord) {
            column->addWidget(sectionTitle(S::source_bill(), body));
            m_source = new BillPreviewSourceBillsLayout(m_bill, open, body);
            column->addWidget(previewCard(m_source, body));
        }
        if (const std::optional<QString> title = BillPreviewLogic::boundSectionTitle(m_bill)) {
            column->addWidget(sectionTitle(*title, body));
            m_bound = new BillPreviewBindBillsLayout(m_bill, open, body);
            column->addWidget(previewCard(m_bound, body));
        }
    }
    // Added whatever m_showRelated says, since the widget itself decides from the bill's type
    // whether it has anything to show: type 22 leaves it empty, type 23 brings the notice.
    column->addWidget(new BillPreviewNeedUpgrade(m_bill, body));
    // Takes up the spare height, so a short bill stays at the top of the scroll area.
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    // The listener reaches the sheet through a guarded pointer, so an event that arrives after the
    // sheet is destroyed does nothing.
    QPointer<BillPreviewSheet> self(this);
    EventBus::eventBus().addListener(
        QStringLiteral("bill.delete"),
        [self](const QVariant& value) {
            // Events on this bus carry a QVariant, so a payload that is not a Bill is skipped
            // before it is read.
            if (!self || !value.canConvert<Bill>())
                return;
            if (BillPreviewLogic::closesOnDelete(self->m_bill, value.value<Bill>()))
                self->close();
        },
        this);
}

void BillPreviewSheet::show(QWidget* context, const Bill& bill, bool showRelated)
{
    // Made inside the sheet, so the thumbnails size for the window they show in.
    openSheet(context,
              [bill, showRelated](QWidget* sheet) { return new BillPreviewSheet(bill, showRelated, sheet); });
}

// Fills the static hook that bill rows call, which lets them open the preview without depending on
// this class. It has to run before a row is tapped for that tap to land here. Previews opened this
// way show the related sections.
void BillPreviewSheet::installRowAction()
{
    BillItemActions::openPreview = [](QWidget* context, const Bill& bill) { show(context, bill, true); };
}

// The one way a named row enters the card: it sets the object name, adds the row to the layout and
// records it in m_rows. Adding a row straight to the layout would hide it from row() and
// rowNames(), as is the case for the money block. The layout reparents the row to the card's
// widget.
QWidget* BillPreviewSheet::addRow(QVBoxLayout* card, const QString& name, QWidget* row)
{
    row->setObjectName(QStringLiteral("preview_row_") + name);
    card->addWidget(row);
    m_rows.append({name, row});
    return row;
}

// Searches in display order and returns null for a name that was not built, for example "images"
// on a bill without images.
QWidget* BillPreviewSheet::row(const QString& name) const
{
    for (const auto& [rowName, widget] : m_rows) {
        if (rowName == name)
            return widget;
    }
    return nullptr;
}

QStringList BillPreviewSheet::rowNames() const
{
    QStringList names;
    for (const auto& entry : m_rows)
        names << entry.first;
    return names;
}

// Builds the top block: a label on the left and, on the right, a column with the total and up to
// three optional lines below it, for the currency amount, the details and the flag. The texts come
// ready formatted from BillDataHelper and BillPreviewLogic; nothing is calculated here.
QWidget* BillPreviewSheet::buildMoneyBlock()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const BillMoneyItems money = BillDataHelper::getDisplayMoney(m_bill, true);
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("preview_money"));
    auto* row = new QHBoxLayout(block);
    row->setContentsMargins(theme.listRowPaddingH, 8 + 8, theme.listRowPaddingH, 8 + 8);
    auto* label = new PlainLabel(BillPreviewLogic::moneyLabel(m_bill), block);
    label->setObjectName(QStringLiteral("money_label"));
    applyTextStyle(label, theme.bodyMedium);
    // The amounts' column takes the rest of the row: its details and flag
    // wrap or fit there rather than being squeezed under the amount.
    row->addWidget(label, 0, Qt::AlignTop);
    auto* values = new QVBoxLayout();
    values->setSpacing(2);
    auto* total = new PlainLabel(money.totalMoneyStr, block);
    total->setObjectName(QStringLiteral("money_total"));
    total->setAlignment(Qt::AlignRight);
    // The colour depends on the bill type and on dark mode. The type is captured by value, so the
    // style function works from the theme it is handed and needs no pointer to the sheet.
    const int billType = m_bill.type;
    applyThemedTextStyle(total, [billType](const ThemeData& now) {
        return TextStyle{getBillColor(billType, now.isDark()), 16, QFont::Bold};
    });
    values->addWidget(total, 0, Qt::AlignRight);
    if (money.currencyMoneyStr) {
        auto* currency = new PlainLabel(*money.currencyMoneyStr, block);
        currency->setObjectName(QStringLiteral("money_currency"));
        applyTextStyle(currency, theme.bodySmall);
        values->addWidget(currency, 0, Qt::AlignRight);
    }
    if (!money.detailStrs.isEmpty()) {
        auto* detail = new PlainLabel(money.detailStrs.join(S::common_comma()), block);
        detail->setObjectName(QStringLiteral("money_details"));
        detail->setWordWrap(true);
        detail->setAlignment(Qt::AlignRight);
        applyTextStyle(detail, theme.bodySmall);
        values->addWidget(detail, 0, Qt::AlignRight);
    }
    if (const std::optional<QString> flag = BillPreviewLogic::flagLabel(m_bill)) {
        auto* tag = new ZVLabelWidget(*flag, 0, false, block);
        tag->setObjectName(QStringLiteral("money_flag"));
        values->addWidget(tag, 0, Qt::AlignRight);
    }
    row->addLayout(values, 1);
    return block;
}

// Adds the rows in the order they are shown, leaving out those the bill has no data for. Account
// and time are added for each bill. It runs once, from the constructor, so a row's tap can count
// on the conditions under which the row was built.
void BillPreviewSheet::buildDetails(QVBoxLayout* card)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    card->addWidget(buildMoneyBlock());

    const auto tile = [this](const QString& title, const QString& value, std::function<void()> onTap) {
        ListTileWithLongTrailing::Options options;
        options.title = title;
        options.trailingText = value;
        // Has to be read before the next line moves onTap away, because a moved-from std::function
        // can no longer tell whether it held a callback.
        const bool tappable = bool(onTap);
        options.onTap = std::move(onTap);
        auto* row = new ListTileWithLongTrailing(std::move(options), this);
        // A chevron promises a tap: rows that only show a value go without.
        if (!tappable && row->arrow())
            row->arrow()->hide();
        return row;
    };

    // A bill without a category shows its title as a plain type row. One with a category gets a
    // tappable row instead, except a kBaoxiaoRecord, which gets neither of the two.
    if (!m_bill.category) {
        addRow(card, QStringLiteral("type"), tile(S::str_type(), m_bill.getTitle(), {}));
    } else if (m_bill.type != Bill::kBaoxiaoRecord) {
        QPointer<BillPreviewSheet> self(this);
        // The tap dereferences the category without testing it again: this row is only built when
        // there is one, and m_bill is not changed afterwards.
        addRow(card, QStringLiteral("category"), tile(S::category(), m_bill.getTitle(), [self] {
                   if (self && self->opener())
                       NamedPages::open(
                           self->opener(), PageNames::kSingleStat,
                           {{QStringLiteral("category"), QVariant::fromValue(*self->m_bill.category)}});
               }));
    }
    if (m_bill.userName) {
        QPointer<BillPreviewSheet> self(this);
        addRow(card, QStringLiteral("owner"), tile(S::bill_owner(), *m_bill.userName, [self] {
                   if (!self || !self->opener())
                       return;
                   // The member is put together from the bill's own fields, so opening the
                   // statistics needs no lookup.
                   const BookMember member(self->m_bill.bookId, self->m_bill.userid, self->m_bill.userName);
                   NamedPages::open(self->opener(), PageNames::kSingleStat,
                                    {{QStringLiteral("member"), QVariant::fromValue(member)}});
               }));
    }
    const bool signedIn = !CoreHooks::userId().isEmpty();
    // Whether this row appears depends on the sign-in state at build time. onSourceTap() works the
    // source out again, so a tap follows the state at that moment.
    if (const auto source = BillPreviewLogic::sourceRow(m_bill, signedIn))
        addRow(card, QStringLiteral("source"),
               tile(S::bill_source_short(), source->text, [this] { onSourceTap(); }));

    // Without descinfo the row reads as none but stays tappable; onAccountTap() then does its own
    // lookup and returns quietly if it finds no account.
    addRow(card, QStringLiteral("account"),
           tile(BillPreviewLogic::accountLabel(m_bill), m_bill.descinfo ? BillViewHelper::accountText(m_bill) : S::common_none(),
                [this] { onAccountTap(); }));
    // The empty callback makes the time a value-only row, so the tile helper hides its chevron.
    addRow(card, QStringLiteral("time"),
           tile(BillPreviewLogic::timeLabel(m_bill), time2DateTimeNoSecond(m_bill.time), {}));

    if (m_bill.hasImages()) {
        auto* images = new QWidget(this);
        auto* line = new QHBoxLayout(images);
        line->setContentsMargins(theme.listRowPaddingH, 12, theme.listRowPaddingH, 12);
        line->setSpacing(12);
        auto* label = new PlainLabel(S::image(), images);
        applyTextStyle(label, theme.bodyMedium);
        line->addWidget(label);
        auto* strip = new QScrollArea(images);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // A thin bar under the thumbnails, so it never covers them.
        applyThinScrollBar(strip->horizontalScrollBar());
        strip->setWidgetResizable(true);
        auto* thumbs = new QWidget(strip);
        auto* thumbRow = new QHBoxLayout(thumbs);
        thumbRow->setContentsMargins(0, 0, 0, 0);
        thumbRow->setSpacing(0);
        // The leading stretch pushes a few thumbnails to the right edge, in line with the values
        // of the other rows. Once they are wider than the strip it collapses and the strip
        // scrolls.
        thumbRow->addStretch(1);
        // Decided once, while the sheet is built, from the size of the window it sits in. The 1280
        // by 800 is a fallback for having no window.
        const bool phone = Responsive::isMobile(window() ? QSizeF(window()->size()) : QSizeF(1280, 800));
        const double size = phone ? 48 : 64;
        const QStringList names = *m_bill.images;
        // The index given to each thumbnail is its position in m_bill.images, and onImageTap()
        // builds its list in the same order, so the two must stay in step.
        for (int i = 0; i < names.size(); ++i) {
            auto* thumb = new BillImageItem(
                names.at(i), size, phone ? 4 : 8, i, phone ? 4 : 6, [this](int index) { onImageTap(index); },
                thumbs);
            thumb->setObjectName(QStringLiteral("preview_image_%1").arg(i));
            thumbRow->addWidget(thumb);
        }
        strip->setWidget(thumbs);
        // Thumbnail, 8 of spare room and the scroll bar: 48 + 8 + 4 = 60 on a phone, 64 + 8 + 4 =
        // 76 otherwise.
        strip->setFixedHeight(static_cast<int>(size) + 8 + kStripBarHeight);
        auto* stripBox = new QWidget(images);
        auto* stack = new QGridLayout(stripBox);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(strip, 0, 0);
        // Judged by count, not by measured width: five images get no fade, six do.
        if (names.size() > 5) {
            // The strip goes on past the card's edge.
            auto* fade = new QWidget(stripBox);
            fade->setObjectName(QStringLiteral("preview_images_fade"));
            // The fade lies in the same grid cell as the strip and covers its right end; without
            // this attribute it would swallow taps on the thumbnail beneath.
            fade->setAttribute(Qt::WA_TransparentForMouseEvents);
            const QColor card = theme.cardColor;
            fade->setStyleSheet(
                QStringLiteral("background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 rgba(%1,%2,%3,0),"
                               "stop:1 rgba(%1,%2,%3,255));")
                    .arg(card.red())
                    .arg(card.green())
                    .arg(card.blue()));
            // Shorter than the strip by kStripBarHeight and aligned to the top, so the scroll bar
            // is left uncovered.
            fade->setFixedSize(16, static_cast<int>(size) + 8);
            stack->addWidget(fade, 0, 0, Qt::AlignRight | Qt::AlignTop);
        }
        line->addWidget(stripBox, 1);
        addRow(card, QStringLiteral("images"), images);
    }

    if (m_bill.remark && !m_bill.remark->isEmpty()) {
        auto* remarkRow = new TapSurface(this);
        auto* line = new QHBoxLayout(remarkRow);
        line->setContentsMargins(16, 16, 16, 16);
        line->setSpacing(12);
        auto* label = new PlainLabel(S::remark(), remarkRow);
        applyTextStyle(label, theme.bodyMedium);
        // A fixed width keeps the label whole while a long remark wraps in the space that is left.
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(label, 0, Qt::AlignTop);
        auto* text = new PlainLabel(*m_bill.remark, remarkRow);
        text->setObjectName(QStringLiteral("preview_remark"));
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TextStyle style = theme.bodyMedium;
        style.size = 14;
        applyTextStyle(text, style);
        line->addWidget(text, 1);
        remarkRow->setOnTap([this] { onRemarkTap(); });
        addRow(card, QStringLiteral("remark"), remarkRow);
    }
}

// The widget to navigate from. It is the sheet's current window until close() has stored one;
// after that it is the stored window for as long as that exists.
QWidget* BillPreviewSheet::opener() const
{
    return m_window ? m_window.data() : window();
}

// Remembers the window before closing, so opener() still answers with the same one if it is asked
// later. A second call keeps the window stored first.
void BillPreviewSheet::close()
{
    if (!m_window)
        m_window = window();
    closeSheet(this);
}

void BillPreviewSheet::onRefund()
{
    // Window and bill are copied to locals before close(), so the rest of the method does not
    // touch the sheet's members. The guarded pointer covers the case that closing also destroys
    // the window, and then no page is opened.
    const QPointer<QWidget> context = window();
    const Bill bill = m_bill;
    close();
    if (!context)
        return;
    NamedPages::open(context, PageNames::kRefundSubmit,
                     {{QStringLiteral("bill"), QVariant::fromValue(bill)}, {QStringLiteral("isNew"), true}});
}

void BillPreviewSheet::onEdit()
{
    const QPointer<QWidget> context = window();
    const Bill bill = m_bill;
    close();
    if (context)
        BillHandler::onEditBill(context, bill);
}

void BillPreviewSheet::onDelete()
{
    // The callback is handed to BillHandler and may come after the sheet is gone, for instance
    // when the "bill.delete" listener has closed it already; the guard makes it do nothing then.
    QPointer<BillPreviewSheet> self(this);
    BillHandler::onDeleteBill(this, m_bill, [self] {
        if (self)
            self->close();
    });
}

void BillPreviewSheet::onAccountTap()
{
    if (Bill::isOtherUserBill(&m_bill))
        return;
    // A failed read is logged and ends the tap without a message to the user. It is kept apart
    // from a read that finds no account, which just returns.
    const DbResult<QList<Asset>> found = BillPreviewLogic::accountsToJump(m_bill, CoreHooks::userId());
    if (!found) {
        qWarning().noquote() << "bill preview: the accounts could not be read:" << found.error();
        return;
    }
    const QList<Asset> assets = found.value();
    if (assets.isEmpty())
        return;
    QWidget* context = opener();
    // One account opens directly; with two or more the user picks from a list.
    if (assets.size() == 1) {
        AssetHelper::gotoDetails(context, assets.first());
        return;
    }
    SimpleOptionListSheet::Options options;
    options.title = S::goto_asset_details();
    options.iconSize = 24;
    // Names and icons are appended together in the order of assets, so the index the list reports
    // can be used on assets as it is.
    for (const Asset& asset : assets) {
        options.options << asset.name;
        options.icons << BillPreviewLogic::accountIcon(asset);
    }
    // The list is handled later, so the callback keeps a guarded window and its own copy of the
    // accounts instead of the sheet.
    QPointer<QWidget> target(context);
    options.onItemClick = [target, assets](int index, const QString&) {
        if (target && index >= 0 && index < assets.size())
            AssetHelper::gotoDetails(target, assets.at(index));
    };
    openSheet(this, [options](QWidget*) { return BasePage::create<SimpleOptionListSheet>(options); });
}

void BillPreviewSheet::onRemarkTap()
{
    copyToClipboard(m_bill.remark, S::remark_has_copied());
}

void BillPreviewSheet::onSourceTap()
{
    const auto source = BillPreviewLogic::sourceRow(m_bill, !CoreHooks::userId().isEmpty());
    if (source && opener())
        NamedPages::open(opener(), PageNames::kRepeatTaskTab, {{QStringLiteral("initialTab"), source->tab}});
}

void BillPreviewSheet::onImageTap(int index)
{
    if (!m_bill.images)
        return;
    QList<FileItemPtr> items;
    for (const QString& name : *m_bill.images) {
        auto item = std::make_shared<FileItem>();
        // An image whose address cannot be resolved still gets an item, with an empty url.
        // Skipping it would shift the later items and make index open the wrong picture.
        item->url = Bill::getImageUrls(name, false).value_or(QString());
        item->type = FileItem::TYPE_IMAGE;
        item->status = FileItem::STATUS_NONE;
        items << item;
    }
    // Over the sheet, which stays open beneath.
    ImagePreviewDialog::openOver(this, items, index);
}

void BillPreviewSheet::openRelated(const Bill& bill)
{
    // Passing false is what ends the chain: the new preview has no related sections and so no rows
    // that could open another.
    show(this, bill, false);
}

} // namespace zv
