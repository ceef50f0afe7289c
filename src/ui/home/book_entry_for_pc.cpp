/*
 * Keeps a tile with the current book's cover and name, and replaces it as a whole when the
 * account, the current book or the theme changes. The constructor subscribes to these three
 * sources and then builds the first tile itself. Each build drops the old tile and clears the
 * fields, stops there while nobody is signed in, and otherwise reads the book afresh from
 * BookManager.
 */
#include "ui/home/book_entry_for_pc.h"

#include "core/event_bus.h"
#include "i18n/s.h"
#include "model/book.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "ui/book/book_list_page.h"
#include "ui/home/book_cover_thumb.h"
#include "ui/home/current_book_listener.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>

namespace zv {

BookEntryForPC::BookEntryForPC(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 12, 16, 12);
    outer->setSpacing(0);
    // This stretch stays in the row for good and takes the spare width; each new tile is inserted
    // before it at index 0.
    outer->addStretch(1);
    EventBus& bus = EventBus::eventBus();
    bus.addListener(
        QStringLiteral("account.change"), [this](const QVariant&) { rebuild(); }, this);
    CurrentBookListener::listen(this, [this] { rebuild(); });
    // The name takes the text colour of the theme the tile is built in.
    new ThemeChangeWatcher(this, [this] { rebuild(); });
    rebuild();
}

BookEntryForPC::~BookEntryForPC()
{
    // The account listener holds a bare pointer to this entry and was added with the entry as its
    // owner, so it has to go before the entry does.
    EventBus::eventBus().removeOwner(this);
}

QString BookEntryForPC::bookName() const
{
    return m_name;
}

void BookEntryForPC::rebuild()
{
    // Builds that end without a tile, as while signed out, are counted too.
    ++m_builds;
    if (m_tile) {
        // An event may arrive while the old tile is still handling a click.
        m_tile->hide();
        // Taken out of the row at once, because the deletion waits for the event loop and the new
        // tile would otherwise share the row with the old one.
        layout()->removeWidget(m_tile);
        m_tile->deleteLater();
    }
    // Cleared before the early return below, so that the accessors give null and not a tile about
    // to be deleted; the cover is the tile's child and goes with it.
    m_tile = nullptr;
    m_cover = nullptr;
    m_name.clear();
    if (!AccountManager::instance().isLogin())
        return;
    const Book& book = BookManager::instance().currentBook();
    // A missing name and an empty one both fall back to the default name, which then also serves
    // as the tile's accessible name.
    m_name = book.name && !book.name->isEmpty() ? *book.name : S::book_default_name();

    m_tile = new TapSurface(this);
    m_tile->setObjectName(QStringLiteral("bookEntry"));
    m_tile->setCorners(buildOptionBg());
    m_tile->setCursor(Qt::PointingHandCursor);
    m_tile->setAccessibleName(m_name);
    m_tile->setOnTap([this] { BookListPage::start(this); });
    auto* row = new QHBoxLayout(m_tile);
    row->setContentsMargins(2, 2, 12, 2);
    row->setSpacing(0);
    m_cover = new BookCoverThumb(book.getCover(), book.isPureCover(), m_tile);
    row->addWidget(m_cover);
    row->addSpacing(8);
    auto* name = new PlainLabel(m_name, m_tile);
    name->setObjectName(QStringLiteral("bookName"));
    applyTextStyle(name, TextStyle{ThemeHelper::currentTheme().scheme.onSurface, 14, QFont::Medium});
    row->addWidget(name);
    row->addWidget(new ArrowIndicatorRightWidget(18, std::nullopt, false, m_tile));
    m_tile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The tile stays as wide as its content; the space after it stays empty.
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_tile);
    // A hidden entry shows its tile with itself.
    if (isVisible())
        m_tile->show();
}

} // namespace zv
