/*
 * Puts the small kit controls on one long page and draws it twice, once from the top and once
 * scrolled to the end. The constructor stacks an app bar over a scroll area and fills a single
 * column through the add... helpers, so the order of those calls is the order on the screen.
 * Callbacks are empty or missing, as the page exists to be drawn and not to be used. Most controls
 * are created without a parent and get one when their layout is attached to a widget.
 */
#include "core/format_money.h"
#include "i18n/s.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/base_page.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/colored_label.h"
#include "ui/kit/display/common_label_widget.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/header_item_widget.h"
#include "ui/kit/display/header_money_item_widget.h"
#include "ui/kit/display/line_through.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/display/outline_badge_widget.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/display/scroll_behavior_adaptive.h"
#include "ui/kit/display/status_badge_widget.h"
#include "ui/kit/display/width_responsive_frame.h"
#include "ui/kit/display/zv_label_widget.h"
#include "ui/kit/display/zv_page_guide_widget.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/cupertino_seg_item.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/option/option_group.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/option/zv_check_box.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/zv_app_bar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// The kit's small controls on one scrolling page: search, guide card,
/// form rows, tiles, toggles, labels, header figures, pictures, the width
/// frame, the empty hint and the list footer.
class KitControlsPage final : public BasePage
{
public:
    explicit KitControlsPage(Key key) : BasePage(key)
    {
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ZVAppBar::Params bar;
        bar.title = S::common_option();
        layout->addWidget(new ZVAppBar(std::move(bar), this));

        // The body starts without a parent and is handed to wrap() only after its column has been
        // filled.
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(12, 0, 12, 0);
        column->setSpacing(0);
        column->addWidget(
            new SearchWidgetInList([](const QString&) {}, {S::common_search(), {0, 12, 0, 0}, {}}));
        column->addWidget(new ZVPageGuideWidget(S::common_guide_title(), QStringLiteral("kit_gallery_guide"),
                                                {S::asset_currency_guide_1(), S::asset_currency_guide_2()},
                                                QMargins(0, 12, 0, 0)));
        addForm(column);
        addToggles(column);
        addLabels(column);
        addFigures(column);
        addPictures(column);
        // The frame calls this builder to get its content and passes the widget that is to hold
        // it. The form is created without a parent, so it is attached to that widget by hand.
        column->addWidget(new WidthResponsiveFrame([](QWidget* context) {
            auto* form = new OptionEditItem(S::common_password(), {.hintText = S::common_click_to_input(),
                                                                   .bgDecoration = buildCardBg()});
            form->setParent(context);
            return form;
        }));
        column->addWidget(new EmptyListHintWidget);
        column->addWidget(new ResponsiveListFooter(false));

        // wrap() returns the scroll area, which is kept for scrollToEnd(). The stretch of 1 gives
        // it all the height that the app bar leaves.
        m_scroll = ScrollBehaviorAdaptive::wrap(body, Qt::Vertical, this);
        layout->addWidget(m_scroll, 1);
    }

    // The scroll bar's maximum follows from the laid-out height of the body, so call this once the
    // page has been hosted and has its size. Before that the range may not yet reach the real end.
    void scrollToEnd() { m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum()); }

