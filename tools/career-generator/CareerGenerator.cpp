/*
 * Builds a synthetic backup document from one seeded QRandomGenerator. generate() first creates
 * the master images, with their added dates spread evenly over a fixed span of days. It then makes
 * salons one at a time with makeSalon(), moving each closing day forward in step with the entries
 * made so far, and fills each salon with entries that point to an earlier image and to the salon
 * by id. Every id, name, date and result comes from that one generator in a fixed order of draws,
 * so adding, removing or reordering any draw changes everything after it for the same seed.
 */
#include "CareerGenerator.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

#include "models/Vocabulary.h"

namespace {

using namespace Qt::Literals::StringLiterals;

// The weights are relative and sum to 97 across the list, so England's 14 gives it about one salon
// in seven.
struct SalonCountry {
    QString name;
    // Weight in the career: a British photographer enters home salons most often.
    int weight;
};

const QList<SalonCountry> &countries()
{
    static const QList<SalonCountry> list = {
        {u"England"_s, 14}, {u"Scotland"_s, 5}, {u"Wales"_s, 4}, {u"Ireland"_s, 4}, {u"Serbia"_s, 8},
        {u"India"_s, 7}, {u"United States"_s, 6}, {u"Germany"_s, 4}, {u"France"_s, 4}, {u"Italy"_s, 4},
        {u"Spain"_s, 3}, {u"Greece"_s, 3}, {u"Cyprus"_s, 3}, {u"Bosnia and Herzegovina"_s, 4},
        {u"Croatia"_s, 3}, {u"Slovenia"_s, 3}, {u"Austria"_s, 2}, {u"China"_s, 3}, {u"Türkiye"_s, 3},
        {u"Australia"_s, 2}, {u"Canada"_s, 2}, {u"Belgium"_s, 2}, {u"Hungary"_s, 2}, {u"Romania"_s, 2},
    };
    return list;
}

// Word lists for pick(). A salon name joins a place, a kind and the closing year, e.g. "Danube
// Photo Circuit 2019"; an image title joins an adjective and a noun.
const QStringList placeNames = {
    u"Danube"_s, u"Adriatic"_s, u"Golden Ring"_s, u"Northern Lights"_s, u"Balkan"_s, u"Celtic"_s,
    u"Silver Coast"_s, u"Highland"_s, u"Riverside"_s, u"Old Town"_s, u"Pennine"_s, u"Atlantic"_s,
    u"Lakeland"_s, u"Bay of Light"_s, u"Crossroads"_s, u"Emerald"_s, u"Sunrise"_s, u"Harbour"_s,
};
const QStringList salonKinds = {
    u"International Salon"_s, u"Photo Circuit"_s, u"International Exhibition of Photography"_s,
    u"Digital Circuit"_s, u"Photographic Salon"_s, u"Photo Awards"_s,
};
const QStringList adjectives = {
    u"Misty"_s, u"Golden"_s, u"Silent"_s, u"Lonely"_s, u"Winter"_s, u"Morning"_s, u"Last"_s, u"Red"_s,
    u"Blue"_s, u"Dancing"_s, u"Hidden"_s, u"Wild"_s, u"Old"_s, u"Evening"_s, u"Frozen"_s, u"Little"_s,
};
const QStringList nouns = {
    u"Heron"_s, u"Harbour"_s, u"Light"_s, u"Dancer"_s, u"Fisherman"_s, u"Fox"_s, u"Tree"_s, u"Bridge"_s,
    u"Market"_s, u"Portrait"_s, u"Storm"_s, u"Owl"_s, u"Lighthouse"_s, u"Window"_s, u"Road"_s, u"Kingfisher"_s,
};
const QStringList customClasses = {u"Macro"_s, u"Still Life"_s, u"Travel"_s, u"Sport"_s, u"Wildlife"_s};

// Picks an item by weight.
template <typename Item>
const Item &weighted(QRandomGenerator &random, const QList<std::pair<Item, int>> &items)
{
    // Draws a number below the sum of the weights, then walks the list, subtracting each weight
    // until the pick falls inside one. With resultWeights(), which total 972, a pick of 600 passes
    // rejected (560), leaving 40, and lands on acceptance (330). The list must be non-empty with a
    // positive total.
    int total = 0;
    for (const auto &item : items)
        total += item.second;
    int pick = int(random.bounded(total));
    for (const auto &item : items) {
        if (pick < item.second)
            return item.first;
        pick -= item.second;
    }
    return items.last().first;
}

bool chance(QRandomGenerator &random, int percent)
{
    // Draws 0 to 99, so a percent of 30 is true for 30 of the 100 values. Each call uses one draw
    // whatever the result.
    return int(random.bounded(100)) < percent;
}

QString pick(QRandomGenerator &random, const QStringList &list)
{
    return list.at(int(random.bounded(int(list.size()))));
}

QString identifier(QRandomGenerator &random)
{
    // A version-4 UUID from the seeded generator, so that the same seed gives the same ids.
    quint64 high = random.generate64();
    quint64 low = random.generate64();
    // Sets the UUID version nibble, bits 12 to 15 of the high half, to 4. In the printed form this
    // is the first digit of the third group.
    high = (high & ~0xF000ULL) | 0x4000ULL;
    // Sets the top two bits of the low half to the binary 10 variant, so the fourth group starts
    // with 8, 9, A or B.
    low = (low & ~(0xC000ULL << 48)) | (0x8000ULL << 48);
    const QString hex = u"%1%2"_s.arg(high, 16, 16, QChar(u'0')).arg(low, 16, 16, QChar(u'0')).toUpper();
    return u"%1-%2-%3-%4-%5"_s.arg(hex.left(8), hex.mid(8, 4), hex.mid(12, 4), hex.mid(16, 4), hex.mid(20));
}

QDateTime utc(QDate day, int hour = 12)
{
    return QDateTime(day, QTime(hour, 0), Qt::UTC);
}

const QList<std::pair<EntryClass, int>> &classWeights()
{
    // These weights total 100, so each is the percentage of entries in that class.
    static const QList<std::pair<EntryClass, int>> weights = {
        {EntryClass::openColour, 30}, {EntryClass::openMono, 20}, {EntryClass::nature, 18},
        {EntryClass::photojournalism, 6}, {EntryClass::portrait, 6}, {EntryClass::scapes, 6},
        {EntryClass::creative, 4}, {EntryClass::people, 3}, {EntryClass::architecture, 2},
        {EntryClass::street, 3}, {EntryClass::other, 2},
    };
    return weights;
}

// The weights sum to 972. Rejected and acceptance take 890 of them; the remaining 82 are split
// among mentions, ribbons, medals and the other distinctions.
const QList<std::pair<EntryStatus, int>> &resultWeights()
{
    // Most entries are rejected, about a third accepted, a few awarded.
    static const QList<std::pair<EntryStatus, int>> weights = {
        {EntryStatus::rejected, 560}, {EntryStatus::acceptance, 330}, {EntryStatus::honourableMention, 35},
        {EntryStatus::certificate, 10}, {EntryStatus::diploma, 6}, {EntryStatus::fiapRibbon, 8},
        {EntryStatus::iaapRibbon, 4}, {EntryStatus::fiapBronzeMedal, 5}, {EntryStatus::fiapSilverMedal, 4},
        {EntryStatus::fiapGoldMedal, 3}, {EntryStatus::iaapBronzeMedal, 2}, {EntryStatus::iaapSilverMedal, 2},
        {EntryStatus::iaapGoldMedal, 1}, {EntryStatus::trophy, 2},
    };
    return weights;
}

// Print entries take the print path for their tone: monochrome for openMono, colour otherwise.
// Projected entries are mapped by class. Only scapes toss a coin, between travel-documentary and
// colour, so only that branch uses a random draw.
PSAStarPath starPath(EntryClass entryClass, bool print, QRandomGenerator &random)
{
    if (print)
        return entryClass == EntryClass::openMono ? PSAStarPath::printMonochrome : PSAStarPath::printColour;
    switch (entryClass) {
    case EntryClass::nature:
        return PSAStarPath::nature;
    case EntryClass::photojournalism:
        return PSAStarPath::photojournalism;
    case EntryClass::openMono:
        return PSAStarPath::pidMonochrome;
    case EntryClass::scapes:
        return chance(random, 50) ? PSAStarPath::photoTravelDocumentary : PSAStarPath::pidColour;
    default:
        return PSAStarPath::pidColour;
    }
}

// The salon's dates are counted from the closing day, and its reference numbers are derived from
// serial, the salon's running number in the career.
SalonRecord makeSalon(QRandomGenerator &random, QDate closing, int serial)
{
    QList<std::pair<QString, int>> countryWeights;
    for (const SalonCountry &country : countries())
        countryWeights.append({country.name, country.weight});
    const QString country = weighted(random, countryWeights);
    // Ireland is not in this test, so only these three countries get the British patronage odds
    // and the chance of BPE and UKICPG patronage.
    const bool british = country == u"England" || country == u"Scotland" || country == u"Wales";
    const int year = closing.year();

    SalonRecord salon;
    salon.id = identifier(random);
    salon.name = u"%1 %2 %3"_s.arg(pick(random, placeNames), pick(random, salonKinds)).arg(year);
    salon.countryValue = country;
    salon.closingDate = utc(closing, 23);
    // Judging falls 5 to 9 days after closing and results 14 to 23 days after. Each is left unset
    // in a minority of salons.
    if (chance(random, 90))
        salon.judgingDate = utc(closing.addDays(5 + random.bounded(5)));
    if (chance(random, 85))
        salon.resultsDate = utc(closing.addDays(14 + random.bounded(10)));
    salon.hasFIAPPatronage = chance(random, british ? 35 : 75);
    // With serial 1234 and year 2019, the references below are 2019/534, 2019-2234, L190234,
    // IAAP-2019-034, 19/34 and UKICPG 2019-34, in that order.
    if (salon.hasFIAPPatronage)
        salon.fiapReference = u"%1/%2"_s.arg(year).arg(100 + serial % 800, 3, 10, QChar(u'0'));
    salon.hasPSAPatronage = chance(random, 55);
    if (salon.hasPSAPatronage)
        salon.psaReference = u"%1-%2"_s.arg(year).arg(1000 + serial % 9000);
    salon.hasGPUPatronage = chance(random, british ? 10 : 35);
    if (salon.hasGPUPatronage)
        salon.gpuReference = u"L%1%2"_s.arg(year % 100, 2, 10, QChar(u'0')).arg(serial % 1000, 4, 10, QChar(u'0'));
    salon.hasIAAPPatronage = chance(random, 15);
    if (salon.hasIAAPPatronage)
        salon.iaapReference = u"IAAP-%1-%2"_s.arg(year).arg(serial % 100, 3, 10, QChar(u'0'));
    // The && skips the draw for non-British salons, so they use fewer random numbers than British
    // ones.
    salon.hasBPEPatronage = british && chance(random, 60);
    if (salon.hasBPEPatronage)
        salon.bpeReference = u"%1/%2"_s.arg(year % 100, 2, 10, QChar(u'0')).arg(serial % 200);
    salon.hasUKICPGPatronage = british && chance(random, 30);
    if (salon.hasUKICPGPatronage)
        salon.ukicpgReference = u"UKICPG %1-%2"_s.arg(year).arg(serial % 50);
    // One draw is split into bands: 0 to 81 gives International, 82 to 91 National, 92 to 96 Club
    // and 97 to 99 Interclub.
    const int scope = int(random.bounded(100));
    salon.iaapTypeValue = scope < 82 ? u"International"_s : scope < 92 ? u"National"_s : scope < 97 ? u"Club"_s
                                                                                                   : u"Interclub"_s;
    if (chance(random, 8))
        salon.notes = u"Catalogue received."_s;
    return salon;
}

// Uses its own generator seeded from seed, so drawing a photograph never moves the career's random
// sequence. The result is JPEG bytes at quality 85.
QByteArray drawPhotograph(quint32 seed, int width, int height)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    const QColor sky = QColor::fromHsv(int(random.bounded(360)), 80 + int(random.bounded(80)), 200);
    const QColor land = QColor::fromHsv(int(random.bounded(360)), 120, 90 + int(random.bounded(60)));
    const int horizon = height / 3 + int(random.bounded(height / 3));
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Sky rows are lightened most at the top, fading to none at the horizon. With a horizon of
        // 100, row 0 uses lighter(140) and row 50 uses lighter(120).
        const QColor base = y < horizon ? sky.lighter(100 + 40 * (horizon - y) / std::max(1, horizon)) : land;
        for (int x = 0; x < width; ++x) {
            const quint32 noise = random.generate();
            // Each channel takes its own 6-bit slice of one 32-bit draw, offset by 32, so it moves
            // by -32 to +31 before being clamped to 0..255.
            const auto shade = [&](int channel, int shift) {
                return std::clamp(channel + int((noise >> shift) & 0x3F) - 32, 0, 255);
            };
            line[x] = qRgb(shade(base.red(), 0), shade(base.green(), 8), shade(base.blue(), 16));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 200, 230));
    painter.setPen(Qt::NoPen);
    const int radius = height / 8;
    painter.drawEllipse(QPoint(int(random.bounded(width)), horizon / 2), radius, radius);
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

} // namespace

