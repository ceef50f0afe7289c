/*
 * Builds a scrollable form of an amount range, four groups of chips and the Reset and Confirm
 * buttons, all working on one state object. The amount fields write each edit into the state,
 * while a chip changes the state and then has all the chips made anew. Code that changes the
 * fields to match the state blocks their signals and refreshes the clear button itself. Nothing
 * reaches the owner before Confirm, which hands over the result the state gives.
 */
#include "ui/search/more_filter_panel.h"

#include "i18n/s.h"
#include "ui/kit/display/flow_layout.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/input/money_input.h"
#include "ui/kit/zv_button_common.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSide = 16;
constexpr int kChipGap = 16;
constexpr int kClearIcon = 20;

// Group and code together name a chip, such as more_type_2; refreshChips sets the name and chip
// looks it up.
QString chipName(const QString& group, int code)
{
    return QStringLiteral("more_%1_%2").arg(group).arg(code);
}

// The focus widget is application-wide and may be null or lie in another window, so only a
// descendant of root loses the focus.
void clearFocusIn(QWidget* root)
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && root->isAncestorOf(focused))
        focused->clearFocus();
}

} // namespace

MoreFilterPanel::MoreFilterPanel(Callback callback, QWidget* parent)
    : BaseFilterPanel(parent), m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("more_filter_panel"));
    // The first build already reads m_state, for the field texts and the chip selection.
    rebuild();
}

QWidget* MoreFilterPanel::buildContent()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("more_filter_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget follows the viewport's width, so the chips wrap into more rows instead of
    // running off sideways, where there is no scroll bar to reach them.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget(m_scroll);
    inner->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(kSide, 12, kSide, 12);
    column->setSpacing(12);

    column->addWidget(groupTitle(S::search_money_title(), inner));
    column->addWidget(buildMoneyRow(inner));

    // The chips get a box of their own so that refreshChips can replace them without touching the
    // amount fields, which keep their text, cursor and focus. The box needs its layout before the
    // first refresh, which fills that layout.
    m_chipBox = new QWidget(inner);
    auto* chips = new QVBoxLayout(m_chipBox);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(12);
    column->addWidget(m_chipBox);
    refreshChips();

    auto* line = new QFrame(inner);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    QPalette pal = line->palette();
    pal.setColor(QPalette::WindowText, ThemeHelper::currentTheme().dividerColor);
    line->setPalette(pal);
    column->addSpacing(0);
    column->addWidget(line);

    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    ZVButtonCommonOptions resetLook;
    resetLook.bgColor = theme.scheme.background;
    resetLook.textColor = theme.scheme.onBackground;
    m_reset = new ZVButtonCommon(
        S::common_reset(), [this] { onReset(); }, resetLook, inner);
    m_reset->setObjectName(QStringLiteral("more_filter_reset"));
    m_confirm = new ZVButtonCommon(
        S::common_confirm(), [this] { onConfirm(); }, {}, inner);
    m_confirm->setObjectName(QStringLiteral("more_filter_confirm"));
    buttons->addWidget(m_reset, 1);
    buttons->addWidget(m_confirm, 1);
    column->addLayout(buttons);

    m_scroll->setWidget(inner);
    // A scroll of the panel takes the keyboard away and goes no further.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { clearFocusIn(this); });
    return m_scroll;
}

QWidget* MoreFilterPanel::buildMoneyRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_min = buildField(S::search_money_min(), row);
    m_min->setObjectName(QStringLiteral("more_filter_min"));
    // The texts are set before textChanged is connected below, so filling the fields from the
    // state does not write back into it.
    m_min->setText(m_state.minText());
    m_max = buildField(S::search_money_max(), row);
    m_max->setObjectName(QStringLiteral("more_filter_max"));
    m_max->setText(m_state.maxText());
    connect(m_min, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.setMinText(text);
        refreshClear();
    });
    connect(m_max, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.setMaxText(text);
        refreshClear();
    });
    m_clear = new QToolButton(row);
    m_clear->setObjectName(QStringLiteral("more_filter_clear"));
    m_clear->setAutoRaise(true);
    // Without a focus policy the button never takes the keyboard itself; the click handler removes
    // the focus from the fields.
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setFixedSize(kClearIcon + 4, kClearIcon + 4);
    m_clear->setIconSize(QSize(kClearIcon, kClearIcon));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_clear->setIcon(QIcon(SvgPicture::render(QStringLiteral("assets/icons/ic_clear_circle.svg"),
                                              QSize(kClearIcon, kClearIcon), devicePixelRatioF(),
                                              ThemeHelper::currentTheme().hintColor)));
    connect(m_clear, &QToolButton::clicked, this, [this] {
        // The state is cleared first and the fields are then emptied with their signals blocked,
        // so their handlers do not write to the state again. Those handlers would also have
        // refreshed the clear button, hence the explicit call at the end.
        m_state.clearMoney();
        const QSignalBlocker a(m_min);
        const QSignalBlocker b(m_max);
        m_min->clear();
        m_max->clear();
        clearFocusIn(this);
        refreshClear();
    });
    layout->addWidget(m_min);
    layout->addWidget(new QLabel(QStringLiteral("-"), row));
    layout->addWidget(m_max);
    layout->addWidget(m_clear);
    layout->addStretch(1);
    // The button starts out matching the state, since a rebuilt row may already hold an amount.
    refreshClear();
    return row;
}