private:
    void addForm(QVBoxLayout* column)
    {
        // The group title takes a builder for its arrow and passes it the parent to use, whereas
        // the OptionItem below is given a finished arrow.
        column->addWidget(new OptionGroup({.title = S::common_asset(), .trailingBuilder = [](QWidget* c) {
                                               return buildArrowIndicator(std::nullopt, c);
                                           }}));
        // The row with a clear button gets a text, so that there is something to clear.
        auto* name = new OptionEditItem(S::common_name(), {.withClearButton = true});
        name->setText(S::common_asset());
        column->addWidget(name);
        auto* amount = new OptionEditItem(S::common_total(), {.subTitleText = S::balance(), .isMoney = true});
        amount->setText(QStringLiteral("1234.56"));
        column->addWidget(amount);
        // No text is set here, so this row is the one that shows a hint, in a field of up to three
        // lines.
        column->addWidget(new OptionEditItem(S::bill_remark_title(),
                                             {.hintText = S::common_click_to_input(), .maxLine = 3}));
        column->addWidget(new OptionItem(S::common_setting(), buildArrowIndicator(),
                                         {.subTitle = S::weekly_stat_title_setting(), .onTap = [] {}}));
        column->addSpacing(12);
        // Three tiles that read as one card: the first has the top shape, the middle one sets no
        // shape and the last has the bottom shape. A tile added to the group has to go between the
        // first and the last to keep the outline whole.
        column->addWidget(new ZVListTile({.title = S::income(),
                                          .trailing = new ZVSwitchWidget(true, [](bool) {}),
                                          .shape = buildOptionBgTop(),
                                          .onTap = [] {}}));
        // The switch is off and has no handler, as a counterpart to the one above, which is on and
        // has one.
        column->addWidget(new ZVListTile({.title = S::spend(),
                                          .subtitle = S::spend_with_refund(),
                                          .trailing = new ZVSwitchWidget(false),
                                          .onTap = [] {}}));
        column->addWidget(new ZVListTile({.title = S::common_help(),
                                          .trailing = buildArrowIndicator(),
                                          .shape = buildOptionBgBottom(),
                                          .onTap = [] {}}));
        column->addSpacing(12);
        // A card of two tiles, again with a top and a bottom shape. The first shows its value as
        // trailing text, the second shows a badge through trailingWidgets.
        column->addWidget(new ListTileWithLongTrailing({.title = S::budget_month(),
                                                        .hint = S::budget_total(),
                                                        .trailingText = formatMoney(5000),
                                                        .withDivider = true,
                                                        .shape = buildOptionBgTop(),
                                                        .onTap = [] {}}));
        column->addWidget(new ListTileWithLongTrailing(
            {.title = S::budget_year(),
             .trailingWidgets = {new StatusBadgeWidget(S::common_success(), QColor(0xFF25B87A))},
             .shape = buildOptionBgBottom()}));
    }

    /// A row of controls, narrow enough for a phone window.
    static QHBoxLayout* addRow(QVBoxLayout* column, const QList<QWidget*>& widgets, int top = 12)
    {
        // The row is filled before it joins the column. addLayout() then gives the widgets the
        // parent widget of the column, so the column must already belong to one.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, top, 0, 0);
        row->setSpacing(8);
        for (QWidget* w : widgets)
            row->addWidget(w, 0, Qt::AlignVCenter);
        // The stretch at the end takes the spare width, so the controls keep their own size and
        // stay at the leading edge.
        row->addStretch(1);
        column->addLayout(row);
        return row;
    }

    void addToggles(QVBoxLayout* column)
    {
        // The pill shows on a card, as on the pages that use it.
        auto* card = new TapSurface;
        card->setCorners(buildOptionBg());
        auto* inner = new QVBoxLayout(card);
        // There is no top margin because addRow() already puts 12 above each row. The other three
        // sides are padded here.
        inner->setContentsMargins(12, 0, 12, 12);
        addRow(inner, {new SwitchButton({S::budget_month(), S::budget_year()}, 0, [](int) {})});
        // Both states of each control side by side: a checked and an unchecked box, then a segment
        // with the default state and one with its flag set.
        addRow(inner, {new ZVCheckBox(true, {.onChanged = [](bool) {}}),
                       new ZVCheckBox(false, {.onChanged = [](bool) {}}),
                       new CupertinoSegItem(S::book_cols_one()),
                       new CupertinoSegItem(S::book_cols_two(), true)});
        column->addSpacing(12);
        column->addWidget(card);
    }

    void addLabels(QVBoxLayout* column)
    {
        addRow(column,
               {new ColoredLabel(S::income(), QColor(0xFF25B87A), Qt::white),
                new ZVLabelWidget(S::common_hidden()), new ZVLabelWidget(S::common_hidden(), 0, true)});
        // This row sits closer to the one above, at 8 instead of the default 12, so the two read
        // as one block of labels.
        addRow(column,
               {new StatusBadgeWidget(S::common_success(), QColor(0xFF3792FA)),
                new OutlineBadgeWidget(S::common_not_set()), new CommonLabelWidget(S::bill_type_other())},
               8);
    }

    void addFigures(QVBoxLayout* column)
    {
        auto* card = new QWidget;
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(0, 12, 0, 0);
        // The figures add up: 8800 - 1234.5 = 7565.5. Equal stretch factors divide the width of
        // the row evenly among the three cells, whatever the length of their text.
        row->addWidget(new HeaderItemWidget(S::income(), formatMoney(8800)), 1);
        row->addWidget(new HeaderMoneyItemWidget(-1234.5, S::spend()), 1);
        row->addWidget(new HeaderItemWidget(S::balance(), formatMoney(7565.5), std::nullopt, true), 1);
        column->addWidget(card);
    }

    void addPictures(QVBoxLayout* column)
    {
        addRow(column,
               {new NetworkImageWrapper(QStringLiteral("assets/icons/ic_empty_list.svg"), 96, 64),
                new ArrowIndicatorRightWidget(),
                new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, false)});
        // One strike that wraps in its narrow space, one that fits.
        auto* wrapped = new LineThrough(S::common_no_baoxiao_not_bills(), Qt::black, 1.5);
        // The fixed width forces this text to break, so the strike has to be drawn on more than
        // one line.
        wrapped->setFixedWidth(120);
        QHBoxLayout* row =
            addRow(column, {wrapped, new LineThrough(S::bill_remark_title(), Qt::black, 1.5)}, 8);
        // addRow() sets only a top margin. setContentsMargins() replaces all four sides, so the 8
        // at the top is repeated in order to add 12 below the last row.
        row->setContentsMargins(0, 8, 0, 12);
    }

    // Set at the end of the constructor and owned by the page through its layout, so scrollToEnd()
    // can use it without a check.
    QScrollArea* m_scroll = nullptr;
};

std::unique_ptr<QWidget> buildKitControls(const ScreenshotContext&)
{
    return hostPage(BasePage::create<KitControlsPage>());
}

void scrollToEnd(QWidget* window, const ScreenshotContext&)
{
    // KitControlsPage has no Q_OBJECT macro, and qobject_cast needs one, hence dynamic_cast. It
    // gives null when another page is on top.
    auto* page = dynamic_cast<KitControlsPage*>(hostTop(window));
    QVERIFY(page);
    page->scrollToEnd();
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("kit_controls"), buildKitControls, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("kit_controls_end"), buildKitControls, scrollToEnd});
