// The reader's block scan gives the same answer as the byte-at-a-time one, everywhere.
#include "simd/scan.h"

#include "tests/support/test_random.h"
#include "xml/chars.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace langexport {
namespace {

TEST(XmlScan, BlockScanMatchesByteScan) {
  // Buffers of every small length, filled mostly with plain ASCII and now and then a byte
  // that stops the scan, checked from every start position.
  testing::TestRandom next{12345};
  // The scan takes three stop bytes, so a search for a single one, as in the last two rows, passes
  // it three times.
  const char stops[][3] = {{'<', '&', ']'}, {'"', '&', '<'}, {'\'', '&', '<'}, {'-', '-', '-'}, {'?', '?', '?'}};
  // This holds the stops of all rows, so a byte that ends one scan is ordinary text to another. A
  // brace list adds no terminator, so sizeof counts exactly these sixteen bytes, the NUL included.
  const char rare[] = {'<', '&', ']', '"', '\'', '-', '?', '\r', '\t', '\n', '\x01', '\x7F', '\x80', '\xE4', '\xFF', '\0'};
  for (int round = 0; round < 300; ++round) {
    // Lengths run from 0 to 69, so an empty buffer can come up too.
    std::string buffer(static_cast<std::size_t>(next() % 70), 'a');
    for (char& c : buffer) {
      // The usual bytes run from 0x20 to 0x7E. That range holds the stop characters as well, so
      // stops turn up somewhat more often than one time in eight.
      c = next() % 8 == 0 ? rare[next() % sizeof rare] : static_cast<char>(0x20 + next() % 0x5F);
    }
    for (const auto& stop : stops) {
      // The last start is the buffer's end, where no byte is left to read and both scans must
      // still agree.
      for (std::size_t i = 0; i <= buffer.size(); ++i) {
        ASSERT_EQ(skipPlain(buffer.data(), i, buffer.size(), stop[0], stop[1], stop[2]),
                  skipPlainBytewise(buffer.data(), i, buffer.size(), stop[0], stop[1], stop[2]))
            << "round " << round << " from " << i;
      }
    }
  }
}

TEST(XmlScan, SpaceRunMatchesByteScan) {
  // Runs of white space of every small length, broken now and then by another byte.
  testing::TestRandom next{777};
  const char blanks[] = {' ', '\t', '\n', '\r'};
  // The vertical tab and form feed are here because C's isspace accepts them while XML white space
  // is only the four bytes in blanks.
  const char others[] = {'<', 'a', '\0', '\x0B', '\x0C', '\x80', '\xE3', '\xFF', '&'};
  for (int round = 0; round < 400; ++round) {
    std::string buffer(static_cast<std::size_t>(next() % 70), ' ');
    for (char& c : buffer) c = next() % 12 == 0 ? others[next() % sizeof others] : blanks[next() % sizeof blanks];
    for (std::size_t i = 0; i <= buffer.size(); ++i) {
      // The scans report a flag as well as a position. Both flags start false for each start
      // position, so nothing set by an earlier call can hide a difference.
      bool fast = false;
      bool slow = false;
      ASSERT_EQ(skipSpaceRun(buffer.data(), i, buffer.size(), fast),
                skipSpaceRunBytewise(buffer.data(), i, buffer.size(), slow))
          << "round " << round << " from " << i;
      ASSERT_EQ(fast, slow) << "round " << round << " from " << i;
    }
  }
}

TEST(XmlScan, FindEitherMatchesByteScan) {
  testing::TestRandom next{4242};
  const char rare[] = {'&', '\r', '\n', '\0', '\x80', '\xFF'};
  for (int round = 0; round < 300; ++round) {
    std::string buffer(static_cast<std::size_t>(next() % 70), 'a');
    for (char& c : buffer) c = next() % 10 == 0 ? rare[next() % sizeof rare] : static_cast<char>(0x20 + next() % 0x5F);
    for (std::size_t i = 0; i <= buffer.size(); ++i) {
      ASSERT_EQ(findEither(buffer.data(), i, buffer.size(), '\r', '&'),
                findEitherBytewise(buffer.data(), i, buffer.size(), '\r', '&'))
          << "round " << round << " from " << i;
      // Giving the same byte twice turns the search into one for a single byte. An '&' ahead of
      // the '\r', which ended the search above, must now be passed over.
      ASSERT_EQ(findEither(buffer.data(), i, buffer.size(), '\r', '\r'),
                findEitherBytewise(buffer.data(), i, buffer.size(), '\r', '\r'))
          << "round " << round << " from " << i;
    }
  }
}

TEST(XmlScan, ByteCountMatchesByteScan) {
  testing::TestRandom next{2718};
  for (int round = 0; round < 300; ++round) {
    std::string buffer(static_cast<std::size_t>(next() % 90), 'a');
    // About a quarter of the bytes are certain newlines and the rest take any value, so bytes
    // above 0x7F are common here.
    for (char& c : buffer) c = next() % 4 == 0 ? '\n' : static_cast<char>(next() % 256);
    for (std::size_t i = 0; i <= buffer.size(); ++i) {
      // Moving the start also shortens the count, down to zero bytes at the buffer's end.
      const std::size_t n = buffer.size() - i;
      ASSERT_EQ(countByte(buffer.data() + i, n, '\n'), countByteBytewise(buffer.data() + i, n, '\n'))
          << "round " << round << " from " << i;
      // Where char is signed, 0xFF is negative, so a comparison that widens only one side would
      // miscount it.
      ASSERT_EQ(countByte(buffer.data() + i, n, '\xFF'), countByteBytewise(buffer.data() + i, n, '\xFF'))
          << "round " << round << " from " << i;
    }
  }
}

TEST(XmlScan, TextScanMatchesByteScan) {
  // Plain ASCII mixed with UTF-8 sequences, whole, cut short or broken, often long runs of
  // Chinese, from every start position.
  testing::TestRandom next{99};
  const char* common[] = {"\xE4\xB8\xAD", "\xEF\xBC\x8C", "\xE3\x80\x82", "\xEE\x80\x80"};
  // Whole sequences of two, three and four bytes stand beside cut ones, lone continuation bytes
  // and ASCII stops, so a fault can directly follow valid text.
  const char* rare[] = {"\xC2\xB7", "\xEF\xBF\xBE", "\xEF\xBF\xBD", "\xED\xA0\x80", "\xED\x9F\xBF", "\xE0\xA4\x85",
                        "\xF0\x9F\x98\x80", "\xE4\xB8", "\xE4", "\x80", "\xBF\xBF", "\xC0\xAF", "\xFF", "<", "&",
                        "]", "\r", "\x01", "\t", "\n"};
  for (int round = 0; round < 1500; ++round) {
    // This is how many of the 20 rolls pick a common piece: 19 gives 95 percent and long runs, 10
    // gives half, and 1 leaves mostly ASCII.
    const std::uint32_t chinese = round % 3 == 0 ? 19 : round % 3 == 1 ? 10 : 1;
    std::string buffer;
    const std::size_t parts = next() % 50;
    for (std::size_t k = 0; k < parts; ++k) {
      const std::uint32_t roll = next() % 20;
      if (roll < chinese) {
        buffer += common[next() % std::size(common)];
      } else if (roll == 19 || next() % 4 == 0) {
        buffer += rare[next() % std::size(rare)];
      } else {
        buffer += static_cast<char>(0x20 + next() % 0x5F);
      }
    }
    // Positions count bytes, not characters, so many starts fall inside a sequence, and the scans
    // must agree there too.
    for (std::size_t i = 0; i <= buffer.size(); ++i) {
      ASSERT_EQ(skipText(buffer.data(), i, buffer.size()),
                skipTextBytewise(buffer.data(), i, buffer.size()))
          << "round " << round << " from " << i;
    }
  }
}

TEST(XmlScan, TextScanPassesOnlyAllowedCharacters) {
  // Every three-byte sequence it passes over is one character that XML allows.
  for (int b0 = 0x80; b0 < 0x100; ++b0) {
    for (int b1 = 0; b1 < 0x100; ++b1) {
      // The third byte is tried at and around the edges of the continuation range 0x80 to 0xBF,
      // which keeps the test at 128 * 256 * 10 sequences.
      for (const int b2 : {0x00, 0x41, 0x7F, 0x80, 0x8C, 0xBD, 0xBE, 0xBF, 0xC0, 0xFF}) {
        // The initializer list keeps zero bytes, where a char pointer would end the string at the
        // first one.
        const std::string text = {static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2)};
        // Zero means the scan stopped on the first byte and passed nothing, so there is nothing to
        // check.
        if (skipTextBytewise(text.data(), 0, text.size()) == 0) continue;
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        char32_t c = 0;
        // Asking for exactly 3 also fails the test if the scan passed over a shorter sequence.
        ASSERT_EQ(readUtf8(p, p + text.size(), c), 3u) << b0 << " " << b1 << " " << b2;
        ASSERT_TRUE(isXmlChar(c)) << b0 << " " << b1 << " " << b2;
      }
    }
  }
}

