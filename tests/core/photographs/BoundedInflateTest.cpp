/*
 * Checks that BoundedInflate::inflate unpacks zlib and gzip data up to a byte cap. At the cap it
 * reports inflated with every byte; one byte under the cap it reports tooLarge, keeps only cap
 * bytes, yet counts the full total. With keeping turned off it counts without storing anything.
 * Gzip members that follow one another are read in turn under one shared cap, and input that is
 * cut short, not compressed or empty reports damaged.
 */
#include <gtest/gtest.h>

#include "core/platform/PhotographFilesTestSupport.h"
#include "photographs/BoundedInflate.h"

namespace BoundedInflateTests {

using BoundedInflate::Outcome;
using BoundedInflate::Wrapping;
using PhotographFiles::deflated;

TEST(BoundedInflateTest, InflatesUpToTheCapAndStopsOnePast)
{
    // Ten million bytes of zeros in about ten kilobytes, for both wrappings.
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "zlib");
        const QByteArray compressed = deflated({}, QByteArray(1, '\0'), 10'000'000, {}, gzip);
        const Wrapping wrapping = gzip ? Wrapping::gzip : Wrapping::zlib;
        const BoundedInflate::Result whole = BoundedInflate::inflate(compressed, wrapping, 10'000'000);
        EXPECT_EQ(whole.outcome, Outcome::inflated);
        EXPECT_EQ(whole.bytes, QByteArray(10'000'000, '\0'));
        EXPECT_EQ(whole.inflatedBytes, 10'000'000);

        const BoundedInflate::Result capped = BoundedInflate::inflate(compressed, wrapping, 9'999'999);
        EXPECT_EQ(capped.outcome, Outcome::tooLarge);
        EXPECT_EQ(capped.bytes.size(), 9'999'999);
        // inflatedBytes counts all 10,000,000 bytes, one past what was kept, so it is not bounded
        // by the cap.
        EXPECT_EQ(capped.inflatedBytes, 10'000'000);

        // Counted without being kept.
        const BoundedInflate::Result counted =
            BoundedInflate::inflate(compressed, wrapping, 10'000'000, false);
        EXPECT_EQ(counted.outcome, Outcome::inflated);
        EXPECT_TRUE(counted.bytes.isEmpty());
        EXPECT_EQ(counted.inflatedBytes, 10'000'000);
    }
}

TEST(BoundedInflateTest, ReadsGzipMembersOneAfterAnotherAndSaysWhenAStreamIsDamaged)
{
    const QByteArray first = deflated("first ", {}, 0, {}, true);
    const QByteArray second = deflated("second", {}, 0, {}, true);
    const BoundedInflate::Result members = BoundedInflate::inflate(first + second, Wrapping::gzip, 100);
    EXPECT_EQ(members.outcome, Outcome::inflated);
    EXPECT_EQ(members.bytes, "first second");

    // The cap counts over every member.
    EXPECT_EQ(BoundedInflate::inflate(first + second, Wrapping::gzip, 11).outcome, Outcome::tooLarge);

    const QByteArray whole = deflated("a stream cut short", {}, 0, {}, false);
    // Cutting five bytes removes the four-byte checksum trailer and one more, so the stream cannot
    // end.
    EXPECT_EQ(BoundedInflate::inflate(whole.left(whole.size() - 5), Wrapping::zlib, 100).outcome,
              Outcome::damaged);
    EXPECT_EQ(BoundedInflate::inflate("not compressed at all", Wrapping::zlib, 100).outcome,
              Outcome::damaged);
    // Empty input counts as damaged, not as an empty result.
    EXPECT_EQ(BoundedInflate::inflate({}, Wrapping::gzip, 100).outcome, Outcome::damaged);
}

} // namespace BoundedInflateTests
