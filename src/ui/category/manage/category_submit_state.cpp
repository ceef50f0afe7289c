/*
 * Keeps the editor's choices between redraws and turns them into one save or a batch of saves. The
 * loader delivers icon groups through takeIcons while its fetching signal drives the status, and
 * both end in `changed`. Taps feed either the single choice or the multiple list, depending on
 * m_multiple. The two saves combine those fields with the opening arguments and leave the network
 * and table work to the presenter.
 */
#include "ui/category/manage/category_submit_state.h"

#include "ui/category/category_icon_loader.h"

#include <QPointer>
#include <algorithm>

namespace zv {

namespace {

bool sameCatalogueIcon(const CategoryIcon& a, const CategoryIcon& b)
{
    return a.icon == b.icon && a.name == b.name && a.groupname == b.groupname;
}

} // namespace

CategorySubmitState::CategorySubmitState(Args args, QObject* parent)
    : QObject(parent), m_args(std::move(args)), m_loader(new CategoryIconLoader(this))
{
    if (m_args.category) {
        m_chosenIcon = m_args.category->icon;
        m_name = m_args.category->name.value_or(QString()).left(kNameMaxLength);
    }
    connect(m_loader, &CategoryIconLoader::iconsChanged, this, &CategorySubmitState::takeIcons);
    connect(m_loader, &CategoryIconLoader::fetchingChanged, this, [this](bool fetching) {
        if (fetching) {
            // With groups already held, a refresh leaves the status alone instead of going back to
            // Loading.
            if (m_groups.isEmpty())
                m_iconStatus = IconStatus::Loading;
        } else {
            // Judged by what is held, not by how the fetch went: a failed refresh over existing
            // groups still ends as Loaded.
            m_iconStatus = m_groups.isEmpty() ? IconStatus::Failed : IconStatus::Loaded;
        }
        Q_EMIT changed();
    });
}

int CategorySubmitState::kind() const
{
    // The parent comes first, so a new sub-category takes its type even when Args::kind was left
    // at its spending default.
    if (m_args.parent)
        return m_args.parent->type;
    if (m_args.category)
        return m_args.category->type;
    return m_args.kind;
}

void CategorySubmitState::loadIcons()
{
    // One load per opening: a page drawn again while the catalogue is
    // missing must not ask the server again (a failing server would be
    // asked in a loop).
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    m_loader->load();
}

void CategorySubmitState::refreshIcons()
{
    // Marked here too, so that a loadIcons call after a refresh does not start another load.
    m_loadStarted = true;
    m_loader->fetchNow();
}

void CategorySubmitState::takeIcons()
{
    m_groups = m_loader->groups();
    // A new catalogue may be shorter: with group 5 shown and 4 groups delivered, the index falls
    // back to 0 instead of pointing past the end.
    if (m_shownGroup >= m_groups.size())
        m_shownGroup = 0;
    m_chosen.clear();
    if (!m_groups.isEmpty())
        m_iconStatus = IconStatus::Loaded;
    else if (!m_loader->fetching())
        // The table was empty; a fetch follows unless the stamp is fresh.
        m_iconStatus = IconStatus::Loading;
    Q_EMIT changed();
}

void CategorySubmitState::showGroup(int index)
{
    if (index < 0 || index >= m_groups.size() || index == m_shownGroup)
        return;
    m_shownGroup = index;
    Q_EMIT changed();
}

QString CategorySubmitState::setName(const QString& name)
{
    // No `changed` goes out from here; the caller gets the kept text back, so 25 characters in
    // give the first 20.
    m_name = name.left(kNameMaxLength);
    return m_name;
}

void CategorySubmitState::setMultiple(bool on)
{
    if (isEdit())
        return;
    m_multiple = on;
    m_chosen.clear();
    Q_EMIT changed();
}

bool CategorySubmitState::isChosen(const CategoryIcon& icon) const
{
    return std::any_of(m_chosen.cbegin(), m_chosen.cend(),
                       [&icon](const CategoryIcon& c) { return sameCatalogueIcon(c, icon); });
}

void CategorySubmitState::clearChosen()
{
    m_chosen.clear();
    Q_EMIT changed();
}

void CategorySubmitState::tapIcon(const CategoryIcon& icon, int position)
{
    if (m_multiple) {
        const auto at = std::find_if(m_chosen.begin(), m_chosen.end(),
                                     [&icon](const CategoryIcon& c) { return sameCatalogueIcon(c, icon); });
        if (at != m_chosen.end())
            m_chosen.erase(at);
        else
            m_chosen.append(icon);
        Q_EMIT changed();
        return;
    }
    // Tapping the current icon again must not overwrite a name typed since the first tap.
    if (m_chosenIcon && icon.icon == m_chosenIcon)
        return;
    m_chosenIcon = icon.icon;
    m_chosenPosition = position;
    if (!isEdit()) {
        setName(icon.name.value_or(QString()));
        Q_EMIT nameFilled(m_name);
    }
    Q_EMIT changed();
}

QCoro::Task<bool> CategorySubmitState::submit(QString name)
{
    name = name.trimmed();
    const qint64 parentId = m_args.parent ? m_args.parent->id.value_or(-1) : -1;
    const qint64 categoryId = m_args.category ? m_args.category->id.value_or(-1) : -1;
    // An edit keeps the category's own book; the book of the arguments counts only for a new
    // category.
    const std::optional<qint64> bookId = m_args.category ? m_args.category->bookId : m_args.bookId;
    // The copy lives in this coroutine's frame, so the object on which the awaited member
    // coroutine runs does not depend on the state's lifetime.
    const ManagePresenter presenter = m_presenter;
    co_return co_await presenter.submit(bookId, parentId, categoryId, name, m_chosenIcon, kind());
}

QCoro::Task<ManagePresenter::MultipleResult> CategorySubmitState::submitMultiple()
{
    const qint64 parentId = m_args.parent ? m_args.parent->id.value_or(-1) : -1;
    const ManagePresenter presenter = m_presenter;
    co_return co_await presenter.submitMultiple(m_args.bookId, parentId, m_chosen, kind());
}

} // namespace zv
