/*
 * Holds one table row per Help topic, giving its case name, title, symbol and search keywords, and
 * answers each per-topic query by indexing that table with the enumerator's value. Search compares
 * query terms against a text built once per topic from its title and keywords, composed and
 * lower-cased, testing each term as a substring. The order returned by allCases is the table's row
 * order, so filteredTopics returns matches in that order too.
 */
#include "workspaces/help/HelpTopic.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// One row of the topic table; caseName and symbol are Latin-1 text read with fromLatin1, and the
// title is UTF-16 text read with fromUtf16.
struct TopicInfo {
    HelpTopic topic;
    const char *caseName;
    const char16_t *title;
    const char *symbol;
    QStringList keywords;
};

// Built on the first call and kept. Row n must describe the enumerator whose value is n, because
// info and searchText index by the enumerator. The array size must equal the enumerator count, or
// at() throws for any topic without a row.
const std::array<TopicInfo, 19> &topicTable()
{
    static const std::array<TopicInfo, 19> table{{
        {HelpTopic::welcome, "welcome", u"Welcome", "camera",
         {u"welcome"_s, u"getting started"_s, u"start"_s, u"overview"_s, u"workflow"_s, u"photograph"_s,
          u"salon"_s, u"entry"_s, u"result"_s}},
        {HelpTopic::images, "images", u"Images", "photo.on.rectangle",
         {u"image"_s, u"images"_s, u"photograph"_s, u"photo"_s, u"thumbnail"_s, u"title"_s, u"notes"_s,
          u"projected image"_s, u"print"_s, u"pi"_s, u"salon entry history"_s, u"work"_s}},
        {HelpTopic::salons, "salons", u"Salons", "building.2",
         {u"salon"_s, u"salons"_s, u"exhibition"_s, u"country"_s, u"scope"_s, u"closing date"_s,
          u"patronage"_s, u"reference"_s, u"international"_s, u"national"_s, u"interclub"_s, u"club"_s}},
        {HelpTopic::entries, "entries", u"Entries & Results", "list.bullet.rectangle",
         {u"entry"_s, u"entries"_s, u"result"_s, u"results"_s, u"acceptance"_s, u"accepted"_s,
          u"rejected"_s, u"award"_s, u"medal"_s, u"ribbon"_s, u"score"_s, u"class"_s, u"image type"_s,
          u"projected image"_s, u"print"_s, u"psa path"_s}},
        {HelpTopic::importing, "importing", u"Importing Records", "square.and.arrow.down",
         {u"import"_s, u"importing"_s, u"csv"_s, u"pixoroo"_s, u"pixaroo"_s, u"excel"_s, u"xlsx"_s,
          u"existing records"_s, u"duplicate"_s, u"matched"_s, u"needs review"_s,
          u"backup before import"_s}},
        {HelpTopic::distinctions, "distinctions", u"Distinctions", "medal",
         {u"distinction"_s, u"distinctions"_s, u"progress"_s, u"records"_s, u"points"_s, u"acceptances"_s,
          u"awards"_s, u"fiap"_s, u"psa"_s, u"iaap"_s, u"gpu"_s, u"bpe"_s, u"ukicpg"_s}},
        {HelpTopic::fiap, "fiap", u"FIAP", "globe.europe.africa",
         {u"fiap"_s, u"afIAP"_s, u"efiAP"_s, u"application"_s, u"dossier"_s, u"workbook"_s,
          u"category a"_s, u"preflight"_s, u"evidence"_s, u"submission photographs"_s, u"fiap ribbon"_s,
          u"fiap medal"_s}},
        {HelpTopic::psa, "psa", u"PSA", "star",
         {u"psa"_s, u"star"_s, u"stars"_s, u"psa path"_s, u"pidc"_s, u"pidm"_s, u"ptdd"_s, u"ptdw"_s,
          u"ppdc"_s, u"ppdm"_s, u"nd"_s, u"pjd"_s, u"3dd"_s, u"application review"_s}},
        {HelpTopic::iaap, "iaap", u"IAAP", "rosette",
         {u"iaap"_s, u"international"_s, u"national"_s, u"interclub"_s, u"club"_s, u"distinction"_s,
          u"online application"_s}},
        {HelpTopic::gpu, "gpu", u"GPU", "crown",
         {u"gpu"_s, u"crown"_s, u"crowns"_s, u"points"_s, u"membership"_s, u"member id"_s,
          u"application"_s, u"workbook"_s, u"patronage"_s}},
        {HelpTopic::bpe, "bpe", u"BPE", "camera.aperture",
         {u"bpe"_s, u"bpe1"_s, u"bpe2"_s, u"bpe3"_s, u"bpe4"_s, u"bpe5"_s, u"abpe"_s, u"fbpe"_s,
          u"crown"_s, u"points"_s, u"acceptance"_s, u"different works"_s, u"awards"_s}},
        {HelpTopic::ukicpg, "ukicpg", u"UKICPG", "flag",
         {u"ukicpg"_s, u"uk"_s, u"patronage"_s, u"progress"_s, u"online application"_s}},
        {HelpTopic::applications, "applications", u"Applications & Reports", "doc.text",
         {u"application"_s, u"applications"_s, u"report"_s, u"reports"_s, u"workbook"_s, u"fiap"_s,
          u"gpu"_s, u"bpe"_s, u"psa"_s, u"online"_s}},
        {HelpTopic::backup, "backup", u"Backup & Restore", "externaldrive.badge.timemachine",
         {u"backup"_s, u"back up"_s, u"restore"_s, u"recovery"_s, u"automatic backup"_s,
          u"velorinebackup"_s, u"database"_s}},
        {HelpTopic::newDatabase, "newDatabase", u"Starting a New Database", "doc.badge.plus",
         {u"new database"_s, u"empty database"_s, u"start new"_s, u"start again"_s, u"clear database"_s,
          u"erase"_s, u"delete"_s, u"remove all"_s, u"fresh database"_s, u"reset database"_s,
          u"automatic backup"_s, u"restore automatic backup"_s}},
        {HelpTopic::settings, "settings", u"Settings", "gearshape",
         {u"settings"_s, u"photographer details"_s, u"name"_s, u"contact"_s, u"membership"_s,
          u"member number"_s, u"database location"_s}},
        {HelpTopic::tips, "tips", u"Useful Tips", "lightbulb",
         {u"tips"_s, u"advice"_s, u"catalogue"_s, u"accuracy"_s, u"habit"_s, u"good practice"_s,
          u"backup"_s, u"patronage"_s}},
        {HelpTopic::shortcuts, "shortcuts", u"Keyboard Shortcuts", "keyboard",
         {u"keyboard"_s, u"shortcut"_s, u"shortcuts"_s, u"keys"_s, u"command"_s, u"new image"_s,
          u"new salon"_s, u"distinctions"_s, u"backup"_s, u"rename"_s, u"help"_s, u"navigation"_s}},
        {HelpTopic::support, "support", u"Help & Support", "questionmark.circle",
         {u"help"_s, u"support"_s, u"contact"_s, u"email"_s, u"website"_s, u"problem"_s, u"fault"_s,
          u"unexpected"_s}},
    }};
    return table;
}

