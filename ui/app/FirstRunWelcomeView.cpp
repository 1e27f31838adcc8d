/*
 * Builds the first-run welcome dialog: three clickable cards, an import panel that stays hidden
 * until the import card is clicked, and a checkbox whose state is written straight to the user
 * defaults. The Quick Start and Start Using cards run callbacks the host passed in, while the two
 * import buttons start the importers through AppActions themselves. The dialog never closes
 * itself: reject() does nothing and window-system close requests are ignored, so only a close()
 * from code removes it. Input to the parent window is held off by a WindowInputBlocker rather than
 * by Qt modality.
 */
#include "app/FirstRunWelcomeView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/AppActions.h"
#include "app/AppIcon.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/UserDefaults.h"
#include "platform/WindowInputBlocker.h"
#include "workspaces/RootViewState.h"

namespace {

// The rounded panel of the cards and the import choices: the text colour at a faint opacity
// inside, the secondary colour at 0.2 for the border.
void paintPanel(QPainter &painter, const QRectF &rect, qreal radius, const QPalette &palette)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette.color(QPalette::WindowText);
    // A fill at 3.5% of the text colour lightens or darkens the panel in both light and dark
    // palettes.
    fill.setAlphaF(0.035f);
    QColor stroke = TextStyles::color(TextColor::secondary, palette);
    // The factor multiplies the colour's existing alpha, so a secondary colour already at 0.5 ends
    // up at 0.1.
    stroke.setAlphaF(stroke.alphaF() * 0.2f);
    painter.setPen(QPen(stroke, 1));
    painter.setBrush(fill);
    // Insetting by half a pixel puts the 1px pen on pixel centres, so the stroke is not clipped at
    // the widget's edge.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A plain widget that only paints the shared panel behind the import buttons; its children are
// drawn on top by its layout.
class ImportChoicesPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Radius 9, one less than the cards' 10, because the panel sits indented below the import
        // card.
        paintPanel(painter, rect(), 9, palette());
    }
};

} // namespace

