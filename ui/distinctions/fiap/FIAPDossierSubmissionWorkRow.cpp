/*
 * Builds one row for a chosen photograph: a thumbnail, an elided title, a caption, a summary of
 * the representative result, and a combo box of the candidate records. Each option carries its
 * record id as item data, and the id passed in as the selection picks the starting option. A user
 * pick emits representativePicked with the row's image id and the picked record id. The row does
 * not change its own summary or stored work; those change only when the row is built again.
 */
#include "distinctions/fiap/FIAPDossierSubmissionWorkRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/fiap/FIAPListThumbnail.h"
#include "models/EntryModel.h"
#include "platform/ElidedLabel.h"
#include "platform/ElidedText.h"
#include "platform/ElidingComboBox.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceTexts.h"
#include "workspaces/distinctions/fiap/FIAPSubmissionPhotographSelection.h"

FIAPDossierSubmissionWorkRow::FIAPDossierSubmissionWorkRow(const FIAPApplicationEligibleWork &work,
                                                           const std::optional<FIAPResultRecord> &representative,
                                                           const QList<FIAPResultRecord> &candidates,
                                                           const QString &selectedRecordID, QWidget *parent)
    : QWidget(parent), m_work(work)
{
    setObjectName(QStringLiteral("fiapDossierWorkRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The thumbnail uses the image of the first candidate's entry. It gets null when there are no
    // candidates or that entry is null.
    const ImageModel *image = candidates.isEmpty() || !candidates.first().entry ? nullptr : candidates.first().entry->image();
    layout->addWidget(new FIAPListThumbnail(image, this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *title = new ElidedLabel(work.imageTitle, this);
    TextStyles::apply(title, TextStyle::subheadline, TextColor::primary, QFont::Medium);
    texts->addWidget(title);
    QLabel *caption = TextStyles::label(FIAPSubmissionPhotographSelection::workCaption(work), TextStyle::caption,
                                        TextColor::secondary);
    caption->setWordWrap(false);
    texts->addWidget(caption);
    m_summary = TextStyles::label(FIAPApplicationEvidenceTexts::representativeSummary(representative), TextStyle::caption,
                                  TextColor::secondary);
    texts->addWidget(m_summary);
    layout->addLayout(texts, 1);

    // At least 280 wide, wider where the row has room for the options' labels; a label still too
    // long for it is cut with "…" and shown whole as a tooltip.
    m_picker = new ElidingComboBox(this);
    m_picker->setAccessibleName(QStringLiteral("Representative result"));
    m_picker->setMinimumWidth(280);
    m_picker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_picker->setProperty(TourMarkers::cutPlace, TourMarkers::salonInTable());
    // current stays -1 unless a candidate's id equals selectedRecordID. With candidates a, b, c
    // and b selected, current is 1. If ids repeat, the last match wins.
    int current = -1;
    for (const FIAPResultRecord &record : candidates) {
        if (record.id() == selectedRecordID)
            current = m_picker->count();
        m_picker->addItem(FIAPApplicationEvidenceTexts::representativeOptionLabel(record), record.id());
    }
    // A choice that matches no option shows no option.
    m_picker->setCurrentIndex(current);
    layout->addWidget(m_picker, 0, Qt::AlignTop);
    // The image id is captured by value, so the lambda does not depend on m_work.
    const QString imageID = work.imageID;
    // activated fires only on user interaction, not on the setCurrentIndex above, so building a
    // row emits no pick.
    connect(m_picker, &QComboBox::activated, this,
            [this, imageID](int index) { Q_EMIT representativePicked(imageID, m_picker->itemData(index).toString()); });
}