QLineEdit* MoreFilterPanel::buildField(const QString& hint, QWidget* parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* field = new QLineEdit(parent);
    field->setFixedWidth(kFieldWidth);
    field->setMaximumHeight(kFieldHeight);
    field->setMinimumHeight(kFieldHeight);
    field->setAlignment(Qt::AlignCenter);
    QFont f = field->font();
    f.setPixelSize(14);
    field->setFont(f);
    field->setPlaceholderText(hint);
    installMoneyInput(field, MoneyInputLimits{});
    // The colours are written into the style sheet as text, so they stay those of the theme at
    // build time. HexArgb keeps the alpha of the divider and hint colours, which a plain name()
    // would drop.
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 12px; color: %2; "
                                        "background: transparent; padding: 0px 8px; }"
                                        "QLineEdit:focus { border-color: %3; }")
                             .arg(theme.dividerColor.name(QColor::HexArgb), theme.scheme.secondary.name(),
                                  theme.hintColor.name(QColor::HexArgb)));
    return field;
}

void MoreFilterPanel::refreshClear()
{
    if (m_clear)
        m_clear->setVisible(m_state.showsClear());
}

// Empties the chip box and builds the four groups again from the state. It runs after each chip
// tap and after a reset, because a chip cannot change its selection once made.
void MoreFilterPanel::refreshChips()
{
    if (!m_chipBox)
        return;
    auto* column = static_cast<QVBoxLayout*>(m_chipBox->layout());
    // The chips go with deleteLater: a chip may refresh the panel from its own tap.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once, because the old box remains a child of m_chipBox until the event
            // loop deletes it and would otherwise still be painted under the new chips.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the layout item over to the caller; deleting it does not delete the widget
        // it held.
        delete item;
    }
    const auto addGroup =
        [&](const QString& title, const QString& group, const QList<MoreFilterState::Choice>& choices,
            const std::function<bool(int)>& selected, const std::function<void(int)>& choose) {
            column->addWidget(groupTitle(title, m_chipBox));
            auto* box = new QWidget(m_chipBox);
            auto* flow = new FlowLayout(box, kChipGap, 10);
            for (const MoreFilterState::Choice& choice : choices) {
                const int code = choice.code;
                auto* chip = new FilterDatePeriodButton(
                    [this, choose, code] {
                        choose(code);
                        refreshChips();
                    },
                    choice.label, selected(code), std::nullopt, box);
                chip->setObjectName(chipName(group, code));
                flow->addWidget(chip);
            }
            column->addWidget(box);
        };
    addGroup(
        S::bill_image_title(), QStringLiteral("image"), MoreFilterState::imageChoices(),
        [this](int code) { return m_state.image() == code; },
        [this](int code) { m_state.chooseImage(code); });
    addGroup(
        S::bill_source(), QStringLiteral("source"), MoreFilterState::sourceChoices(),
        [this](int code) { return m_state.source() == code; },
        [this](int code) { m_state.chooseSource(code); });
    addGroup(
        S::export_bill_type(), QStringLiteral("type"), MoreFilterState::typeChoices(),
        [this](int code) { return m_state.types().contains(code); },
        [this](int code) { m_state.chooseType(code); });
    addGroup(
        S::search_other_filter(), QStringLiteral("other"),
        {{0, S::search_no_asset()}, {1, S::search_include_sub_category()}},
        [this](int code) { return code == 0 ? m_state.withoutAsset() : m_state.includeSubCategories(); },
        [this](int code) {
            if (code == 0)
                m_state.toggleWithoutAsset();
            else
                m_state.toggleIncludeSubCategories();
        });
    // Rows of chips may have come or gone, so the parent layout is told to ask for the height
    // again.
    updateGeometry();
}

FilterDatePeriodButton* MoreFilterPanel::chip(const QString& group, int code) const
{
    if (!m_chipBox)
        return nullptr;
    // Chips of an earlier refresh wait for their deletion in boxes no longer laid out.
    for (FilterDatePeriodButton* c :
         m_chipBox->findChildren<FilterDatePeriodButton*>(chipName(group, code))) {
        // A chip's parent is its group's box. A box taken out by refreshChips has index -1 in the
        // layout, so its chips are passed over although they carry the same names.
        if (m_chipBox->layout()->indexOf(c->parentWidget()) >= 0)
            return c;
    }
    return nullptr;
}

// Answers the full height of the scrolled content, so the panel can be as tall as its form and
// scrolls only when given less. It is 0 until the scroll area has received its inner widget, which
// happens last in buildContent.
int MoreFilterPanel::heightForWidth(int width) const
{
    const QWidget* inner = m_scroll ? m_scroll->widget() : nullptr;
    if (!inner)
        return 0;
    return inner->hasHeightForWidth() ? inner->heightForWidth(width) : inner->sizeHint().height();
}

void MoreFilterPanel::onConfirm()
{
    // confirm may change the state's texts, so the fields are compared with them only afterwards.
    // The refill is done with signals blocked, as the state already holds these values.
    const MoreFilterState::Result result = m_state.confirm();
    if (m_min->text() != m_state.minText() || m_max->text() != m_state.maxText()) {
        // A reversed range was dropped.
        const QSignalBlocker a(m_min);
        const QSignalBlocker b(m_max);
        m_min->setText(m_state.minText());
        m_max->setText(m_state.maxText());
        refreshClear();
    }
    onCallback(result);
}

void MoreFilterPanel::onCallback(const MoreFilterState::Result& result)
{
    // The focus is released before the owner is called, so no field of this panel still holds the
    // keyboard when the owner reacts.
    clearFocusIn(this);
    if (m_callback)
        m_callback(result);
}

// Resets the state, the fields and the chips but does not call the owner, whose filter stays as it
// was until Confirm. The inner scope ends the signal blocking as soon as the fields are empty.
void MoreFilterPanel::onReset()
{
    m_state.reset();
    {
        const QSignalBlocker a(m_min);
        const QSignalBlocker b(m_max);
        m_min->clear();
        m_max->clear();
    }
    refreshClear();
    refreshChips();
}

} // namespace zv
