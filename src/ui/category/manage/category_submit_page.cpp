/*
 * Builds the form for adding or editing a category and carries out its save. Input goes to the
 * CategorySubmitState, and its changed signal brings refresh(), which sets the visibility and look
 * of the rows from that state, while the icon panel listens to the same object by itself. save()
 * branches into a single save or a multiple one, each a coroutine that holds m_saving while it
 * waits. After such a wait the page may be gone, so both check a QPointer to it before touching a
 * member.
 */
#include "ui/category/manage/category_submit_page.h"

#include "core/kv.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/category/category_item.h"
#include "ui/category/manage/category_icon_panel.h"
#include "ui/category/manage/category_repeat_sheet.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

// The flag is stored under this string, so a different value would bring the tips up again for
// users who have already confirmed them.
const QString CategorySubmitPage::kTipsShownKey = QStringLiteral("category_multi_showv2");

namespace {

QWidget* submitDivider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().dividerColor);
    line->setPalette(palette);
    return line;
}

} // namespace

void CategorySubmitPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kCategorySubmit, [](const QVariantMap& args) {
        CategorySubmitState::Args a;
        // Set only when the key is present, so that without it the default in Args stays instead
        // of a 0 from the conversion.
        if (args.contains(QStringLiteral("bookId")))
            a.bookId = args.value(QStringLiteral("bookId")).toLongLong();
        a.kind = args.value(QStringLiteral("kind"), Category::kTypeSpend).toInt();
        const auto categoryArg = [&args](const QString& name) -> std::optional<Category> {
            const QVariant v = args.value(name);
            // A missing key yields an invalid variant, whose type differs too, so an absent
            // argument and one of the wrong type both end as no category.
            if (v.metaType() != QMetaType::fromType<Category>())
                return std::nullopt;
            return v.value<Category>();
        };
        a.category = categoryArg(QStringLiteral("category"));
        a.parent = categoryArg(QStringLiteral("parent"));
        return BasePage::create<CategorySubmitPage>(std::move(a));
    });
}