const TopicInfo &info(HelpTopic topic)
{
    return topicTable().at(static_cast<std::size_t>(topic));
}

// The comparison form of a text: canonically composed, then lower-cased.
QString searchForm(const QString &text)
{
    // Composing first makes a decomposed letter (base letter plus combining accent) equal the
    // precomposed one. Accents are kept, so "e" does not find "é".
    return text.normalized(QString::NormalizationForm_C).toLower();
}

// The title and keywords joined by single spaces, in comparison form; built once per topic.
const QString &searchText(HelpTopic topic)
{
    // Built once in row order, so index n holds the text of the topic whose value is n. A
    // mixed-case keyword such as "afIAP" is lower-cased here, so "afiap" finds it.
    static const QList<QString> texts = [] {
        QList<QString> result;
        for (const TopicInfo &entry : topicTable())
            result.append(searchForm(QString::fromUtf16(entry.title) + u' ' + entry.keywords.join(u' ')));
        return result;
    }();
    return texts.at(static_cast<qsizetype>(topic));
}

// The query's terms: split at any white space, empty pieces dropped.
QStringList terms(const QString &query)
{
    QStringList result;
    const QString text = searchForm(query);
    qsizetype start = -1;
    // The loop runs one past the end so that the last term is flushed. For "  PSA  path ", "psa"
    // ends at the space after it and "path" ends at i == size. Runs of spaces only reset start, so
    // no empty term is produced.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool boundary = i == text.size() || text.at(i).isSpace();
        if (boundary && start >= 0) {
            result.append(text.mid(start, i - start));
            start = -1;
        } else if (!boundary && start < 0) {
            start = i;
        }
    }
    return result;
}

// Each term may match anywhere as a substring: "back" finds "backup", and "up restore" matches
// Backup & Restore. An empty term list matches every topic.
bool matchesTerms(HelpTopic topic, const QStringList &queryTerms)
{
    const QString &text = searchText(topic);
    for (const QString &term : queryTerms) {
        if (!text.contains(term))
            return false;
    }
    return true;
}

} // namespace

QString rawValue(HelpTopic topic)
{
    return QString::fromUtf16(info(topic).title);
}

template <> const QList<HelpTopic> &allCases<HelpTopic>()
{
    // Taken from the table rather than listed separately, so the sidebar order cannot drift from
    // the table's row order.
    static const QList<HelpTopic> cases = [] {
        QList<HelpTopic> result;
        for (const TopicInfo &entry : topicTable())
            result.append(entry.topic);
        return result;
    }();
    return cases;
}

namespace HelpTopics {

QString caseName(HelpTopic topic)
{
    return QString::fromLatin1(info(topic).caseName);
}

QString symbol(HelpTopic topic)
{
    return QString::fromLatin1(info(topic).symbol);
}

const QStringList &keywords(HelpTopic topic)
{
    return info(topic).keywords;
}

bool matches(HelpTopic topic, const QString &query)
{
    return matchesTerms(topic, terms(query));
}

// The query is split once and reused for every topic. For "fiap" the result is Distinctions, FIAP,
// then Applications & Reports, since only their title or keywords contain "fiap".
QList<HelpTopic> filteredTopics(const QString &query)
{
    const QStringList queryTerms = terms(query);
    QList<HelpTopic> result;
    for (HelpTopic topic : allCases<HelpTopic>()) {
        if (matchesTerms(topic, queryTerms))
            result.append(topic);
    }
    return result;
}

} // namespace HelpTopics