WelcomeCard::WelcomeCard(const QString &symbolName, const QString &title, const QString &subtitle,
                         QWidget *parent)
    : QAbstractButton(parent)
{
    // The title is also the button's text, though paintEvent never draws it; the title label below
    // is what shows.
    setText(title);
    setCursor(Qt::PointingHandCursor);
    // With TabFocus only, a mouse click gives the card no focus, so the focus ring appears only
    // when the keyboard reaches it.
    setFocusPolicy(Qt::TabFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(13, 13, 13, 13);
    row->setSpacing(13);

    auto *symbol = new QLabel;
    // The symbol is tinted once, with the palette in force at construction; a later palette change
    // does not recolour it.
    symbol->setPixmap(SymbolIcons::pixmap(symbolName, QSize(24, 24), palette().color(QPalette::WindowText)));
    // The 28×28 box around a 24px symbol keeps the text column at the same place on every card,
    // whatever the symbol's shape.
    symbol->setFixedSize(28, 28);
    symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(symbol, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel *titleLabel = TextStyles::label(title, TextStyle::headline);
    titleLabel->setObjectName(QStringLiteral("title"));
    texts->addWidget(titleLabel);
    QLabel *subtitleLabel = TextStyles::label(subtitle, TextStyle::subheadline, TextColor::secondary);
    subtitleLabel->setObjectName(QStringLiteral("subtitle"));
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    row->addSpacing(12);

    auto *chevron = new QLabel;
    chevron->setPixmap(SymbolIcons::pixmap(QStringLiteral("chevron.right"), QSize(10, 10),
                                           TextStyles::color(TextColor::tertiary, palette())));
    row->addWidget(chevron, 0, Qt::AlignVCenter);

    // The labels are part of the button: clicks anywhere on the card reach it.
    for (QLabel *label : findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize WelcomeCard::sizeHint() const
{
    // The layout installed in the constructor gives the hint: symbol, texts and chevron plus the
    // 13px margins.
    return layout()->sizeHint();
}

QSize WelcomeCard::minimumSizeHint() const
{
    return layout()->minimumSize();
}

// Paint order matters: the panel first, then the pressed overlay, then the focus ring, so the ring
// is never covered.
void WelcomeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPanel(painter, rect(), 10, palette());
    // While the mouse is held down, a 6% text-colour overlay is drawn, inset 1px so it stays
    // inside the border.
    if (isDown()) {
        QColor pressed = palette().color(QPalette::WindowText);
        pressed.setAlphaF(0.06f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pressed);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
    if (hasFocus()) {
        // The keyboard focus ring: the accent colour around the card's edge.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2.5));
        painter.setBrush(Qt::NoBrush);
        // A 2.5px pen inset by 1.25 keeps the whole stroke inside the card's rectangle.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 10, 10);
    }
}

FirstRunWelcomeView::FirstRunWelcomeView(const AppServices &services, std::function<void()> onQuickStart,
                                         std::function<void()> onStartUsing, QWidget *parent)
    : QDialog(parent), m_services(services), m_onQuickStart(std::move(onQuickStart)),
      m_onStartUsing(std::move(onStartUsing)),
      m_quickStart(new WelcomeCard(QStringLiteral("book"), QStringLiteral("Quick Start"),
                                   QStringLiteral("A short introduction to the usual Velorine workflow."))),
      m_import(new WelcomeCard(
          QStringLiteral("square.and.arrow.down"), QStringLiteral("Import Existing Records"),
          QStringLiteral("Bring existing salon history in from Pixoroo/FIAP or a Velorine CSV "
                         "file."))),
      m_startUsing(
          new WelcomeCard(QStringLiteral("arrow.right.circle"), QStringLiteral("Start Using Velorine"),
                          QStringLiteral("Begin with an empty database and add photographs and salons "
                                         "manually."))),
      m_importChoices(new ImportChoicesPanel),
      m_workbookButton(new QPushButton(QStringLiteral("Pixoroo / FIAP Workbook…"))),
      m_csvButton(new QPushButton(QStringLiteral("Velorine CSV…"))),
      m_dontShowAgain(new QCheckBox(QStringLiteral("Don’t show this Welcome screen again")))
{
    setObjectName(QStringLiteral("welcomeSheet"));
    setWindowTitle(QStringLiteral("Welcome to Velorine"));
    // The sheet blocks its window's input itself rather than through Qt's window modality, under
    // which the window manager's close of the main window would be dropped while the sheet is up.
    setWindowModality(Qt::NonModal);
    // Without a parent no blocker is made, and nothing else is blocked while the sheet shows.
    if (parent)
        new WindowInputBlocker(parent, this);
    // Quitting works while the sheet is up: the main window's own shortcut is blocked with its
    // menu bar.
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    // The queued connection runs the quit from the event loop after the shortcut's activation has
    // returned, not inside it.
    connect(
        quit, &QShortcut::activated, this, [this] { AppActions::quit(m_services); }, Qt::QueuedConnection);
    // Only the sheet's own actions close it: no close button in the title bar.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    // The object names let the cards be found with findChild.
    m_quickStart->setObjectName(QStringLiteral("quickStartCard"));
    m_import->setObjectName(QStringLiteral("importCard"));
    m_startUsing->setObjectName(QStringLiteral("startUsingCard"));

    // The content is exactly 570 wide whatever the font size: long texts wrap rather than widen
    // it, and the sheet takes the content's height.
    auto *content = new QWidget;
    // 570 wide minus the 24px margins on each side leaves 522 for the header, the cards and the
    // notes.
    content->setFixedWidth(contentWidth);
    auto *sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->setSizeConstraint(QLayout::SetFixedSize);
    sheet->addWidget(content);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(22);

    // Header
    auto *header = new QHBoxLayout;
    header->setSpacing(18);
    QLabel *icon = AppIcon::shadowedIconLabel(86, 18);
    // Top alignment keeps the icon beside the title when the title wraps onto more lines.
    header->addWidget(icon, 0, Qt::AlignTop);
    auto *greeting = new QVBoxLayout;
    greeting->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("Welcome to Velorine"));
    title->setFont(TextStyles::scaledFont(27, QFont::Bold));
    title->setWordWrap(true);
    greeting->addWidget(title);
    greeting->addWidget(
        TextStyles::label(QStringLiteral("Keep your photographs, salon entries, results and distinction progress "
                            "together."),
             TextStyle::subheadline, TextColor::secondary));
    // The stretch keeps the title and subtitle at the top when the icon is taller than they are.
    greeting->addStretch(1);
    header->addLayout(greeting, 1);
    stack->addLayout(header);

    stack->addWidget(TextStyles::divider());

    // Choices
    auto *choices = new QVBoxLayout;
    choices->setSpacing(12);
    choices->addWidget(m_quickStart);
    choices->addWidget(m_import);

    auto *panel = new QVBoxLayout(m_importChoices);
    panel->setContentsMargins(14, 14, 14, 14);
    panel->setSpacing(8);
    panel->addWidget(TextStyles::label(QStringLiteral("Choose the records you want to import"), TextStyle::subheadline,
                          TextColor::primary, QFont::DemiBold));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_workbookButton->setObjectName(QStringLiteral("workbookImportButton"));
    m_csvButton->setObjectName(QStringLiteral("csvImportButton"));
    // Neither is a default button: Return must not start an import.
    static_cast<QPushButton *>(m_workbookButton)->setAutoDefault(false);
    static_cast<QPushButton *>(m_csvButton)->setAutoDefault(false);
    buttons->addWidget(m_workbookButton);
    buttons->addWidget(m_csvButton);
    buttons->addStretch(1);
    panel->addLayout(buttons);
    panel->addWidget(
        TextStyles::label(QStringLiteral("Velorine analyses the file first. Nothing is imported until you have "
                            "reviewed it."),
             TextStyle::caption, TextColor::secondary));
    m_importChoices->setObjectName(QStringLiteral("importChoices"));
    auto *indented = new QHBoxLayout;
    indented->setContentsMargins(45, 0, 0, 0);
    indented->addWidget(m_importChoices);
    choices->addLayout(indented);
    // Hidden to match m_showImportChoices starting as false; toggleImportChoices keeps the two in
    // step.
    m_importChoices->setVisible(false);

    choices->addWidget(m_startUsing);
    auto *choicesBox = new QWidget;
    choicesBox->setLayout(choices);
    // Zero margins line the cards up with the header and dividers in the outer stack.
    choices->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(choicesBox);

    stack->addWidget(TextStyles::divider());

    // Preference
    m_dontShowAgain->setObjectName(QStringLiteral("dontShowAgain"));
    // The box is set before the toggled connection below, so showing the stored value does not
    // write it back.
    m_dontShowAgain->setChecked(WelcomePreferences::dontShowAgain(*m_services.defaults));
    stack->addWidget(m_dontShowAgain);
    stack->addWidget(TextStyles::label(QStringLiteral("You can change this later in Velorine Settings."),
                          TextStyle::footnote, TextColor::secondary));
    stack->addWidget(TextStyles::label(QStringLiteral("Your Velorine database is stored locally on this computer."),
                          TextStyle::footnote, TextColor::secondary));

    // The callbacks may be empty; the checks avoid calling an empty std::function, which would
    // throw.
    connect(m_quickStart, &QAbstractButton::clicked, this, [this] {
        if (m_onQuickStart)
            m_onQuickStart();
    });
    connect(m_startUsing, &QAbstractButton::clicked, this, [this] {
        if (m_onStartUsing)
            m_onStartUsing();
    });
    // The import card only opens or closes the panel; imports start from the two buttons inside
    // it.
    connect(m_import, &QAbstractButton::clicked, this, &FirstRunWelcomeView::toggleImportChoices);
    connect(m_workbookButton, &QAbstractButton::clicked, this,
            [this] { startImport(ImporterKind::workbook); });
    connect(m_csvButton, &QAbstractButton::clicked, this, [this] { startImport(ImporterKind::csv); });
    connect(m_dontShowAgain, &QCheckBox::toggled, this,
            [this](bool checked) { WelcomePreferences::setDontShowAgain(*m_services.defaults, checked); });
}

bool FirstRunWelcomeView::showsImportChoices() const
{
    return m_showImportChoices;
}

void FirstRunWelcomeView::toggleImportChoices()
{
    // The flag flips first, so a fade's finished handler can check it against the latest state
    // rather than the one it started with.
    m_showImportChoices = !m_showImportChoices;
    // The panel fades in below the import card, and fades out before it gives its space back.
    auto *effect = new QGraphicsOpacityEffect(m_importChoices);
    m_importChoices->setGraphicsEffect(effect);
    // The animation is parented to the panel and deletes itself once stopped (see start below).
    auto *fade = new QPropertyAnimation(effect, "opacity", m_importChoices);
    fade->setDuration(180);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    if (m_showImportChoices) {
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        // Shown before the fade-in, so the panel takes its space at once while still transparent.
        m_importChoices->setVisible(true);
        connect(fade, &QPropertyAnimation::finished, m_importChoices, [panel = m_importChoices, effect] {
            // An effect is removed only if it is still the panel's own, so a fade ending after a
            // newer toggle leaves that toggle's effect alone.
            if (panel->graphicsEffect() == effect)
                panel->setGraphicsEffect(nullptr);
        });
    } else {
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, this, [this, effect] {
            // Example: a click closes the panel, and a second click within the 180 ms sets the
            // flag back to true, so this fade's end leaves the panel visible.
            if (!m_showImportChoices)
                m_importChoices->setVisible(false);
            if (m_importChoices->graphicsEffect() == effect)
                m_importChoices->setGraphicsEffect(nullptr);
        });
    }
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void FirstRunWelcomeView::startImport(ImporterKind kind)
{
    // Any kind other than workbook starts the CSV importer.
    if (kind == ImporterKind::workbook)
        AppActions::startWorkbookImport(m_services);
    else
        AppActions::startCSVImport(m_services);
}

// The empty body skips QDialog's reject(), which would hide the dialog with a Rejected result.
void FirstRunWelcomeView::reject()
{
    // Escape and the window manager's close ask the dialog to reject; the sheet stays.
}

// A spontaneous close comes from the window system; a close() called from code is not spontaneous
// and is accepted here without the base handler.
void FirstRunWelcomeView::closeEvent(QCloseEvent *event)
{
    // The title bar's close button does not dismiss the sheet; quitting the application does.
    // A dialog's own close handling would ask reject(), which keeps the sheet, and so stop the
    // application from quitting while the sheet is up.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}