TEST(XmlScan, StopsOnEveryByteClass) {
  for (int b = 0; b < 256; ++b) {
    // The byte under test stands at offset 20 of 41, so the scan must return 20 if it stops there
    // and 41 if it does not.
    const std::string buffer = std::string(20, 'x') + static_cast<char>(b) + std::string(20, 'x');
    // Carriage return, the other control characters and everything from 0x80 up stop the scan,
    // though none of them is among the three stops passed in.
    const bool plain = (b >= 0x20 && b < 0x7F && b != '<' && b != '&' && b != ']') || b == 0x7F || b == '\t' || b == '\n';
    EXPECT_EQ(skipPlain(buffer.data(), 0, buffer.size(), '<', '&', ']'), plain ? buffer.size() : 20u) << b;
  }
}

// The three scans agree everywhere: bytes drawn mostly from Chinese text, with every kind of
// stop, cut sequences and sequences across block edges.
TEST(XmlScan, TextStopsAgreeWithTheByteScan) {
  testing::TestRandom next{11};
  // Order matters: the first four pieces are the ones drawn most, so a new piece belongs after
  // them.
  const std::vector<std::string> pieces = {"中", "文", "，", "·", "é", "😀", "\xEF\xBF\xBD", "\xEF\xBF\xBE", "\xED\x9F\xBF",
                                           "\xED\xA0\x80", "\xE0\xA0\x80", "\xE0\x80\x80", "\xE4\xB8", "\xB8", "\xFF",
                                           "a", "bc", " ", "<", "&", "]", "\t", "\n", "\r", "\x01", "\x7F"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int count = static_cast<int>(next() % 80);
    // Seven draws in ten take one of the first four pieces. The others take any of the 26, so
    // faults stay rare enough for long runs to form between them.
    for (int k = 0; k < count; ++k) text += pieces[next() % 100 < 70 ? next() % 4 : next() % pieces.size()];
    // Starts advance by 1 to 7 bytes, which samples the positions instead of trying each one and
    // still lands inside sequences.
    for (std::size_t i = 0; i <= text.size(); i += 1 + next() % 7) {
      const std::size_t expected = textStopBytewise(text.data(), i, text.size());
      ASSERT_EQ(textStop(text.data(), i, text.size()), expected) << round << " " << i;
      ASSERT_EQ(textStopWide(text.data(), i, text.size()), expected) << round << " " << i;
    }
  }
}

}  // namespace
}  // namespace langexport
