/*
 * Feeds WavFile with files built in memory from chunks, and through Load with files in a temporary
 * directory. The tests cover a full parse, a header-only parse that measures length without
 * samples, and the error text for files that are refused. Parse reports failure by returning false
 * and filling the error string, which the tests search for a telling phrase.
 */
#include "platform/WavFile.h"

#include <gtest/gtest.h>

#include "support/WavFixture.h"

using namespace pl;
using namespace pl::test;

TEST(WavFile, ReadsFormatLengthAndSamples) {
    const std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
    // Stereo, so three frames; a LIST chunk of odd size sits before the data, as editors
    // write it, and must be skipped with its pad byte.
    const Bytes bytes = Riff({Chunk("fmt ", FmtBody(1, 2, 22050, 16)), Chunk("LIST", Bytes{'a', 'b', 'c'}),
                              Chunk("data", SamplesBody(samples))});
    WavFile wav;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(bytes, wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sampleRate, 22050);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.frames, 3u);
    EXPECT_DOUBLE_EQ(wav.Seconds(), 3.0 / 22050);
    // The samples stay interleaved in file order; six values over two channels make the three
    // frames.
    EXPECT_EQ(wav.samples, samples);
}

TEST(WavFile, HeaderOnlyMeasuresWithoutDecoding) {
    // 8-bit and 24-bit files cannot be decoded here, but their length can still be read.
    struct Case {
        uint16_t bits;
        uint32_t dataBytes;
        uint32_t frames;
    };
    // Frames are the data bytes divided by the bytes per sample, as these files are mono: 4410 /
    // 1, 3000 / 3 and 88200 / 2.
    for (const Case c : {Case{8, 4410, 4410}, Case{24, 3 * 1000, 1000}, Case{16, 88200, 44100}}) {
        const Bytes bytes = Riff({Chunk("fmt ", FmtBody(1, 1, 44100, c.bits)), Chunk("data", Bytes(c.dataBytes, 0))});
        WavFile wav;
        std::string error;
        ASSERT_TRUE(WavFile::Parse(bytes, wav, error, /*headerOnly=*/true)) << c.bits << ": " << error;
        EXPECT_EQ(wav.frames, c.frames) << c.bits;
        EXPECT_TRUE(wav.samples.empty());
        // The same bytes parsed in full succeed only at 16 bits, so the header-only flag is what
        // let the other two through.
        EXPECT_EQ(WavFile::Parse(bytes, wav, error), c.bits == 16) << c.bits;
    }
}

TEST(WavFile, ExtensibleFormatCarriesPcmInItsSubFormat) {
    // 0xFFFE is the extensible format tag. It does not name the encoding itself, so the parser has
    // to look in the sub-format further on.
    Bytes fmt = FmtBody(0xFFFE, 1, 44100, 16);
    Put16(fmt, 22);      // extension size
    Put16(fmt, 16);      // valid bits
    Put32(fmt, 4);       // channel mask
    Put16(fmt, 1);       // sub-format: PCM ...
    fmt.resize(40, 0);   // ... and the rest of its GUID
    const Bytes bytes = Riff({Chunk("fmt ", fmt), Chunk("data", Bytes(200, 0))});
    WavFile wav;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(bytes, wav, error)) << error;
    EXPECT_EQ(wav.frames, 100u);
}

TEST(WavFile, RejectsMalformedFilesWithAReason) {
    const Bytes fmt = Chunk("fmt ", FmtBody(1, 1, 44100, 16));
    const Bytes data = Chunk("data", Bytes(8, 0));
    Bytes notWave = Riff({fmt, data});
    // Byte 8 is the first letter of WAVE, after the RIFF tag and the four-byte size.
    notWave[8] = 'A';
    Bytes badAlign = FmtBody(1, 2, 44100, 16);
    badAlign[12] = 3;  // block align of 3 bytes for 2 x 16 bits
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // Each reason is a fragment of the expected message, so the rest of the wording may change.
    // The 400 and 1000 passed to Chunk make the header claim more bytes than follow it.
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"not WAVE", notWave, "not a RIFF/WAVE"},
        {"float samples", Riff({Chunk("fmt ", FmtBody(3, 1, 44100, 32)), data}), "not integer PCM"},
        {"short fmt", Riff({Chunk("fmt ", Bytes(12, 0)), data}), "format chunk is truncated"},
        {"fmt past end", Riff({Chunk("fmt ", FmtBody(1, 1, 44100, 16), 400)}), "format chunk is truncated"},
        {"zero channels", Riff({Chunk("fmt ", FmtBody(1, 0, 44100, 16)), data}), "inconsistent"},
        {"odd block align", Riff({Chunk("fmt ", badAlign), data}), "inconsistent"},
        {"data first", Riff({data, fmt}), "before the format"},
        {"data past end", Riff({fmt, Chunk("data", Bytes(8, 0), 1000)}), "past the end"},
        {"no data", Riff({fmt}), "no data chunk"},
        {"no fmt", Riff({Chunk("LIST", Bytes(4, 0))}), "no format chunk"},
    };
    for (const Case& c : cases) {
        WavFile wav;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, wav, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// Parse sees only bytes, so Load has to add the file name, both when the file cannot be read and
// when its content is refused.
TEST(WavFile, LoadNamesTheFileInItsErrors) {
    TempDir dir;
    WavFile wav;
    std::string error;
    EXPECT_FALSE(WavFile::Load((dir.Path() / "missing.wav").string(), wav, error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;

    const auto bad = dir.Path() / "bad.wav";
    WriteBytes(bad, Bytes{'n', 'o', 'p', 'e'});
    EXPECT_FALSE(WavFile::Load(bad.string(), wav, error));
    EXPECT_NE(error.find("bad.wav: not a RIFF/WAVE"), std::string::npos) << error;

    const auto good = dir.Path() / "good.wav";
    WriteBytes(good, SilentWav(11025));
    ASSERT_TRUE(WavFile::Load(good.string(), wav, error)) << error;
    // 11025 silent frames lasting a quarter of a second means a rate of 44100.
    EXPECT_DOUBLE_EQ(wav.Seconds(), 0.25);
}