// The state is made before the constructor body because the rows built there depend on its mode,
// and as a child of the page it is deleted with it.
CategorySubmitPage::CategorySubmitPage(Key key, CategorySubmitState::Args args, QWidget* parent)
    : BasePage(key, parent), m_state(new CategorySubmitState(std::move(args), this))
{
    setObjectName(QStringLiteral("CategorySubmitPage"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QString title = S::category_submit_title_add_top();
    // Edit mode is tested first, so its title wins even if a parent was passed along.
    if (m_state->isEdit())
        title = S::category_submit_title_edit();
    else if (m_state->isSubMode())
        title = S::category_submit_title_add_sub();
    ZVAppBar::Params params;
    params.title = title;
    QAbstractButton* saveAction = buildSimpleBarAction(
        this, [this] { save(); },
        {.iconAsset = QStringLiteral("assets/icons/ic_check.svg"), .tooltips = S::common_save()});
    saveAction->setObjectName(QStringLiteral("saveAction"));
    params.actions = {saveAction};
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);

    // On a desktop window the rows and the icon grid keep a readable
    // column instead of spreading a dozen icons over the whole width.
    auto* bodyBox = new QWidget;
    auto* body = new QVBoxLayout(bodyBox);
    body->setContentsMargins(12, 0, 12, 0);
    body->setSpacing(0);
    auto* column = new ReadableColumn(bodyBox, ReadableColumn::kWidth, this);
    column->setObjectName(QStringLiteral("categorySubmitColumn"));
    layout->addWidget(column, 1);

    // In edit mode this block is skipped and m_multipleRow and m_switch stay null, which is why
    // refresh() tests the switch before using it.
    if (!m_state->isEdit()) {
        body->addSpacing(12);
        m_multipleRow = new TapSurface(this);
        m_multipleRow->setObjectName(QStringLiteral("multipleRow"));
        m_multipleRow->setCorners(buildOptionBg());
        auto* row = new QHBoxLayout(m_multipleRow);
        row->setContentsMargins(12, 10, 12, 10);
        row->addWidget(new PlainLabel(S::category_submit_multiple(), m_multipleRow), 1);
        m_switch = new ZVSwitchWidget(
            false, [this](bool on) { switchMultiple(on); }, m_multipleRow);
        m_switch->setObjectName(QStringLiteral("multipleSwitch"));
        row->addWidget(m_switch);
        m_multipleRow->setOnTap([this] { m_state->setMultiple(!m_state->isMultiple()); });
        body->addWidget(m_multipleRow);
    }

    if (m_state->isSubMode()) {
        // Sub mode has to come with a parent, as the optional is dereferenced here.
        const Category& parentCategory = *m_state->args().parent;
        body->addSpacing(12);
        auto* parentRow = new TapSurface(this);
        m_parentRow = parentRow;
        parentRow->setObjectName(QStringLiteral("parentRow"));
        parentRow->setCorners(buildOptionBgTop());
        parentRow->setBottomLine(0.5);
        auto* row = new QHBoxLayout(parentRow);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(4);
        auto* titles = new QVBoxLayout();
        titles->setSpacing(2);
        titles->addWidget(new PlainLabel(S::category_submit_parent(), parentRow));
        m_parentSubtitle = new PlainLabel(S::category_submit_parent_multiple_hint(), parentRow);
        m_parentSubtitle->setObjectName(QStringLiteral("parentSubtitle"));
        m_parentSubtitle->setWordWrap(true);
        applyTextStyle(m_parentSubtitle, buildHintTextStyle());
        titles->addWidget(m_parentSubtitle);
        row->addLayout(titles, 1);
        auto* parentName = new PlainLabel(parentCategory.name.value_or(QString()), parentRow);
        parentName->setObjectName(QStringLiteral("parentName"));
        TextStyle nameStyle = theme.titleMedium;
        nameStyle.size = 16;
        applyTextStyle(parentName, nameStyle);
        row->addWidget(parentName);
        row->addWidget(buildCategoryIconView(parentCategory.name.value_or(QString()),
                                             parentCategory.icon.value_or(QString()), {}, parentRow));
        body->addWidget(parentRow);
    }

    auto* nameRow = new TapSurface(this);
    m_nameRow = nameRow;
    nameRow->setObjectName(QStringLiteral("nameRow"));
    // In sub mode the name row forms the lower half of one card with the parent row, hence the
    // bottom corners and no spacing; otherwise it stands alone with a gap above.
    if (m_state->isSubMode()) {
        nameRow->setCorners(buildOptionBgBottom());
    } else {
        nameRow->setCorners(buildOptionBg());
        body->addSpacing(12);
    }
    auto* nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(12, 8, 12, 8);
    nameLayout->setSpacing(8);
    nameLayout->addWidget(new PlainLabel(
        m_state->isSubMode() ? S::category_submit_sub_name() : S::category_submit_name(), nameRow));
    m_name = new QLineEdit(nameRow);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setMaxLength(CategorySubmitState::kNameMaxLength);
    m_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name->setFrame(false);
    m_name->setPlaceholderText(S::category_submit_name_hint());
    m_name->setText(m_state->name());
    QPalette namePalette = m_name->palette();
    namePalette.setColor(QPalette::Text, theme.scheme.secondary);
    namePalette.setColor(QPalette::Base, Qt::transparent);
    m_name->setPalette(namePalette);
    // A style sheet overrides the palette's text colour, so it names the colour too.
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                              .arg(theme.scheme.secondary.name()));
    nameLayout->addWidget(m_name, 1);
    // textEdited fires for the user's typing but not for setText(), so a name filled in by the
    // state below is not sent back to it as if it had been typed.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_state->setName(text); });
    connect(m_name, &QLineEdit::returnPressed, m_name, [this] { m_name->clearFocus(); });
    connect(m_state, &CategorySubmitState::nameFilled, this, [this](const QString& name) {
        m_name->setText(name);
        m_name->setCursorPosition(int(name.size()));
    });
    m_chosenIconBox = new QHBoxLayout();
    m_chosenIconBox->setContentsMargins(0, 0, 0, 0);
    nameLayout->addLayout(m_chosenIconBox);
    body->addWidget(nameRow);

    m_iconHeader = new PlainLabel(S::category_submit_icon(), this);
    m_iconHeader->setObjectName(QStringLiteral("iconHeader"));
    TextStyle headerStyle = theme.titleMedium;
    headerStyle.weight = QFont::Bold;
    applyTextStyle(m_iconHeader, headerStyle);
    m_iconHeader->setContentsMargins(0, 16, 0, 8);
    body->addWidget(m_iconHeader);
    body->addWidget(submitDivider(this));
    m_panel = new CategoryIconPanel(m_state, this);
    body->addWidget(m_panel, 1);

    connect(m_state, &CategorySubmitState::changed, this, &CategorySubmitPage::refresh);
    // Brings the rows into line with the state's starting values, without waiting for a first
    // change.
    refresh();
}

void CategorySubmitPage::initState()
{
    // Starts the load after the constructor has connected both the page and the panel to the
    // state's changed signal.
    m_state->loadIcons();
}

QString CategorySubmitPage::title() const
{
    return m_appBar->titleLabel() ? m_appBar->titleLabel()->text() : QString();
}

void CategorySubmitPage::refresh()
{
    const bool multiple = m_state->isMultiple();
    if (m_switch)
        m_switch->setValue(multiple);
    if (m_parentSubtitle)
        m_parentSubtitle->setVisible(multiple);
    if (m_parentRow) {
        // Without the name row under it the parent row is a card of its own.
        m_parentRow->setCorners(multiple ? buildOptionBg() : buildOptionBgTop());
        m_parentRow->setBottomLine(multiple ? 0 : 0.5);
    }
    m_nameRow->setVisible(!multiple);
    // The header belongs to the loaded grid, so it is hidden beside the spinner and the load
    // error.
    m_iconHeader->setVisible(m_state->iconStatus() == CategorySubmitState::IconStatus::Loaded);
    showChosenIcon();
}

