/*
 * Carries out the options of a category on the management page. Each dialog choice is bound to a
 * handler: some handlers open a named page at once, while deletion and level changes first check,
 * confirm or let the user pick a parent, and then start a coroutine. The coroutines show a loading
 * dialog, await the presenter, close the dialog and only then act on the result. A successful
 * deletion is announced on the event bus, whereas a level change or move reloads the list state
 * directly.
 */
#include "ui/category/manage/cate_manage_actions.h"

#include "core/event_bus.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/category/manage/cate_manage_single_state.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <memory>

namespace zv {

namespace {


// A missing parent id, 0 and negative values all count as top level; only a positive id makes a
// sub-category.
bool isTopLevel(const Category& category)
{
    return category.parentid.value_or(-1) <= 0;
}

void closeIfOpen(const QPointer<LoadingDialog>& loading)
{
    // The user may have closed it already.
    if (loading && !loading->isClosed())
        loading->close();
}

} // namespace

CateManageActions::CateManageActions(QWidget* context, CateManageSingleState* state)
    : QObject(context), m_context(context), m_state(state)
{
}

QStringList CateManageActions::parentOptionTexts()
{
    // The same labels in the same order as the dialog of `onParentOption`. The two lists are
    // written separately, so a changed option has to be changed in both.
    return {S::common_edit(), S::common_sort(), S::common_delete(), S::category_move_to_level2(),
            S::category_option_stat()};
}

QStringList CateManageActions::subOptionTexts(const Category& parent)
{
    QStringList texts;
    // A single child has nothing to be ordered against: the list then has five entries, and from
    // two children on six, with Sort first. `onSubOption` applies the same test.
    if (parent.getSubListCount() > 1)
        texts << S::common_sort();
    texts << S::common_edit() << S::common_delete() << S::category_move_to_level1()
          << S::category_move_to_other_parent() << S::category_option_stat();
    return texts;
}

QString CateManageActions::chooserTitle(const Category& category, bool move)
{
    return S::category_manage_choose_for() + QLatin1Char('"') + category.name.value_or(QString()) +
           QLatin1Char('"') +
           (move ? S::category_manage_choose_new_level1() : S::category_manage_choose_level1());
}

void CateManageActions::onParentOption(const Category& category)
{
    if (!m_context)
        return;
    // The choices run later, when this object may be gone, so they hold a weak pointer to it and
    // their own copy of the category.
    QPointer<CateManageActions> self(this);
    // Turns a handler that takes a category into the argument-free callback of a choice:
    // `act(&CateManageActions::edit)` yields a function that calls `edit(category)`.
    const auto act = [self, category](void (CateManageActions::*action)(const Category&)) {
        return [self, category, action] {
            if (self)
                (self.data()->*action)(category);
        };
    };
    QList<SimpleChoice> choices{
        {S::common_edit(), act(&CateManageActions::edit)},
        {S::common_sort(),
         [self] {
             if (self)
                 self->sort(std::nullopt);
         }},
        {S::common_delete(), act(&CateManageActions::beforeDeleteCheck)},
        {S::category_move_to_level2(), act(&CateManageActions::changeLevel)},
        {S::category_option_stat(), act(&CateManageActions::viewStatistics)},
    };
    showSimpleChoiceDialog(m_context, category.name.value_or(QString()), std::nullopt, std::move(choices));
}

void CateManageActions::onSubOption(const Category& parent, const Category& sub)
{
    if (!m_context)
        return;
    QPointer<CateManageActions> self(this);
    const auto act = [self, sub](void (CateManageActions::*action)(const Category&)) {
        return [self, sub, action] {
            if (self)
                (self.data()->*action)(sub);
        };
    };
    QList<SimpleChoice> choices;
    // Sort is the one choice that receives the parent, since it orders the siblings; the others
    // act on `sub`.
    if (parent.getSubListCount() > 1) {
        choices << SimpleChoice{S::common_sort(), [self, parent] {
                                    if (self)
                                        self->sort(parent);
                                }};
    }
    choices << SimpleChoice{S::common_edit(), act(&CateManageActions::edit)}
            << SimpleChoice{S::common_delete(), act(&CateManageActions::beforeDeleteCheck)}
            << SimpleChoice{S::category_move_to_level1(), act(&CateManageActions::changeLevel)}
            << SimpleChoice{S::category_move_to_other_parent(), act(&CateManageActions::moveSubCategory)}
            << SimpleChoice{S::category_option_stat(), act(&CateManageActions::viewStatistics)};
    showSimpleChoiceDialog(m_context, sub.name.value_or(QString()), std::nullopt, std::move(choices));
}

qint64 CateManageActions::bookOf(const Category& category) const
{
    // The category's own book wins over the list's; -1 is left when neither is known.
    return category.bookId.value_or(m_state ? m_state->bookId() : -1);
}

void CateManageActions::addCategory()
{
    if (!m_context || !m_state)
        return;
    NamedPages::open(
        m_context, PageNames::kCategorySubmit,
        {{QStringLiteral("bookId"), m_state->bookId()}, {QStringLiteral("kind"), m_state->kind()}});
}

void CateManageActions::addSubCategory(const Category& parent)
{
    if (!m_context)
        return;
    NamedPages::open(m_context, PageNames::kCategorySubmit,
                     {{QStringLiteral("bookId"), bookOf(parent)},
                      {QStringLiteral("kind"), parent.type},
                      {QStringLiteral("parent"), QVariant::fromValue(parent)}});
}

void CateManageActions::edit(const Category& category)
{
    if (!m_context)
        return;
    // Adding a sub-category opens the same page with the key `parent`; the key `category` is what
    // marks this as editing.
    NamedPages::open(m_context, PageNames::kCategorySubmit,
                     {{QStringLiteral("bookId"), bookOf(category)},
                      {QStringLiteral("kind"), category.type},
                      {QStringLiteral("category"), QVariant::fromValue(category)}});
}

void CateManageActions::sort(const std::optional<Category>& parent)
{
    if (!m_context || !m_state)
        return;
    QVariantMap args{{QStringLiteral("bookId"), m_state->bookId()},
                     {QStringLiteral("kind"), m_state->kind()}};
    // Without this key the request is for the top-level categories.
    if (parent)
        args.insert(QStringLiteral("parent"), QVariant::fromValue(*parent));
    NamedPages::open(m_context, PageNames::kCateSort, args);
}

void CateManageActions::viewStatistics(const Category& category)
{
    if (!m_context)
        return;
    NamedPages::open(m_context, PageNames::kSingleStat,
                     {{QStringLiteral("category"), QVariant::fromValue(category)}});
}

void CateManageActions::beforeDeleteCheck(const Category& category)
{
    if (!m_context)
        return;
    // Tested before `editable`, so a parent that fails both tests gets the message about its
    // children.
    if (isTopLevel(category) && category.getSubListCount() > 0) {
        toast(S::category_manage_has_sub_no_delete());
        return;
    }
    // Only the exact value 1 permits deletion; a missing value is read as 0 and refused.
    if (category.editable.value_or(0) != 1) {
        toast(S::category_manage_default_no_delete());
        return;
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* message = new PlainLabel(S::category_delete_msg());
    message->setObjectName(QStringLiteral("category_delete_message"));
    message->setWordWrap(true);
    TextStyle style = theme.bodyMedium;
    style.color = theme.scheme.error;
    applyTextStyle(message, style);
    DialogReactOptions options;
    options.messageWidget = message;
    QPointer<CateManageActions> self(this);
    options.confirmCallback = [self, category] {
        if (self)
            startTask(self->doDeleteCheck(category));
    };
    openDialogReact(m_context, S::common_delete(), S::category_delete_msg(), options);
}

// Fetches two counts for the category and then either deletes it or opens the check page. The
// category is taken by value because the coroutine may outlive the callback that started it, and a
// reference would dangle after the first wait.
QCoro::Task<void> CateManageActions::doDeleteCheck(Category category)
{
    if (!m_context || !m_state)
        co_return;
    QPointer<CateManageActions> self(this);
    const QPointer<LoadingDialog> loading = showLoadingDialog(m_context);
    // The copy lives in the coroutine frame, so the awaited call does not depend on `m_state`
    // surviving it.
    const ManagePresenter presenter = m_state->presenter();
    const std::optional<DeleteCategoryCheckResult> result =
        co_await presenter.deleteCheck(category.id.value_or(-1));
    // Closed ahead of the early returns below, which would otherwise leave the dialog on screen.
    closeIfOpen(loading);
    if (!self || !self->m_context)
        co_return;
    if (!result) {
        toast(S::common_error_failed());
        co_return;
    }
    // Either count alone stops the direct deletion: 0 and 3 opens the check page, and only when
    // neither is positive does `doDelete` follow.
    if (result->count > 0 || result->other > 0) {
        NamedPages::open(m_context, PageNames::kCategoryDeleteCheck,
                         {{QStringLiteral("category"), QVariant::fromValue(category)},
                          {QStringLiteral("count"), result->count},
                          {QStringLiteral("other"), result->other}});
        co_return;
    }
    co_await doDelete(category.id.value_or(-1), category.type);
}

// Deletes without asking again, so confirmation and check belong before the call. After the await
// it uses only parameters and locals, never a member, which is why no test of `this` follows.
QCoro::Task<void> CateManageActions::doDelete(qint64 id, int kind)
{
    if (!m_context || !m_state)
        co_return;
    const QPointer<LoadingDialog> loading = showLoadingDialog(m_context, {}, false);
    const ManagePresenter presenter = m_state->presenter();
    const bool deleted = co_await presenter.deleteCategory(id, -1);
    closeIfOpen(loading);
    // The lists reload from the table whether or not this page is still open.
    if (deleted)
        EventBus::eventBus().sendEvent(QStringLiteral("category.delete"), QVariantList{id, kind});
}

void CateManageActions::changeLevel(const Category& category)
{
    if (!m_context)
        return;
    if (isTopLevel(category)) {
        // Its children would end up on a third level, so a category that has any is refused.
        if (category.getSubListCount() > 0) {
            toast(S::category_manage_has_sub_no_level2());
            return;
        }
        chooseParent(category, false);
        return;
    }
    QPointer<CateManageActions> self(this);
    DialogReactOptions options;
    // -1 means no parent, which `isTopLevel` reads as top level.
    options.confirmCallback = [self, category] {
        if (self)
            startTask(self->doChangeLevel(category, -1));
    };
    openDialogReact(m_context, S::common_tips(), S::category_move_to_level1_msg(), options);
}

void CateManageActions::moveSubCategory(const Category& sub)
{
    chooseParent(sub, true);
}

// `move` decides the title, the id left out and the request sent. Moving sub-category 12 away from
// parent 5 leaves out 5; putting top-level category 7 under another one leaves out 7.
void CateManageActions::chooseParent(const Category& category, bool move)
{
    if (!m_context)
        return;
    QPointer<CateManageActions> self(this);
    const qint64 bookId = bookOf(category);
    openSheet(m_context, [self, category, move, bookId](QWidget*) -> QWidget* {
        ChooseCategorySheetWidget::Options options;
        options.bookId = bookId;
        options.kind = category.type;
        options.depth = 1;
        options.bookSwitching = false;
        options.title = chooserTitle(category, move);
        // A move leaves out the current parent; a new sub-category cannot
        // be its own parent either.
        options.excludedIds = {move ? category.parentid.value_or(-1) : category.id.value_or(-1)};
        // `onChoose` has to close the sheet but is handed over before the sheet exists. Both sides
        // share this holder, which is filled right after creation; the QPointer inside owns
        // nothing and turns null with the sheet.
        auto sheet = std::make_shared<QPointer<ChooseCategorySheetWidget>>();
        options.onChoose = [self, sheet, category, move](const Category& chosen, const std::optional<Book>&) {
            // Closing comes before the test of `self`, so the sheet goes away even when this
            // object is already gone.
            if (*sheet)
                closeSheet(*sheet);
            if (!self)
                return;
            const qint64 parentId = chosen.id.value_or(-1);
            startTask(move ? self->doMoveSubCategory(category, parentId)
                           : self->doChangeLevel(category, parentId));
        };
        *sheet = BasePage::create<ChooseCategorySheetWidget>(std::move(options));
        return sheet->data();
    });
}

QCoro::Task<void> CateManageActions::doChangeLevel(Category category, qint64 parentId)
{
    if (!m_context || !m_state)
        co_return;
    QPointer<CateManageActions> self(this);
    const QPointer<LoadingDialog> loading = showLoadingDialog(m_context);
    const ManagePresenter presenter = m_state->presenter();
    const bool changed = co_await presenter.changeLevel(category.id.value_or(-1), parentId);
    closeIfOpen(loading);
    // With false the list is read from the table again and no server refresh starts. Both pointers
    // are tested because the page may have closed during the wait.
    if (changed && self && self->m_state)
        self->m_state->loadData(false);
}

// Differs from `doChangeLevel` in the presenter call: the category already is a sub-category and
// stays one under another parent.
QCoro::Task<void> CateManageActions::doMoveSubCategory(Category sub, qint64 parentId)
{
    if (!m_context || !m_state)
        co_return;
    QPointer<CateManageActions> self(this);
    const QPointer<LoadingDialog> loading = showLoadingDialog(m_context);
    const ManagePresenter presenter = m_state->presenter();
    const bool moved = co_await presenter.moveSubCategory(sub.id.value_or(-1), parentId);
    closeIfOpen(loading);
    if (moved && self && self->m_state)
        self->m_state->loadData(false);
}

} // namespace zv
