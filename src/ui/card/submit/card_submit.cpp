/*
 * Builds the card editor page and carries a card from its fields to the presenter. The constructor
 * creates the rows for the starting type, and initState fills in the values of an existing card
 * one event loop turn later. onSave validates the field texts, shows failures at their fields or
 * builds a Card and starts the submit task. The outcome comes back through onSubmitFinished, which
 * closes the page or unlocks the form. m_saving spans that time and keeps a second save from
 * starting.
 */
#include "ui/card/submit/card_submit.h"

#include "core/core_hooks.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/card/card_helper.h"
#include "ui/card/submit/card_form_field.h"
#include "ui/card/submit/card_no_formatter.h"
#include "ui/card/submit/card_submit_form.h"
#include "ui/card/submit/submit_card_presenter_impl.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

QString cardBankLabel(int type)
{
    return type == 3 ? S::common_bond() : S::common_bank();
}

QString cardBankHint(int type)
{
    return type == 3 ? S::card_bond_hint() : S::card_bank_hint();
}

} // namespace

CardSubmit::CardSubmit(Key key, std::optional<Card> initCard, bool inDialog, QWidget* parent)
    : BasePage(key, parent), m_initCard(std::move(initCard))
{
    setObjectName(QStringLiteral("CardSubmit"));
    m_presenter = std::make_unique<SubmitCardPresenterImpl>(this, this);
    // Has to precede the rows below, which take their label, hint and trailing text from m_type.
    if (m_initCard)
        m_type = m_initCard->type;
    const ThemeData& t = ThemeHelper::currentTheme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    if (inDialog)
        bar.closeIcon = KitIcon::Kind::Close;
    column->addWidget(AppTheme::buildAppBar(S::card_manage_title(), bar, this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(0);

    m_typeRow = new ListTileWithLongTrailing({.title = S::str_type(),
                                              .trailingText = CardHelper::typeLabel(m_type),
                                              .trailingTextStyle = TextStyle{t.scheme.secondary, t.bodyMedium.size,
                                                                             QFont::Normal},
                                              .shape = buildOptionBgTop(),
                                              .onTap = [this] { chooseType(); }},
                                             body);
    m_typeRow->setObjectName(QStringLiteral("cardTypeRow"));
    rows->addWidget(divideWidget(m_typeRow));

    m_bank = new CardFormField(cardBankLabel(m_type), cardBankHint(m_type), false, body);
    m_bank->setObjectName(QStringLiteral("cardBankField"));
    m_bank->setMaxLength(CardSubmitForm::kBankLimit);
    rows->addWidget(m_bank);

    m_number = new CardFormField(S::card_no(), QString(), false, body);
    m_number->setObjectName(QStringLiteral("cardNumberField"));
    // QLineEdit does not take ownership of a validator, so the field is given as its parent and
    // deletes it.
    m_number->lineEdit()->setValidator(new CardNoFormatter(CardSubmitForm::kNumberDigitLimit, m_number));
    m_number->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The field already has its own filter on this line edit. Qt calls the filter installed last
    // first, so key presses come here before they reach the field's filter.
    m_number->lineEdit()->installEventFilter(this);
    // The longest numbers (securities accounts) are wider than a phone's field.
    m_number->setShrinkToFit(true);
    rows->addWidget(m_number);

    m_holder = new CardFormField(S::card_holder_input(), QString(), false, body);
    m_holder->setObjectName(QStringLiteral("cardHolderField"));
    m_holder->setMaxLength(CardSubmitForm::kHolderLimit);
    rows->addWidget(m_holder);

    m_remark = new CardFormField(S::card_remark_input(), QString(), true, body);
    m_remark->setObjectName(QStringLiteral("cardRemarkField"));
    m_remark->setMaxLength(CardSubmitForm::kRemarkLimit);
    rows->addWidget(m_remark);

    // Return leads from bank to number to holder to remark. The chain ends there, because Return
    // in the multi-line remark starts a new line.
    connect(m_bank->lineEdit(), &QLineEdit::returnPressed, this, [this] { m_number->setFocus(Qt::TabFocusReason); });
    connect(m_number->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_holder->setFocus(Qt::TabFocusReason); });
    connect(m_holder->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { m_remark->setFocus(Qt::TabFocusReason); });

    rows->addSpacing(24);
    m_save = new ProcessButton(S::common_save(), [this] { onSave(); }, body);
    m_save->setObjectName(QStringLiteral("cardSave"));
    rows->addWidget(m_save);
    rows->addSpacing(32);
    rows->addStretch(1);
    // On a wide window (or dialog) the form keeps to a readable column.
    scroll->setWidget(new ReadableColumn(body));
    column->addWidget(scroll, 1);
    setMinimumSize(360, 420);
}

// Defined here, where SubmitCardPresenterImpl is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CardSubmit::~CardSubmit() = default;

CardSubmit* CardSubmit::show(QWidget* context, const std::optional<Card>& initCard)
{
    // Without a context there is no window to measure or open from, so the result is null.
    if (!context)
        return nullptr;
    QWidget* window = context->window();
    if (window && Responsive::isDesktop(QSizeF(window->size()))) {
        // The builder writes to this local through a reference, so it has to run before openSheet
        // returns. If it does not run, the caller gets null.
        CardSubmit* made = nullptr;
        SheetOptions options;
        options.showAsDialog = true;
        openSheet(
            context,
            [&made, initCard](QWidget*) {
                made = BasePage::create<CardSubmit>(initCard, true);
                return made;
            },
            options);
        return made;
    }
    auto* page = BasePage::create<CardSubmit>(initCard, false);
    // Turns null if the page is destroyed while it is being opened, so the caller does not receive
    // a dangling pointer.
    QPointer<CardSubmit> kept(page);
    gotoPage(context, page);
    return kept;
}

void CardSubmit::initState()
{
    // The fields of an existing card are still empty until this timer fires, so code that reads
    // them right after creation sees no values. The timer is also bound to this object and does
    // not fire once it is gone.
    QPointer<CardSubmit> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->fillFields();
    });
}

