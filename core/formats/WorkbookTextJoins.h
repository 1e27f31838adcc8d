#pragma once

// The texts a writer fills into a workbook's cells together with what the workbook's formulas that
// join texts compute from them. A spreadsheet program recomputes those formulas when it opens the
// workbook, so a result longer than a cell may hold, or than its cell shows, would appear however
// well the written texts themselves were kept within their cells; the writer cuts the texts the
// formulas join instead.
//
// A formula joins texts when it is made of string literals and cell references ("B23", "$B$23",
// "Sheet2!B23", "'Page A'!B20") joined with "&", as a whole or within TRIM(); any other formula is
// not read. A cell that holds neither a written text nor such a formula counts as empty.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class WorkbookTextJoins
{
public:
    // A cell of a named sheet; the reference as "B23", without "$".
    struct Cell {
        QString sheet;
        QString reference;
        friend bool operator==(const Cell &, const Cell &) = default;
    };

    // Whether a formula's result fits the formula's cell.
    using Fits = std::function<bool(const Cell &formulaCell, const QString &result)>;

    // The formulas that join texts, read from each sheet's name and worksheet text. A worksheet that
    // cannot be parsed has none.
    explicit WorkbookTextJoins(const QList<std::pair<QString, QString>> &sheets);
    ~WorkbookTextJoins();
    WorkbookTextJoins(WorkbookTextJoins &&) noexcept;
    WorkbookTextJoins &operator=(WorkbookTextJoins &&) noexcept;

    // The text written into the cell (replacing an earlier one); a formula cell keeps its formula.
    void setText(const Cell &cell, const QString &text);
    // The text written into the cell; for a formula cell that joins texts, what it computes (cut
    // where it grows past eight times what a cell holds); an empty text otherwise.
    QString text(const Cell &cell) const;
    // The cells of the sheet whose formulas join texts, in the order of the worksheet.
    QStringList formulaCells(const QString &sheet) const;

    // Cuts the written texts so that what each formula computes holds at most
    // XmlText::maximumCellTextLength characters and `fits` its cell: for each formula in turn whose
    // result does not, the written texts it joins (itself or through the formulas it names) are
    // cut (XmlText::cutToLength()) to the longest common length with which it does, those already
    // shorter kept whole. A cut never makes a result longer, so a later formula's cut keeps the
    // earlier ones' results fitting; where even the shortest cut does not fit, the texts are left at
    // it.
    void cutJoinedTexts(const Fits &fits = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};
