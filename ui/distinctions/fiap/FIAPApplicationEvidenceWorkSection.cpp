/*
 * Builds one photograph's section of the evidence step: a flat header button and, below it, a grid
 * of the photograph's records. The header holds a chevron, thumbnail, title, optional submission
 * mark, caption and countries. Its child widgets ignore the mouse, so every click lands on the
 * button, which toggles the section. The records grid is built on the first expansion and after
 * that only shown or hidden, so a section that is never expanded never builds it.
 */
#include "distinctions/fiap/FIAPApplicationEvidenceWorkSection.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "distinctions/fiap/FIAPColors.h"
#include "distinctions/fiap/FIAPListThumbnail.h"
#include "models/EntryModel.h"
#include "platform/ElidedLabel.h"
#include "platform/ElidedText.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceTexts.h"

namespace {

// The header: a flat button whose whole rectangle takes the click. It is never the default
// button: Return after a click on it still goes to the step's Continue.
class SectionHeaderButton : public QPushButton
{
public:
    explicit SectionHeaderButton(QWidget *parent = nullptr) : QPushButton(parent) { setAutoDefault(false); }

    // The size comes from the header's layout of chevron, thumbnail and texts, not from the
    // button's own text, which is never set.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    // The countries wrap onto further lines in a narrow header, which grows.
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    // totalHeightForWidth includes the layout's contents margins, the 8 above and below.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
};

} // namespace

FIAPApplicationEvidenceWorkSection::FIAPApplicationEvidenceWorkSection(FIAPApplicationEvidenceWork work, bool isExpanded,
                                                                       QWidget *parent)
    : QWidget(parent), m_work(std::move(work))
{
    setObjectName(QStringLiteral("fiapEvidenceWorkSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *header = new SectionHeaderButton(this);
    header->setFlat(true);
    // Height-for-width on the policy lets the header grow taller when the countries wrap.
    QSizePolicy headerPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    headerPolicy.setHeightForWidth(true);
    header->setSizePolicy(headerPolicy);
    header->setAccessibleName(m_work.imageTitle);
    m_header = header;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    m_chevron = new QLabel(header);
    m_chevron->setFixedWidth(14);
    row->addWidget(m_chevron);
    // The thumbnail shows the first record's entry image; with no records, or no entry on the
    // first one, it gets none.
    const ImageModel *image = m_work.records.isEmpty() || !m_work.records.first().entry ? nullptr
                                                                                        : m_work.records.first().entry->image();
    row->addWidget(new FIAPListThumbnail(image, header));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    auto *title = new ElidedLabel(m_work.imageTitle, header);
    TextStyles::apply(title, TextStyle::subheadline, TextColor::primary, QFont::Medium);
    // The label's own size hint rounds its text's width down; the slack keeps a title that fits
    // from being cut, and long titles are still cut with an ellipsis.
    title->setMinimumWidth(std::min(title->sizeHint().width() + 2, 320));
    // Stretch 0 keeps the title at its minimum width: a size hint of 150 gives 152, and a hint of
    // 400 is held at 320.
    titleLine->addWidget(title, 0);
    if (m_work.isSubmissionPhotograph) {
        QLabel *mark = TextStyles::label(QStringLiteral("Submission photograph"), TextStyle::caption, TextColor::primary,
                                         QFont::DemiBold);
        mark->setObjectName(QStringLiteral("submissionMark"));
        mark->setWordWrap(false);
        // Both text roles get the green, so the mark shows green whichever role the label paints
        // with.
        QPalette green = mark->palette();
        green.setColor(QPalette::WindowText, FIAPColors::green());
        green.setColor(QPalette::ButtonText, FIAPColors::green());
        mark->setPalette(green);
        titleLine->addWidget(mark);
    }
    // The stretch holds the mark against the title and puts the spare width at the end of the
    // line.
    titleLine->addStretch(1);
    // The stretches above and below centre the title line and caption vertically beside the
    // thumbnail.
    texts->addStretch(1);
    texts->addLayout(titleLine);
    QLabel *caption = TextStyles::label(m_work.captionText(), TextStyle::caption, TextColor::secondary);
    caption->setWordWrap(false);
    texts->addWidget(caption);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    // Every country is named: a list longer than the room left wraps onto further lines.
    QLabel *countries = TextStyles::label(m_work.countriesText(), TextStyle::caption, TextColor::secondary);
    // The label is made a child of the header so that the loop below reaches it.
    countries->setParent(header);
    countries->setObjectName(QStringLiteral("evidenceCountries"));
    countries->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(countries, 1);
    // Every widget under the header at this point lets mouse events through, so a press on the
    // title, thumbnail or countries still clicks the button.
    for (QWidget *child : header->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(header);
    connect(header, &QPushButton::clicked, this, &FIAPApplicationEvidenceWorkSection::toggleExpanded);
    // Applies the starting state, which also builds the records grid when the section starts
    // expanded.
    setExpanded(isExpanded);
}

void FIAPApplicationEvidenceWorkSection::setExpanded(bool expanded)
{
    m_isExpanded = expanded;
    // The chevron is a square as tall as the caption font's ascent.
    const int side = QFontMetrics(TextStyles::font(TextStyle::caption)).ascent();
    m_chevron->setPixmap(SymbolIcons::pixmap(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                             QSize(side, side), TextStyles::color(TextColor::secondary, palette())));
    // The grid is built only once, on the first expansion; later calls just show or hide it.
    if (expanded && !m_records) {
        m_records = new QWidget(this);
        m_records->setObjectName(QStringLiteral("evidenceRecords"));
        auto *grid = new QGridLayout(m_records);
        grid->setContentsMargins(74, 0, 0, 8);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(6);
        // One grid row per record, with the cells from recordCells laid out column by column.
        for (qsizetype r = 0; r < m_work.records.size(); ++r) {
            const QStringList cells = FIAPApplicationEvidenceTexts::recordCells(m_work.records[r]);
            for (qsizetype c = 0; c < cells.size(); ++c) {
                if (c == 0) {
                    // The salon's name gives way to the country, date, reference and result,
                    // which stay whole; a name cut short shows whole as a tooltip.
                    auto *salon = new ElidedLabel(cells[c], m_records);
                    TextStyles::apply(salon, TextStyle::caption, TextColor::secondary);
                    salon->setProperty(TourMarkers::cutPlace, TourMarkers::salonInTable());
                    // A fixed height keeps the salon label to a single line while it is cut in
                    // width.
                    salon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
                    grid->addWidget(salon, static_cast<int>(r), 0);
                    continue;
                }
                QLabel *cell = TextStyles::label(cells[c], TextStyle::caption, TextColor::secondary);
                cell->setWordWrap(false);
                // The other cells keep their whole text on one line, aligned left in their
                // columns.
                grid->addWidget(cell, static_cast<int>(r), static_cast<int>(c), Qt::AlignLeft);
            }
        }
        // Only column 5 stretches, so it takes the spare width and the columns before it keep
        // their natural widths.
        grid->setColumnStretch(5, 1);
        // Added after the header, the grid sits below it in the section's layout.
        layout()->addWidget(m_records);
    }
    // The check covers collapsing a section whose grid was never built.
    if (m_records)
        m_records->setVisible(expanded);
}
