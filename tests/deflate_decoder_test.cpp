// Our deflate decoder against hand-made streams (each block type, the longest match, the
// farthest distance, every way a stream is wrong) and against streams the deflate library
// writes, in rooms of every size: the same bytes and the same ending as inflateExact.
#include "zip/deflate_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/deflate_repeat.h"
#include "tests/support/library_deflate.h"
#include "tests/support/test_random.h"
#include "zip/inflate.h"

namespace langexport {
namespace {

// Bits written least significant first, as deflate packs them; Huffman codes go most
// significant bit first.
struct BitWriter {
  std::string bytes;
  // Zero means the last byte is full or there is none yet, so the next bit opens a new byte.
  unsigned used = 0;  // bits used of the last byte
  // Takes the low `count` bits of `value`, lowest first. A byte is added when its first bit
  // arrives, so a stream that ends on a byte boundary gets no stray zero byte, and unused high
  // bits of the last byte stay zero.
  void bits(unsigned value, unsigned count) {
    for (unsigned k = 0; k < count; ++k) {
      if (used == 0) bytes.push_back('\0');
      if ((value >> k) & 1) bytes.back() = static_cast<char>(bytes.back() | (1 << used));
      used = (used + 1) % 8;
    }
  }
  // Hands the bits to bits() one at a time from the top down, which reverses them within the byte:
  // code(0x30, 8) sends 0,0,1,1,0,0,0,0 and, from a byte boundary, gives the byte 0x0C.
  void code(unsigned value, unsigned count) {
    for (unsigned k = count; k-- > 0;) bits((value >> k) & 1, 1);
  }
  // Gives up what is left of the last byte, already zero, by making the next bit open a new one.
  // On a byte boundary it changes nothing.
  void align() { used = 0; }
};

// A fixed Huffman block's symbols.
struct FixedBlock {
  // A reference, so fixed and stored blocks can follow each other in one stream and carry on at
  // the same bit position.
  BitWriter& w;
  // The header is the final-block flag, then the two-bit type, 1 for fixed codes. Both are plain
  // numbers, hence bits() and not code().
  void begin(bool last) {
    w.bits(last ? 1 : 0, 1);
    w.bits(1, 2);
  }
  // The fixed code has four ranges, each counting up from its own first code: 'a' (97) is 0x30 +
  // 97 = 0x91 in 8 bits, 256 is seven zero bits, and 286 is 0xC6 in 8 bits. Symbols 286 and 287
  // can be written too, which the bad-stream cases need.
  void symbol(unsigned s) {
    if (s < 144) w.code(0x30 + s, 8);
    else if (s < 256) w.code(0x190 + s - 144, 9);
    else if (s < 280) w.code(s - 256, 7);
    else w.code(0xC0 + s - 280, 8);
  }
  void literals(const std::string& text) {
    // The unsigned char matters: a byte above 127 held in a signed char would turn into a huge
    // symbol number and fall into the last range.
    for (unsigned char c : text) symbol(c);
  }
  // Needs a length of 3 to 258 and a distance of 1 to 32768. The length symbol with its extra bits
  // goes first, then the distance symbol with its own, the order in which a decoder reads them.
  void match(unsigned length, unsigned distance) {
    static const unsigned lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const unsigned lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    // Searching from the top finds the largest base not above the length. Length 100 stops at base
    // 99, k = 22, so symbol 279 and the value 1 in four extra bits. Length 258 stops at once and
    // gets symbol 285 with no extra bits.
    unsigned k = 28;
    while (lengthBase[k] > length) --k;
    symbol(257 + k);
    w.bits(length - lengthBase[k], lengthExtra[k]);
    unsigned base = 1, d = 0;
    for (; d < 30; ++d) {
      // The first four distances have a symbol each; after that every pair of symbols has one more
      // extra bit than the pair before. Distance 9 is symbol 6 (base 9, two extra bits, value 0);
      // 32768 is symbol 29 (base 24577, thirteen extra bits, value 8191).
      const unsigned extra = d < 4 ? 0 : d / 2 - 1;
      if (distance < base + (1u << extra)) {
        w.code(d, 5);
        w.bits(distance - base, extra);
        return;
      }
      base += 1u << extra;
    }
  }
  void end() { symbol(256); }
};

// The text may be 65535 bytes at most, since its length goes into two bytes. The padding comes
// after the three header bits and before the length, because a stored block's length and bytes
// start on a byte boundary.
void storedBlock(BitWriter& w, const std::string& text, bool last) {
  w.bits(last ? 1 : 0, 1);
  w.bits(0, 2);
  w.align();
  const unsigned n = static_cast<unsigned>(text.size());
  w.bytes += static_cast<char>(n & 0xFF);
  w.bytes += static_cast<char>(n >> 8);
  // The length is followed by its complement, low byte first in both: five bytes give 05 00 FA FF.
  w.bytes += static_cast<char>(~n & 0xFF);
  w.bytes += static_cast<char>((~n >> 8) & 0xFF);
  w.bytes += text;
}

std::string stored(const std::string& text, bool last) {
  BitWriter w;
  storedBlock(w, text, last);
  return w.bytes;
}

std::string noise(std::size_t size, std::uint32_t seed) {
  testing::TestRandom random{seed};
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random());
  return out;
}

// A worksheet's look: rows of cells, numbers and shared-string indexes.
std::string sheetLike(std::size_t size) {
  std::string out;
  testing::TestRandom random{7};
  // Whole rows are added until the size is reached or passed, so the resize below can cut a row
  // anywhere but does not pad with zero bytes.
  for (unsigned row = 1; out.size() < size; ++row) {
    out += "<row r=\"" + std::to_string(row) + "\" spans=\"1:4\">";
    for (char column = 'A'; column <= 'D'; ++column) {
      out += "<c r=\"";
      out += column;
      out += std::to_string(row) + "\" t=\"s\"><v>" + std::to_string(random() % 5000) + "</v></c>";
    }
    out += "</row>";
  }
  out.resize(size);
  return out;
}

struct Inflated {
  std::string bytes;
  InflateStatus status;
  // Set by decode() alone; library() leaves it false, as inflateExact returns nothing but a
  // status.
  bool reservedSymbol = false;
};

// The whole stream through the decoder, `room` bytes at most at a time.
Inflated decode(const std::string& compressed, std::uint64_t size, std::size_t room) {
  DeflateDecoder decoder(compressed, size);
  Inflated out{{}, InflateStatus::Ok};
  // The room must be at least 1, because a produce() that gives 0 bytes is taken as the end of the
  // stream, good or bad.
  std::vector<char> buffer(room);
  for (;;) {
    const std::size_t given = decoder.produce(buffer.data(), room);
    if (given == 0) break;
    EXPECT_LE(given, room);
    out.bytes.append(buffer.data(), given);
    // Checked after each piece, so a decoder that runs past the declared size is noticed where it
    // happens, even if it ends with an error later.
    EXPECT_LE(out.bytes.size(), size);
  }
  EXPECT_TRUE(decoder.finished());
  EXPECT_EQ(decoder.produce(buffer.data(), room), 0u);  // and it stays over
  out.status = decoder.status();
  out.reservedSymbol = decoder.refusedReservedSymbol();
  return out;
}

// The bytes are handed on for an Ok stream alone; after a failure the buffer may still hold its
// zero filling, which is no result to compare.
Inflated library(const std::string& compressed, std::size_t size) {
  std::string out(size, '\0');
  const InflateStatus status = inflateExact(compressed, out.data(), size);
  return {status == InflateStatus::Ok ? out : std::string(), status};
}

// One byte and seven bytes force long matches to be split over many calls; the last room is larger
// than any hand-made stream's output.
const std::size_t kRooms[] = {1, 7, 4096, std::size_t{1} << 20};

struct Case {
  // Also used as a key: HandMadeStreams picks the two reserved-symbol cases by these names, so
  // rename them in both places.
  const char* name;
  std::string compressed;
  // When empty for an Ok stream, the test checks the length against `size` and leaves the content
  // to the comparison with the library.
  std::string expected;  // the bytes of an Ok stream
  std::uint64_t size;
  InflateStatus status;
  // Read as the Linux build's library reads it (an unused code bit, a repeat past the lengths,
  // no distance code); zlib refuses it.
  bool readsAnUnusedCode = false;
};

#ifdef _WIN32
constexpr bool kLibraryReadsUnusedCodes = false;
#else
constexpr bool kLibraryReadsUnusedCodes = true;
#endif

std::vector<Case> handMade() {
  std::vector<Case> cases;
  // Wraps what `write` puts in into one final fixed block, with its header and end symbol, so a
  // case lists just its literals and matches.
  auto fixed = [](auto write) {
    BitWriter w;
    FixedBlock block{w};
    block.begin(true);
    write(block);
    block.end();
    return w.bytes;
  };
  // Exactly as long as the farthest distance, and random, so that a copy from a slightly wrong
  // place shows in the bytes.
  const std::string far = noise(32768, 3);
  cases.push_back({"fixed literals", fixed([](FixedBlock& b) { b.literals("hello, world"); }), "hello, world", 12,
                   InflateStatus::Ok});
  // One literal and two matches give 1 + 258 + 258 = 517 bytes, each copied from the byte just
  // before it.
  cases.push_back({"longest match, distance 1", fixed([](FixedBlock& b) {
                     b.literals("x");
                     b.match(258, 1);
                     b.match(258, 1);
                   }),
                   std::string(517, 'x'), 517, InflateStatus::Ok});
  // Each match is longer than its distance and so reads bytes it has just written: the first
  // repeats "abcde" twenty times, the second turns the last "cde" into "cdecdecdecd". The size is
  // 5 + 100 + 11 + 30 = 146.
  cases.push_back({"overlapping matches", fixed([](FixedBlock& b) {
                     b.literals("abcde");
                     b.match(100, 5);
                     b.match(11, 3);
                     b.match(30, 9);
                   }),
                   "", 146, InflateStatus::Ok});
  // Every distance up to 33, each with lengths under, at and past its periods, and the longest.
  cases.push_back({"short distances", fixed([](FixedBlock& b) {
                     b.literals("abcdefg");
                     for (unsigned distance = 2; distance <= 33; ++distance) {
                       // The lengths add up to 429. With the seven literals after them each
                       // distance makes 436 bytes, and 32 distances plus the first seven bytes
                       // make 13959.
                       for (const unsigned length : {3u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 258u}) {
                         b.match(length, distance);
                       }
                       // Seven different letters end the periodic run, so the next distance has
                       // fresh bytes to copy and a copy from the wrong place does not look right
                       // by chance.
                       b.literals("xyzuvwq");
                     }
                   }),
                   "", 7 + 32 * (3 + 7 + 8 + 9 + 15 + 16 + 17 + 31 + 32 + 33 + 258 + 7), InflateStatus::Ok});
  cases.push_back({"distance 32768", fixed([&](FixedBlock& b) {
                     b.literals(far);
                     // Reaches the very first byte. The next match starts 258 bytes further on, so
                     // at the same distance it copies from offset 258.
                     b.match(258, 32768);
                     b.match(3, 32768);
                   }),
                   far + far.substr(0, 258) + far.substr(258, 3), 32768 + 261, InflateStatus::Ok});
  {
    BitWriter w;
    storedBlock(w, "plain ", false);
    FixedBlock b{w};
    b.begin(false);
    b.literals("coded");
    b.end();
    // The fixed block takes 3 + 40 + 7 = 50 bits, so this header begins inside a byte and the
    // decoder has padding to skip before the length.
    storedBlock(w, " tail", true);
    cases.push_back({"stored, fixed and stored again", w.bytes, "plain coded tail", 16, InflateStatus::Ok});
  }
  cases.push_back({"empty stored block", stored("", true), "", 0, InflateStatus::Ok});
  cases.push_back({"empty fixed block", fixed([](FixedBlock&) {}), "", 0, InflateStatus::Ok});
  cases.push_back({"longer than declared", fixed([](FixedBlock& b) { b.literals("abcdef"); }), "", 5, InflateStatus::Long});
  // The match would bring the output from 1 to 11 bytes where 8 are declared, so the limit falls
  // inside a match and not between symbols.
  cases.push_back({"a match past the declared size", fixed([](FixedBlock& b) {
                     b.literals("a");
                     b.match(10, 1);
                   }),
                   "", 8, InflateStatus::Long});
  cases.push_back({"stored past the declared size", stored("abcdef", true), "", 3, InflateStatus::Long});
  cases.push_back({"shorter than declared", fixed([](FixedBlock& b) { b.literals("abc"); }), "", 4, InflateStatus::Short});
  // Two bytes are out and the match goes back three. The declared 5 is what the stream would make,
  // so the size gives no other reason to fail.
  cases.push_back({"distance before the start", fixed([](FixedBlock& b) {
                     b.literals("ab");
                     b.match(3, 3);
                   }),
                   "", 5, InflateStatus::BadData});
  // The fixed code has a code for 286, but no length belongs to it. The declared 100 is far off,
  // so the size does not end the stream first.
  cases.push_back({"length symbol 286", fixed([](FixedBlock& b) {
                     b.literals("ab");
                     b.symbol(286);
                   }),
                   "", 100, InflateStatus::BadData});
  {
    BitWriter w;
    FixedBlock b{w};
    b.begin(true);
    b.literals("ab");
    // Length 3 with no extra bits, so the distance code follows directly.
    b.symbol(257);
    w.code(30, 5);  // distance symbol 30 means nothing
    b.end();
    cases.push_back({"distance symbol 30", w.bytes, "", 100, InflateStatus::BadData});
  }
  // Even for a declared size of 0 a stream needs one final block, so empty input is bad data and
  // not an empty text.
  cases.push_back({"no bytes at all", "", "", 0, InflateStatus::BadData});
  // Bit 0 is the final flag and the next two bits are both set, which makes type 3.
  cases.push_back({"block type 3", "\x07", "", 0, InflateStatus::BadData});
  {
    std::string bad = stored("abc", true);
    // Byte 0 is the header, bytes 1 and 2 the length, 3 and 4 its complement; for a length of 3
    // the low complement byte was 0xFC.
    bad[3] = 0;  // the length's complement is wrong
    cases.push_back({"stored length unchecked", bad, "", 3, InflateStatus::BadData});
  }
  // Five bytes go to the header, length and complement, so eight leave three of the six bytes
  // promised.
  cases.push_back({"stored cut short", stored("abcdef", true).substr(0, 8), "", 6, InflateStatus::BadData});
  // Twenty bytes are 160 bits; less the 3 header bits they hold 19 whole letters of the 40.
  cases.push_back({"fixed cut short", fixed([](FixedBlock& b) { b.literals(std::string(40, 'q')); }).substr(0, 20), "",
                   40, InflateStatus::BadData});
  // All three declared bytes are there, yet no block was marked as the last, so the stream is
  // unfinished and must not pass as Ok.
  cases.push_back({"no final block", [] {
                     BitWriter w;
                     FixedBlock b{w};
                     b.begin(false);
                     b.literals("abc");
                     b.end();
                     return w.bytes;
                   }(),
                   "", 3, InflateStatus::BadData});
  // A dynamic block whose lengths code leaves codes unused.
  {
    BitWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    // The three counts at zero stand for the least a dynamic block can declare: 257 literal and
    // length codes, 1 distance code and 4 code-length entries.
    w.bits(0, 5);
    w.bits(0, 5);
    w.bits(0, 4);
    // One of the four entries gets a one-bit code and the others none, so the other one-bit code
    // belongs to nothing.
    for (int k = 0; k < 4; ++k) w.bits(k == 3 ? 1 : 0, 3);
    cases.push_back({"incomplete lengths code", w.bytes + std::string(8, '\0'), "", 1, InflateStatus::BadData});
  }
  // A dynamic block whose distance code has one symbol, of one bit, and whose matches read the
  // bit that code leaves unused: read as that symbol.
  cases.push_back({"a distance code of one symbol, read by its unused bit",
                   std::string("\xed\xc4\x21\x0d\x00\x00\x08\x00\xb0\x48\x14\x60\x54\x62\xc3\x50\x9f\x10\xd8"
                               "\x4f\x3c\xa7\x37\x2a",
                               24) +
                       [] {
                         std::string body;
                         // Appending a bare literal stops at a zero byte. These three bytes have
                         // none; the literal before them has some and therefore gives its length,
                         // 24.
                         for (int k = 0; k < 14; ++k) body += "\x6d\xdb\xb6";
                         return body;
                       }() +
                       "\x6d\xfb\xfd\x01",
                   "", 30000, InflateStatus::Ok, true});
  // Found by the fuzzer: a dynamic block whose last code-length repeat runs past the lengths it
  // declares, read as if cut there.
  cases.push_back({"a code-length repeat past the last length, cut there",
                   std::string(
      "\xed\xc4\x21\x0d\x00\x00\x08\x00\xb0\x48\x14\x60\x54\x62\xc3\x50\x9f\x10\xd8\x5f\xad\xad\xad\xad"
      "\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad"
      "\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad"
      "\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\xad\x3c\xa7\x37\x2a\x6d\xdb\xb6\x6d\xdb\xb6"
      "\x6d\xdb\xb6\x6d\xdb\xcf\xb6\x6d\xdb\xb6\x6d\xe3\xb6\x6d\xdb\xb6\x6d\xdb\xb6\x6d\xdb\xb6\x6d\xbf"
      "\xb6\x6d\xdb\xb6\x6d\xdb\xb6\x00\x00\x00\x00\x7f\xff\xff\xff\x6d\xdb\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x68\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x0a\xb6\x6d\xdb\xb6\x6d\xfb\xfd\x39\x01",
                       254),
                   "", 34444, InflateStatus::Ok, true});
  // Found by the fuzzer: a dynamic block declaring no distance code at all, whose matches read
  // at distance 1.
  cases.push_back({"no distance code, its matches read at distance 1",
                   std::string(
      "\xed\xc4\x21\x0d\x00\x00\x08\x00\xb0\x48\x14\x60\x54\x62\xc3\x50\x9f\x10\xd8\x57\xcd\xff\xbc\xbc"
      "\x43\x43\x43\xc3\x43\x43\x43\xb4\x43\x43\x43\x43\x3f\xb6\x6d\xdb\x6d\xdb\x6d\xfb\x01\x00\x00\x00"
      "\x00\x00\x00\x28\xff\xff\xff\xff\x01",
                       57),
                   "", 68, InflateStatus::Ok, true});
  return cases;
}

TEST(DeflateDecoder, HandMadeStreams) {
  for (const Case& c : handMade()) {
    const Inflated whole = library(c.compressed, static_cast<std::size_t>(c.size));
    for (const std::size_t room : kRooms) {
      const Inflated got = decode(c.compressed, c.size, room);
      EXPECT_EQ(got.status, c.status) << c.name << ", room " << room;
      const std::string name = c.name;
      const bool reserved = name == "length symbol 286" || name == "distance symbol 30";
      EXPECT_EQ(got.reservedSymbol, reserved) << c.name;
      // A stream that fails may have given some bytes first; this test makes no demand on how
      // many.
      if (c.status == InflateStatus::Ok) {
        EXPECT_EQ(got.bytes.size(), c.size) << c.name;
        if (!c.expected.empty()) {
          EXPECT_EQ(got.bytes, c.expected) << c.name;
        }
      }
    }
    // The library says the same where the stream is well formed, or fails where it is not.
    if (c.readsAnUnusedCode && !kLibraryReadsUnusedCodes) {
      EXPECT_NE(whole.status, InflateStatus::Ok) << c.name;
    } else if (c.status == InflateStatus::Ok) {
      EXPECT_EQ(whole.status, InflateStatus::Ok) << c.name;
      // Decoded once more because `got` ends with the loop above. This checks the content of the
      // cases that list no expected bytes.
      EXPECT_EQ(whole.bytes, decode(c.compressed, c.size, 4096).bytes) << c.name;
    } else if (c.status != InflateStatus::BadData) {
      // Long and Short come from well-formed streams, so both decoders must name the same one.
      EXPECT_EQ(whole.status, c.status) << c.name;
    } else {
      // For damaged streams it is enough that the library refuses too; which failure it reports
      // may differ.
      EXPECT_NE(whole.status, InflateStatus::Ok) << c.name;
    }
  }
}

TEST(DeflateDecoder, LibraryStreams) {
  // Repetitive markup, noise with little to match, one long run, a mix that changes character
  // midway, and a single byte.
  const std::string texts[] = {sheetLike(3 << 20), noise(300000, 5), std::string(1 << 20, '\0'),
                               sheetLike(5000) + noise(40000, 9) + sheetLike(70000), "z"};
  for (const std::string& text : texts) {
    for (const int level : {1, 6, 9}) {
      const std::string compressed = testing::libraryDeflate(text, level);
      ASSERT_FALSE(compressed.empty());
      for (const std::size_t room : kRooms) {
        // Leaves out the 3 MiB and 1 MiB texts; those of 300000, 115000 and 1 byte still go
        // through one byte at a time.
        if (room == 1 && text.size() > 400000) continue;  // a byte at a time says nothing more past here
        const Inflated got = decode(compressed, text.size(), room);
        EXPECT_EQ(got.status, InflateStatus::Ok) << "level " << level << ", room " << room;
        // Compares inside EXPECT_TRUE so that a failure does not print megabytes of text.
        EXPECT_TRUE(got.bytes == text) << "level " << level << ", room " << room;
      }
      // One byte too few or too many declared must change the ending. For "z" the first of these
      // declares 0 bytes, and that has to be Long as well.
      EXPECT_EQ(decode(compressed, text.size() - 1, 4096).status, InflateStatus::Long);
      EXPECT_EQ(decode(compressed, text.size() + 1, 4096).status, InflateStatus::Short);
    }
  }
}

TEST(DeflateDecoder, RepeatedTexts) {
  // The second text's unit is 32769 bytes, one more than the farthest distance, so no match can
  // reach the same place in the unit before.
  const testkit::RepeatedText texts[] = {{"<sheetData>", "<row/>", 400000, "</sheetData>"},
                                         {"", std::string(32768, 'k') + "!", 20, ""},
                                         {"head", "u", 3000000, ""}};
  for (const testkit::RepeatedText& text : texts) {
    const std::string compressed = testkit::deflateRepeated(text);
    const std::uint64_t size = testkit::repeatedSize(text);
    const Inflated whole = library(compressed, static_cast<std::size_t>(size));
    // Must stop here on failure: library() returns no bytes then, and the comparisons below would
    // mean nothing.
    ASSERT_EQ(whole.status, InflateStatus::Ok);
    for (const std::size_t room : {std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
      const Inflated got = decode(compressed, size, room);
      EXPECT_EQ(got.status, InflateStatus::Ok);
      EXPECT_TRUE(got.bytes == whole.bytes) << room;
    }
  }
}

TEST(DeflateDecoder, EveryCutOfAStreamFails) {
  const std::string text = sheetLike(20000) + noise(3000, 2);
  const std::string compressed = testing::libraryDeflate(text, 6);
  // The step grows with the cut: each length up to 16 is tried, while a cut at 160 would be
  // followed by 171. The full length is left out, as that stream is whole.
  for (std::size_t cut = 0; cut < compressed.size(); cut += 1 + cut / 16) {
    const Inflated got = decode(compressed.substr(0, cut), text.size(), 4096);
    EXPECT_NE(got.status, InflateStatus::Ok) << cut;
    // What came out before the failure must still be a true beginning of the text.
    EXPECT_EQ(got.bytes, text.substr(0, got.bytes.size())) << cut;
  }
}

TEST(DeflateDecoder, RandomBytesNeverRunAway) {
  // Whatever the input, the decoder ends within the declared size, as the library does.
  testing::TestRandom random{11};
  for (int round = 0; round < 3000; ++round) {
    std::string junk = noise(1 + random() % 200, random());
    // Clears the two type bits and sets the upper one, which is type 2, and keeps the final flag:
    // 0xFF becomes 0xFD. Left to chance, fewer rounds would get as far as the dynamic tables.
    if (round % 2 == 0) junk[0] = static_cast<char>((junk[0] & ~6) | 4);  // a dynamic block's header
    const std::size_t size = random() % 2000;
    // The room is 1 to 300, not 0, which decode() would take for the end. The size limit is
    // checked inside decode() itself.
    const Inflated got = decode(junk, size, 1 + random() % 300);
    const Inflated whole = library(junk, size);
    // Goes one way: what our decoder accepts the library must accept with the same bytes, while
    // two refusals are not compared.
    if (got.status == InflateStatus::Ok) {
      EXPECT_EQ(whole.status, InflateStatus::Ok) << round;
      EXPECT_EQ(got.bytes, whole.bytes) << round;
    }
  }
}

TEST(DeflateDecoder, CrcTakenInPieces) {
  const std::string text = sheetLike(100000);
  std::uint32_t crc = 0;
  // The value returned for one piece is the start for the next. 777 does not divide 100000, so the
  // last piece is a short one of 544 bytes, which substr cuts by itself.
  for (std::size_t at = 0; at < text.size(); at += 777) crc = zipCrc32Update(crc, std::string_view(text).substr(at, 777));
  EXPECT_EQ(crc, zipCrc32(text));
  EXPECT_EQ(zipCrc32Update(0, ""), 0u);
}

}  // namespace
}  // namespace langexport