void CardSubmit::fillFields()
{
    if (!m_initCard)
        return;
    if (m_initCard->bank)
        m_bank->setText(*m_initCard->bank);
    if (m_initCard->owner)
        m_holder->setText(*m_initCard->owner);
    if (m_initCard->remark)
        m_remark->setText(*m_initCard->remark);
    // Card numbers are grouped here before they are set; a missing number becomes an empty text.
    m_number->setText(CardHelper::spacedNumber(m_initCard->cardno.value_or(QString())));
}

// Changes the type shown and later saved, but leaves what was typed in the fields alone. Switching
// to type 3 and back alters just the label and hint of the bank field.
void CardSubmit::setType(int type)
{
    m_type = type;
    refreshType();
}

void CardSubmit::refreshType()
{
    if (ElidedLabel* label = m_typeRow->trailingLabel())
        label->setText(CardHelper::typeLabel(m_type));
    m_bank->setLabel(cardBankLabel(m_type));
    m_bank->setHint(cardBankHint(m_type));
}

ModalOverlay* CardSubmit::chooseType()
{
    QPointer<CardSubmit> self(this);
    SimpleOptionListSheet::Options options;
    // The options are listed in type order from 0, so the index passed to onItemClick is the type
    // itself. Sorting or filtering this list would need a mapping back.
    for (int type = 0; type < CardHelper::kTypeCount; ++type)
        options.options << CardHelper::typeLabel(type);
    options.title = S::card_type_chooser_title();
    options.selectedIndex = -1;
    // The lambda owns a copy of the options and is mutable, because the click handler can be added
    // only once the surrounding sheet is known. The guarded pointers cover a sheet or an editor
    // destroyed before the click.
    return openSheet(this, [self, options](QWidget* sheet) mutable {
        QPointer<QWidget> around(sheet);
        options.onItemClick = [self, around](int index, const QString&) {
            // The sheet does not close itself.
            if (around)
                closeSheet(around);
            if (self)
                self->setType(index);
        };
        return BasePage::create<SimpleOptionListSheet>(options);
    });
}

void CardSubmit::onSave()
{
    // Drops a repeated save while the first is still running, so one card is not submitted twice.
    if (m_saving)
        return;
    const CardSubmitForm::Values values{m_bank->text(), m_number->text(), m_holder->text(), m_remark->text()};
    const QList<CardSubmitForm::Failure> failures = CardSubmitForm::validate(values);
    // A failure's field value is used as an index into this array, so the order here must match
    // the Field values.
    CardFormField* fields[] = {m_bank, m_number, m_holder, m_remark};
    // Old messages are cleared before the new ones are set, so a field corrected since the last
    // try loses its error.
    for (CardFormField* field : fields)
        field->setError(std::nullopt);
    for (const CardSubmitForm::Failure& failure : failures)
        fields[int(failure.field)]->setError(failure.message);
    if (!failures.isEmpty()) {
        // validate reports in the order bank, number, holder, remark, so with errors in number and
        // remark the focus goes to the number.
        fields[int(failures.first().field)]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Without an installed userId hook the card is built with an empty user id.
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    // A new card has no id yet and is given -1; an edited one keeps its own.
    const Card card = CardSubmitForm::buildCard(values, m_type, m_initCard ? m_initCard->id : -1, uid);
    // Set before the task starts, so that a failure reported straight away can still reset it and
    // the button.
    m_saving = true;
    m_save->setLoading(true);
    startTask(m_presenter->startSubmit(card));
}

// On success m_saving stays set, so another tap on the button while the page closes does nothing.
// On failure the flag and the loading state are reset, and the typed values remain for another
// try.
void CardSubmit::onSubmitFinished(bool success)
{
    if (success) {
        PageNavigator::maybePop(this);
        return;
    }
    m_saving = false;
    m_save->setLoading(false);
}

bool CardSubmit::eventFilter(QObject* watched, QEvent* event)
{
    // The group spaces come back at once, so deleting one would change
    // nothing: Backspace and Delete step over a space to the digit beyond.
    QLineEdit* number = m_number ? m_number->lineEdit() : nullptr;
    // Moves just the cursor; the key then goes on to the line edit, which deletes the digit. In
    // "1234 5678" with the cursor at 5, Backspace steps to 4 and removes the 4, which regroups to
    // "1235 678". Delete at 4 steps to 5 and removes the 5. A selection is left out because the
    // key deletes it as a whole.
    if (watched == number && event->type() == QEvent::KeyPress && !number->hasSelectedText()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = number->text();
        const int at = number->cursorPosition();
        if (key->key() == Qt::Key_Backspace && at > 1 && text.at(at - 1) == QLatin1Char(' '))
            number->setCursorPosition(at - 1);
        else if (key->key() == Qt::Key_Delete && at < text.size() - 1 && text.at(at) == QLatin1Char(' '))
            number->setCursorPosition(at + 1);
    }
    return BasePage::eventFilter(watched, event);
}

void CardSubmit::mousePressEvent(QMouseEvent* event)
{
    // A press that no child widget consumed arrives here, so tapping an empty part of the page
    // takes the focus out of the field being edited.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    BasePage::mousePressEvent(event);
}

} // namespace zv
