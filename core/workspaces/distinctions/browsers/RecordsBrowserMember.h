#pragma once

// The five records browsers of the federation cards as data: one browser widget shows any member
// from its texts, columns, heights and selection key, and the cells of its history rows.

#include <QList>
#include <QString>
#include <QStringList>

#include "settings/DistinctionsSettings.h"
#include "workspaces/distinctions/browsers/ImageRecordGroup.h"

class EntryModel;

enum class RecordsBrowserKind { psa, gpu, iaap, ukicpg, bpe };

struct RecordsBrowserColumn {
    QString title;
    // The column that takes the width the others leave (the salon); the others take what their
    // texts need.
    bool fills = false;
    // The cell wraps onto further lines rather than being cut (the UKICPG status).
    bool wraps = false;
};

struct RecordsBrowserMember {
    RecordsBrowserKind kind = RecordsBrowserKind::gpu;
    // "GPU Records".
    QString title;
    // The header's second count noun: " qualifying result" (BPE: " qualifying acceptance").
    QString headerResultNoun;
    // The image row's count noun: " GPU result".
    QString rowCountNoun;
    // The history header's count noun: " qualifying GPU result".
    QString historyCountNoun;
    QString placeholderTitle;
    QString placeholderSymbol;
    QString placeholderDescription;
    // Salon first, then the member's own columns.
    QList<RecordsBrowserColumn> columns;
    int panelMinimumHeight = 330;
    int bodyMinimumHeight = 255;
    SceneOptionalKey selectionKey{""};
    // UKICPG: its own image row (semibold title, "Records" over the "Accepted" badge) and a history
    // table without a frame (its status cell wraps).
    bool hasOwnImageRow = false;
    bool hasFramedHistory = true;
};

const RecordsBrowserMember &recordsBrowserMember(RecordsBrowserKind kind);

// "2 images · 4 qualifying results": the groups and their entries, each noun singular for 1.
QString recordsBrowserHeaderCaption(const RecordsBrowserMember &member, const QList<ImageRecordGroup> &groups);
// "1 GPU result".
QString recordsRowCountText(const RecordsBrowserMember &member, qint64 count);
// "3 qualifying GPU results".
QString recordsHistoryCountText(const RecordsBrowserMember &member, qint64 count);

// The texts of a history row, one per column.
QStringList recordsHistoryCells(const RecordsBrowserMember &member, const EntryModel &entry);

// Every history row but the last is followed by a divider; the last is the one whose entry id is
// the list's last entry's id.
bool isLastHistoryRow(const QList<EntryModel *> &entries, qsizetype index);

// "Double-click an image to open it in Images." and "Double-click to open this salon".
QString imageListHint();
QString historyRowHelp();