namespace CareerGenerator {

QByteArray photograph(quint32 seed, qint64 approximateBytes)
{
    // A noisy landscape; its size is estimated from the pixel count, and drawn once more at a
    // corrected size when the first estimate is far off.
    double bytesPerPixel = 0.4;
    QByteArray bytes;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // With the default 16384 bytes, the first pass assumes 0.4 bytes per pixel: 40960 pixels,
        // width 233 and height 175, for a 4:3 shape. The measured bytes per pixel then replace the
        // guess. A second image, if needed, is returned whatever its size. Small targets are held
        // to at least 64 by 48.
        const double pixels = std::max<double>(64.0 * 48.0, double(approximateBytes) / bytesPerPixel);
        const int width = std::max(64, int(std::sqrt(pixels * 4.0 / 3.0)));
        const int height = std::max(48, int(pixels / width));
        bytes = drawPhotograph(seed, width, height);
        bytesPerPixel = double(bytes.size()) / (double(width) * height);
        const double ratio = double(bytes.size()) / double(std::max<qint64>(1, approximateBytes));
        if (ratio > 0.8 && ratio < 1.25)
            break;
    }
    return bytes;
}

BackupDocument generate(const CareerOptions &options)
{
    QRandomGenerator random(options.seed);
    BackupDocument document;
    document.formatVersion = 1;
    document.backupID = QUuid::fromString(identifier(random));
    document.createdAt = utc(QDate(2026, 6, 1));
    document.appName = u"Velorine"_s;
    document.appVersion = u"1.0"_s;
    document.appBuild = u"1"_s;
    document.systemVersion = u"Velorine career generator"_s;

    // A negative entry count becomes 0, which produces no salons and no entries.
    const qint64 entryCount = std::max<qint64>(0, options.entries);
    // With 1000 entries and no image count this gives 50 images. Fewer than 40 entries still give
    // one image.
    const qint64 imageCount = options.images > 0 ? options.images : std::max<qint64>(1, entryCount / 20);
    const QDate firstDay(2012, 1, 15);
    const QDate lastDay(2026, 5, 20);
    const qint64 span = firstDay.daysTo(lastDay);

    document.images.reserve(imageCount);
    for (qint64 i = 0; i < imageCount; ++i) {
        ImageRecord image;
        image.id = identifier(random);
        image.title = u"%1 %2"_s.arg(pick(random, adjectives), pick(random, nouns));
        if (chance(random, 30))
            image.title += u" %1"_s.arg(1 + random.bounded(9));
        image.originalFilename = u"IMG_%1.jpg"_s.arg(1000 + i, 5, 10, QChar(u'0'));
        // Only the first options.photographs images get a photograph. Each is seeded from the
        // options' seed and the image index rather than from random.
        if (i < options.photographs)
            image.thumbnailData = photograph(options.seed * 7919u + quint32(i), options.photographBytes);
        if (chance(random, 10))
            image.notes = u"Shot on a tripod at first light."_s;
        // Image i of n is added span * i / n days after the first day. With 50 images, each step
        // is about 105 days.
        image.dateAdded = utc(firstDay.addDays(span * i / std::max<qint64>(1, imageCount)), 9);
        document.images.append(std::move(image));
    }

    // Salons one after another through the years; each takes a few sections and a few images in
    // each, until the wanted number of entries is reached.
    document.entries.reserve(entryCount);
    int serial = 0;
    while (document.entries.size() < entryCount) {
        // The closing day advances in proportion to the entries made so far, plus 0 to 19 days of
        // jitter. This lets the salons cover the whole span whatever the entry count.
        const double progress = double(document.entries.size()) / double(std::max<qint64>(1, entryCount));
        const QDate closing = firstDay.addDays(qint64(progress * span) + random.bounded(20));
        SalonRecord salon = makeSalon(random, closing, ++serial);
        // Whether this salon gives scores, and on which scale, is decided once for all its
        // entries.
        const bool scored = chance(random, 60);
        const int scoreScale = chance(random, 50) ? 30 : 15;
        // Entries of salons whose results date is unset or falls after the document's creation
        // stay pending and get no score.
        const bool resultsOut = salon.resultsDate && *salon.resultsDate < document.createdAt;
        const int sections = 1 + int(random.bounded(4));
        // Images entered in this salon come from those added before it closed.
        const qint64 available = std::clamp<qint64>(
            imageCount * (firstDay.daysTo(closing) + 60) / std::max<qint64>(1, span), 1, imageCount);
        // Both loops stop as soon as the wanted count is reached. The last salon may therefore
        // have fewer sections or entries, and it is still appended.
        for (int s = 0; s < sections && document.entries.size() < entryCount; ++s) {
            const EntryClass entryClass = weighted(random, classWeights());
            const bool print = chance(random, 12);
            const int perSection = 1 + int(random.bounded(4));
            for (int k = 0; k < perSection && document.entries.size() < entryCount; ++k) {
                // The reference stays valid because images is not changed while entries are made.
                const ImageRecord &image = document.images.at(qsizetype(random.bounded(available)));
                EntryRecord entry;
                entry.id = identifier(random);
                // One entry in twenty carries its title in capitals, which then differs from its
                // image's title.
                entry.submittedTitle = chance(random, 95) ? image.title : image.title.toUpper();
                entry.entryClassValue = rawValue(entryClass);
                entry.customEntryClass = entryClass == EntryClass::other ? pick(random, customClasses) : QString();
                if (salon.hasPSAPatronage) {
                    const PSAStarPath path = starPath(entryClass, print, random);
                    entry.psaStarPathValue = rawValue(path);
                    entry.psaDivisionValue = rawValue(*division(path));
                } else {
                    entry.psaStarPathValue = rawValue(PSAStarPath::notApplicable);
                }
                const EntryStatus status = resultsOut ? weighted(random, resultWeights()) : EntryStatus::pending;
                entry.statusValue = rawValue(status);
                if (scored && resultsOut) {
                    // Rejected entries score from a third to two thirds of the scale, and others
                    // from two thirds to the full scale. On the 30 scale that is 10 to 20 and 20
                    // to 30; on the 15 scale it is 5 to 10 and 10 to 15.
                    const int base = status == EntryStatus::rejected ? scoreScale / 3 : scoreScale * 2 / 3;
                    entry.score = base + qint64(random.bounded(scoreScale / 3 + 1));
                }
                entry.imageTypeValue = print ? u"Pr"_s : u"PI"_s;
                entry.entryDate = utc(closing.addDays(-1 - random.bounded(30)), 20);
                if (chance(random, 3))
                    entry.notes = u"Catalogue page %1."_s.arg(1 + random.bounded(200));
                entry.imageID = image.id;
                entry.salonID = salon.id;
                document.entries.append(std::move(entry));
            }
        }
        // The salon is appended after its entries, which refer to it only by id.
        document.salons.append(std::move(salon));
    }
    return document;
}

} // namespace CareerGenerator