void CategorySubmitPage::showChosenIcon()
{
    const std::optional<QString>& icon = m_state->chosenIcon();
    // On the first call the icon and m_shownIcon may both be unset and so compare equal. Testing
    // the view as well makes sure the blank placeholder is still built then.
    if (m_chosenIconView && icon == m_shownIcon)
        return;
    if (m_chosenIconView)
        m_chosenIconView->deleteLater();
    m_shownIcon = icon;
    const int size = getCategoryIconSize();
    if (icon && !icon->isEmpty()) {
        m_chosenIconView = buildCategoryIconView(m_state->name(), *icon, {.iconSize = size}, m_nameRow);
    } else {
        // A blank widget of the icon's size holds the place, so the name field does not change its
        // width when an icon is chosen.
        m_chosenIconView = new QWidget(m_nameRow);
        m_chosenIconView->setFixedSize(size, size);
    }
    m_chosenIconView->setObjectName(QStringLiteral("chosenIcon"));
    m_chosenIconBox->addWidget(m_chosenIconView);
}

void CategorySubmitPage::switchMultiple(bool on)
{
    if (on && !KV::getUserBool(kTipsShownKey)) {
        DialogReactOptions options;
        options.barrierDismissible = false;
        options.withCancel = false;
        options.confirmText = S::common_i_see();
        // The flag is stored only on confirmation, so the tips come again next time if the dialog
        // goes away without it.
        options.confirmCallback = [] { KV::saveUserBool(kTipsShownKey, true); };
        openDialogReact(this, S::common_tips(), S::category_multiple_select_tips(), std::move(options));
    }
    // Runs whether or not the tips were opened; the dialog's confirmation only stores the flag and
    // does not decide the mode.
    m_state->setMultiple(on);
}

void CategorySubmitPage::save()
{
    // Drops a second press while a save is waiting. QCoro tasks start running at once, so
    // saveOne() and runSeveral() have set m_saving by the time startTask() receives them.
    if (m_saving)
        return;
    if (m_state->isMultiple()) {
        saveSeveral();
        return;
    }
    // Trimmed before the test, so a name of blanks alone counts as empty and "  Food " is
    // submitted as "Food".
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        toast(S::category_submit_name_hint());
        return;
    }
    startTask(saveOne(name));
}

QCoro::Task<void> CategorySubmitPage::saveOne(QString name)
{
    m_saving = true;
    QPointer<CategorySubmitPage> self(this);
    const bool edit = m_state->isEdit();
    const bool saved = co_await m_state->submit(name);
    // The page can be closed during the wait. Then even m_saving must not be written, so this test
    // comes before any use of a member.
    if (!self)
        co_return;
    m_saving = false;
    // A failed save leaves the page open with its input, and the cleared flag allows another try.
    if (!saved)
        co_return;
    toast(edit ? S::category_submit_edited() : S::category_submit_added());
    PageNavigator::maybePop(this);
}

void CategorySubmitPage::saveSeveral()
{
    const int count = int(m_state->chosen().size());
    if (count == 0) {
        toast(S::category_submit_choose_multiple());
        return;
    }
    // The limit itself already asks: a count equal to kConfirmFrom opens the dialog, one less
    // saves straight away.
    if (count < CategorySubmitState::kConfirmFrom) {
        startTask(runSeveral());
        return;
    }
    QPointer<CategorySubmitPage> self(this);
    DialogReactOptions options;
    options.confirmCallback = [self] {
        // Checked again because the dialog lies between save()'s test and this call: by the time
        // of the confirmation the page may be gone or another save under way.
        if (self && !self->m_saving)
            startTask(self->runSeveral());
    };
    openDialogReact(this, S::common_tips(),
                    S::category_submit_multiple_confirm_prefix() + QLatin1Char(' ') + QString::number(count) +
                        QLatin1Char(' ') + S::category_submit_multiple_confirm_suffix(),
                    std::move(options));
}

QCoro::Task<void> CategorySubmitPage::runSeveral()
{
    m_saving = true;
    QPointer<CategorySubmitPage> self(this);
    QPointer<LoadingDialog> busy = showLoadingDialog(this, {}, false);
    const ManagePresenter::MultipleResult result = co_await m_state->submitMultiple();
    // Closed before the page is checked, so the loading dialog does not stay up when the page has
    // gone. The pointer is null if the dialog was destroyed earlier.
    if (busy && !busy->isClosed())
        busy->close();
    if (!self)
        co_return;
    m_saving = false;
    if (!result.first)
        co_return;
    // The save went through but some entries already existed. The choice is cleared and the page
    // stays open under the sheet that lists them; only a result without repeats leaves the page.
    if (result.second && !result.second->isEmpty()) {
        m_state->clearChosen();
        // Copied so that the sheet's builder owns its list, as `result` ends with this coroutine.
        const QList<CategoryIcon> repeats = *result.second;
        openSheet(this, [repeats](QWidget*) { return new CategoryRepeatSheet(repeats); });
        co_return;
    }
    PageNavigator::maybePop(this);
}

} // namespace zv
