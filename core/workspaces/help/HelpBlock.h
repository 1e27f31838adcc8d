#pragma once

// One block of a help or Quick Start page: a plain value naming its kind and carrying the texts
// that kind shows. Texts are shown exactly as written, never read as markup.

#include <QList>
#include <QString>
#include <QStringList>

#include "models/RawValueEnum.h"

enum class HelpBlockKind {
    // Blocks of a page.
    topicHeader,    // symbol, title, subtitle
    paragraph,      // text
    sectionHeading, // text
    smallLabel,     // text
    panel,          // spacing, rows
    numberedSteps,  // steps
    callout,        // symbol, text
    formulaBox,     // text
    shortcutTable,  // shortcuts
    contactRow,     // label, address, text
    federationTags, // nothing
    // Rows of a panel.
    headline,       // text
    bulletRow,      // text
    checkRow,       // text
    featureRow,     // symbol, title, detail
    quickStartStep, // number, title, detail
};

// The kind's name in the bundled content ("topicHeader").
QString rawValue(HelpBlockKind kind);
template <> const QList<HelpBlockKind> &allCases<HelpBlockKind>();

// One row of a shortcut table.
struct HelpShortcut {
    QString shortcut;
    QString action;

    bool operator==(const HelpShortcut &) const = default;
};

struct HelpBlock {
    HelpBlockKind kind = HelpBlockKind::paragraph;
    QString symbol;
    QString title;
    QString subtitle;
    QString text;
    QString detail;
    QString number;
    QString label;
    QString address;
    int spacing = 10;
    QList<HelpBlock> rows;
    QStringList steps;
    QList<HelpShortcut> shortcuts;

    // Whether blocks of this kind stand inside a panel rather than directly on a page.
    static bool isPanelRow(HelpBlockKind kind);
};
