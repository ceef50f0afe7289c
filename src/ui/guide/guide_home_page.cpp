/*
 * Lays out an app bar, a search field and a list, and keeps the list in step with a
 * GuideHomeState. Typed text goes to the state, which computes its questions and emits a signal;
 * the page then gives the list a new row count and row builder. The first load starts in initState
 * and takes the same path.
 */
#include "ui/guide/guide_home_page.h"

#include "i18n/s.h"
#include "ui/guide/common/common_question_widget.h"
#include "ui/guide/guide_home_state.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zv {

// The state is a child of the page and is deleted with it. It is made before the body runs, so the
// search callback can rely on it.
GuideHomePage::GuideHomePage(Key key, QWidget* parent)
    : BasePage(key, parent), m_state(new GuideHomeState(this))
{
    setObjectName(QStringLiteral("GuideHomePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.title = S::feedback_title();
    params.tapScrollToTop = true;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);
    SearchWidgetInList::Options options;
    options.hintText = S::guide_search();
    m_search =
        new SearchWidgetInList([this](const QString& text) { m_state->setKeyword(text); }, options, this);
    m_search->setObjectName(QStringLiteral("guideSearch"));
    layout->addWidget(m_search);
    m_list = new LazyWidgetList(this);
    m_list->setObjectName(QStringLiteral("guideList"));
    m_list->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_list, 1);
    // A scroll of the list takes the focus from the search field.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_search->lineEdit()->hasFocus())
            m_search->lineEdit()->clearFocus();
    });
    // This must be connected before the first load: load emits the signal before it returns, and a
    // later connection would miss it.
    connect(m_state, &GuideHomeState::changed, this, &GuideHomePage::rebuild);
}

GuideHomePage::~GuideHomePage() = default;

void GuideHomePage::registerPages()
{
    NamedPages::setBuilder(PageNames::kGuideHome,
                           [](const QVariantMap&) -> QWidget* { return BasePage::create<GuideHomePage>(); });
}

void GuideHomePage::initState()
{
    m_state->load();
}

QAbstractScrollArea* GuideHomePage::primaryScrollArea() const
{
    return m_list;
}

void GuideHomePage::rebuild()
{
    // The row builder keeps this copy, so a row made after the state has cleared its list still
    // reads the questions the count was taken from. With 3 questions there are 4 rows, and row 3
    // shows the question at index 2.
    const QList<CommonQuestion> questions = m_state->questions();
    // Row 0 is the slot of the submit button, which this build leaves empty.
    m_list->setRows(int(questions.size()) + 1, [questions](int row) -> QWidget* {
        auto* box = new QWidget;
        if (row == 0) {
            box->setFixedHeight(0);
            return box;
        }
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(12, 0, 12, 12);
        // Made without a parent; adding it to the layout makes the box its owner.
        boxLayout->addWidget(new CommonQuestionWidget(questions.at(row - 1)));
        return box;
    });
}

} // namespace zv
