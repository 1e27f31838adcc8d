#pragma once

// The widgets of the help page blocks, one function per block. Every text is plain (never read
// as markup) and wraps at the width it is given; only a contact row makes a link.

#include <QString>
#include <QStringList>

#include "platform/TextStyle.h"
#include "workspaces/help/HelpBlock.h"

class QFont;
class QLabel;
class QWidget;

namespace HelpBlockWidgets {

// The widget of any page block or panel row.
QWidget *create(const HelpBlock &block);

QWidget *topicHeader(const QString &symbol, const QString &title, const QString &subtitle);
QWidget *titleBlock(const QString &title, const QString &subtitle);
QWidget *sectionHeading(const QString &text);
QWidget *paragraph(const QString &text);
QWidget *smallLabel(const QString &text);
QWidget *headline(const QString &text);
// A rounded, outlined box holding the rows `spacing` apart, as wide as the column.
QWidget *panel(int spacing, const QList<QWidget *> &rows);
QWidget *bulletRow(const QString &text);
QWidget *checkRow(const QString &text);
QWidget *featureRow(const QString &symbol, const QString &title, const QString &detail);
QWidget *featureText(const QString &title, const QString &detail);
QWidget *numberedStep(qsizetype index, const QString &text);
QWidget *numberedSteps(const QStringList &texts);
QWidget *quickStartStep(const QString &number, const QString &title, const QString &detail);
QWidget *callout(const QString &symbol, const QString &text);
QWidget *formulaBox(const QString &text);
QWidget *shortcutTable(const QList<HelpShortcut> &rows);
QWidget *contactRow(const QString &label, const QString &address, const QString &text);
QWidget *federationTag(const QString &name);
// The six federation tags in a row, 8 apart.
QWidget *federationTags();

// A plain, wrapping text label in a font and foreground level.
QLabel *plainLabel(const QString &text, const QFont &font, TextColor level = TextColor::primary);
// The width of a shortcut table's key column: its longest text, at least 82.
int shortcutColumnWidth(const QList<HelpShortcut> &rows, const QFont &font);

} // namespace HelpBlockWidgets
