/*
 * Shows the user log as a column of entries under a row of tag chips. The page owns a state object
 * and draws only from it: opening the page starts a load, the load ends in the state's changed
 * signal, and that signal runs rebuild. Choosing a chip goes the same way round, through the state
 * and back, so no handler touches the widgets directly. The body is a stack of three widgets, a
 * blank one, an error text and the content, and rebuild picks which of the last two shows.
 */
#include "ui/userlog/user_log_page.h"

#include "i18n/s.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/flow_layout.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"
#include "ui/userlog/user_log_item.h"
#include "ui/userlog/user_log_state.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

UserLogPage::UserLogPage(Key key, QWidget* parent) : BasePage(key, parent), m_state(new UserLogState(this))
{
    setObjectName(QStringLiteral("UserLogPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.title = S::user_log_title();
    params.tapScrollToTop = true;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);

    m_body = new QStackedWidget(this);
    // A stacked widget shows the first widget added to it, so this blank one stands in the body
    // until the first load has ended.
    m_body->addWidget(new QWidget(m_body));
    m_error = new PlainLabel(S::user_log_error(), m_body);
    m_error->setObjectName(QStringLiteral("userLogError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_error);

    m_content = new QWidget(m_body);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_chipRow = new QWidget(m_content);
    m_chipRow->setObjectName(QStringLiteral("userLogChips"));
    auto* sides = new QVBoxLayout(m_chipRow);
    sides->setContentsMargins(0, 0, 0, 0);
    // On a wide window the chips and the logs keep to a readable column.
    auto* chips = new QWidget;
    m_chipFlow = new FlowLayout(chips, 8, 8);
    m_chipFlow->setContentsMargins(12, 12, 12, 0);
    sides->addWidget(new ReadableColumn(chips, ReadableColumn::kWidth, m_chipRow));
    column->addWidget(m_chipRow);
    // The empty hint lies over the list.
    auto* stack = new QWidget(m_content);
    auto* grid = new QGridLayout(stack);
    grid->setContentsMargins(0, 0, 0, 0);
    m_list = new LazyWidgetList(stack);
    m_list->setObjectName(QStringLiteral("userLogList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMaxRowWidth(ReadableColumn::kWidth);
    grid->addWidget(m_list, 0, 0);
    m_empty = new EmptyListHintWidget(stack);
    grid->addWidget(m_empty, 0, 0, Qt::AlignCenter);
    column->addWidget(stack, 1);
    m_body->addWidget(m_content);
    layout->addWidget(m_body, 1);
    // This must be in place before initState starts the load, because the state emits the signal
    // from inside load and rebuild is what leaves the blank body.
    connect(m_state, &UserLogState::changed, this, &UserLogPage::rebuild);
}

UserLogPage::~UserLogPage() = default;

void UserLogPage::initState()
{
    m_state->load();
}

QAbstractScrollArea* UserLogPage::primaryScrollArea() const
{
    return m_list;
}

// Builds one chip whose tap selects the given tag; no tag stands for all entries. The chip keeps
// its own copy of the tag, so it doesn't depend on the state's list, which each load clears.
TapSurface* UserLogPage::buildChip(const QString& text, bool chosen, const std::optional<QString>& tag)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* chip = new TapSurface(m_chipRow);
    chip->setObjectName(QStringLiteral("userLogChip"));
    chip->setProperty("chosen", chosen);
    chip->setCorners(CornerRadii::all(16));
    // The theme's secondary colour at 30% opacity marks the chosen chip; the others take the card
    // colour.
    QColor tint = theme.scheme.secondary;
    tint.setAlphaF(0.3);
    chip->setFill(chosen ? tint : theme.cardColor);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(12, 6, 12, 6);
    auto* label = new PlainLabel(QLatin1Char('#') + text, chip);
    row->addWidget(label);
    QPointer<UserLogPage> self(this);
    chip->setOnTap([self, chosen, tag] {
        // Un-choosing a chip does nothing; the reload rebuilds the chips, so
        // it runs after the tap has returned.
        if (chosen || !self)
            return;
        // With the page as the timer's context, the call is dropped if the page is destroyed
        // before the event loop gets to it.
        QTimer::singleShot(0, self.data(), [self, tag] {
            if (self)
                self->m_state->selectTag(tag);
        });
    });
    return chip;
}

// Brings the widgets in line with the state. On an error it only switches the body, so the old
// chips and rows stay in the hidden content until a later load succeeds.
void UserLogPage::rebuild()
{
    if (!m_state->isLoaded())
        return;
    if (m_state->hasError()) {
        m_body->setCurrentWidget(m_error);
        return;
    }
    m_body->setCurrentWidget(m_content);
    // The chips are made afresh each time, since both their number and the chosen one may have
    // changed. The list is cleared right after, so that it holds no dangling pointers.
    qDeleteAll(m_chips);
    m_chips.clear();
    const QStringList& tags = m_state->tags();
    if (!tags.isEmpty()) {
        const std::optional<QString>& selected = m_state->selectedTag();
        m_chips << buildChip(S::all(), !selected, std::nullopt);
        for (const QString& tag : tags)
            m_chips << buildChip(tag, selected == tag, tag);
        for (TapSurface* chip : m_chips)
            m_chipFlow->addWidget(chip);
    }
    // One tag already gives two chips, "All" and its own, so the row hides exactly when there are
    // no tags.
    m_chipRow->setVisible(m_chips.size() >= 2);

    const QList<UserLog> logs = m_state->logs();
    m_empty->setVisible(logs.isEmpty());
    const int count = int(logs.size());
    // One row more than there are entries: with 3 logs, rows 0 to 2 are entries and row 3 is a 48
    // pixel gap at the end. The builder captures its own copy of the logs, so a row built later
    // still matches the count given here.
    m_list->setRows(count + 1, [logs, count](int row) -> QWidget* {
        auto* box = new QWidget;
        auto* boxLayout = new QVBoxLayout(box);
        if (row >= count) {
            box->setFixedHeight(48);
            boxLayout->setContentsMargins(0, 0, 0, 0);
            return box;
        }
        boxLayout->setContentsMargins(12, 12, 12, 0);
        boxLayout->addWidget(new UserLogItemWidget(row, logs.at(row)));
        return box;
    });
}

} // namespace zv
