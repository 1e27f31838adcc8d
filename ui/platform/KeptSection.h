#pragma once

// A section of the main window that the window keeps, hidden, while another section is shown,
// rather than making it again each time it comes back: the costly part of a section (its lists
// over thousands of records, its figures) is then made once and redone only when the records
// changed.
//
// Shown again, the section behaves as a newly made one would on appearing: it keeps only what a
// new section would find elsewhere (the records, the stored preferences, the navigation state) and
// starts its own view state afresh.

class QWidget;

class KeptSection
{
public:
    virtual ~KeptSection() = default;

    // The section was hidden. Until it is shown again it answers neither the records nor the
    // navigation state; it only notes that the records changed.
    virtual void sectionHidden() = 0;
    // The section is shown again: it catches up with the records if they changed while it was
    // hidden, starts its view state afresh and runs what it does on appearing.
    virtual void sectionShownAgain() = 0;
    // The list the keyboard works in when the section comes into view: the window gives it the
    // focus after a change of section, its current row and selection as they were.
    virtual QWidget *mainList() const = 0;
};
