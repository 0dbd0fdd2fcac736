// The workbook pipeline hands over what loading one workbook at a time gives, in the same
// order, whatever its shape: failures in place, an early stop, more workbooks than slots.
#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "project/load_estimate.h"
#include "project/workbook_pipeline.h"
#include "platform/processors.h"
#include "tests/support/pipe_guard.h"
#include "tests/support/project_dir.h"
#include "tests/support/workbook_xml.h"
#include "testkit/zip_writer.h"

namespace langexport {
namespace {

using testing::ProjectDir;
using testing::workbookXml;
using testing::XmlSheet;

// Everything the caller may look at, texts included (they point into the slot's buffer).
std::string picture(const LoadedWorkbook& loaded) {
  std::string text = loaded.name;
  text.append(" ").append(loaded.load.path).append(" read:").append(loaded.load.read.error);
  text.append(" decoded:").append(loaded.load.decodeText).append("\n");
  for (const Sheet& sheet : loaded.book.sheets) {
    text.append("  ").append(sheet.name).append(":");
    for (const Row& row : sheet.rows) {
      for (const Cell& cell : row.cells()) text.append(" ").append(cell.value);
      text.append(" |");
    }
    text.append("\n");
  }
  return text;
}

// Twelve workbooks in the design tree: good ones of different sizes, a missing one, one
// that fails halfway, one that is no XML at all.
struct PipelineProject {
  ProjectDir dir;
  std::vector<std::string> names;
  MappingTable mappings{{"S", {SheetMapping{"k", "v", "t"}}}};

  PipelineProject() {
    for (int k = 0; k < 12; ++k) {
      const std::string name = "book" + std::to_string(k) + ".xml";
      names.push_back(name);
      if (k == 3) continue;  // missing
      std::string bytes;
      if (k == 6) {
        bytes = "not a workbook";
      } else {
        XmlSheet kept{"S", {}};
        for (int r = 0; r <= k * 40; ++r) kept.rows.push_back({{"key" + std::to_string(r)}, {"w" + std::to_string(k)}});
        bytes = workbookXml({XmlSheet{"unmapped", {{{"x"}}}}, kept});
        if (k == 8) bytes.resize(bytes.size() - 40);  // cut inside the last rows
      }
      dir.write("策划脚本/" + name, bytes);
    }
  }
};

// What the workbooks look like to `use`, up to `stopAfter` of them.
std::vector<std::string> pictures(const PipelineProject& project, const std::vector<std::string>& names,
                                  const PipelineShape& shape, std::size_t stopAfter = SIZE_MAX) {
  std::vector<std::string> seen;
  forEachLoadedWorkbook(names, project.mappings, [&](const LoadedWorkbook& loaded) {
    seen.push_back(picture(loaded));
    return seen.size() < stopAfter;
  }, shape);
  return seen;
}

const PipelineShape kShapes[] = {{1, 1, {}}, {1, 2, {}}, {2, 2, {}}, {2, 3, {}}, {3, 2, {}}, {4, 16, {}}};

TEST(WorkbookPipeline, EveryShapeHandsOverWhatLoadingOneByOneGives) {
  PipelineProject project;
  testing::WorkingDir inProject(project.dir.root());
  const std::vector<std::string> plain = pictures(project, project.names, {0, 1, {}});
  ASSERT_EQ(plain.size(), project.names.size());
  EXPECT_NE(plain[3].find("read:open"), std::string::npos) << plain[3];
  EXPECT_NE(plain[6].find("decoded:EOF"), std::string::npos) << plain[6];
  EXPECT_NE(plain[8].find("decoded:XML syntax error"), std::string::npos) << plain[8];
  EXPECT_NE(plain[11].find("key440 w11 |"), std::string::npos);
  for (const PipelineShape& shape : kShapes) {
    for (int round = 0; round < 3; ++round) {
      EXPECT_EQ(pictures(project, project.names, shape), plain) << shape.loaders << " loaders, " << shape.inFlight;
    }
  }
  EXPECT_EQ(pictures(project, project.names, defaultPipelineShape()), plain);
  // The shapes the commands take for 1, 2 and 8 loaders (and one more than the workbooks).
  for (const int loaders : {1, 2, 8, 16}) {
    EXPECT_EQ(pictures(project, project.names, pipelineShapeFor(loaders)), plain) << loaders << " loaders";
  }
}

// The commands' loaders follow the processors the process may use, within their bounds, with
// one workbook more in flight than loaders.
TEST(WorkbookPipeline, LoadersFollowTheUsableProcessors) {
  const int loaders = defaultLoaderCount();
  EXPECT_GE(loaders, 1);
  EXPECT_LE(loaders, kMostLoaders);
  EXPECT_EQ(loaders, std::min(usableProcessors(), kMostLoaders));
  EXPECT_EQ(defaultPipelineShape().loaders, loaders);
  for (const int count : {0, 1, 2, 8}) {
    EXPECT_EQ(pipelineShapeFor(count).loaders, count);
    EXPECT_EQ(pipelineShapeFor(count).inFlight, static_cast<std::size_t>(count) + 1);
  }
}

// What `prepare` works out for a workbook, where it was loaded, reaches `use` in that
// workbook's turn, for each workbook once; a stop leaves prepared workbooks unused.
TEST(WorkbookPipeline, PreparedWorkReachesUseInTurn) {
  PipelineProject project;
  testing::WorkingDir inProject(project.dir.root());
  const std::vector<std::string> plain = pictures(project, project.names, {0, 1, {}});
  for (const PipelineShape& shape : kShapes) {
    for (const std::size_t stopAfter : {std::size_t{3}, SIZE_MAX}) {
      std::vector<std::string> prepared(project.names.size());
      std::vector<std::string> seen;
      forEachLoadedWorkbook(
          project.names, project.mappings,
          [&prepared](const LoadedWorkbook& loaded) { prepared[loaded.index] += picture(loaded); },
          [&](const LoadedWorkbook& loaded) {
            EXPECT_EQ(loaded.index, seen.size());
            EXPECT_EQ(prepared[loaded.index], picture(loaded));
            seen.push_back(picture(loaded));
            return seen.size() < stopAfter;
          },
          shape);
      const std::size_t used = std::min(stopAfter, plain.size());
      EXPECT_EQ(seen, std::vector<std::string>(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(used)))
          << shape.loaders << " loaders, " << shape.inFlight;
    }
  }
}

// The bytes in flight bound what is held at once: with room for no second workbook, each is
// decoded and prepared only once every one before it was handed back; with room for all, as
// ever. Either way the caller sees what loading one by one gives.
TEST(WorkbookPipeline, BytesInFlightBoundWhatIsHeld) {
  PipelineProject project;
  testing::WorkingDir inProject(project.dir.root());
  std::vector<std::string> names = project.names;
  names.erase(names.begin() + 3);  // the missing one, which is taken to cost nothing
  const std::vector<std::string> plain = pictures(project, names, {0, 1, {}});
  for (const std::uint64_t bytes : {std::uint64_t{1}, std::uint64_t{20000}, std::uint64_t{1} << 40}) {
    for (const PipelineShape& shape : kShapes) {
      PipelineShape bounded = shape;
      bounded.inFlightBytes = bytes;
      std::atomic<std::size_t> used{0};
      std::atomic<bool> alone{true};
      std::vector<std::string> seen;
      forEachLoadedWorkbook(
          names, project.mappings,
          [&](const LoadedWorkbook& loaded) {
            if (used.load() != loaded.index) alone = false;
          },
          [&](const LoadedWorkbook& loaded) {
            seen.push_back(picture(loaded));
            used = loaded.index + 1;
            return true;
          },
          bounded);
      EXPECT_EQ(seen, plain) << bytes << " bytes, " << shape.loaders << " loaders, " << shape.inFlight;
      if (bytes == 1) {
        EXPECT_TRUE(alone) << shape.loaders << " loaders, " << shape.inFlight;
      }
    }
  }
}

// Buffers given back once used (no room kept between workbooks), kept as the default keeps
// them, or always kept: the caller sees what loading one by one gives, whatever the shape.
TEST(WorkbookPipeline, BuffersGivenBackOrKeptHandOverTheSame) {
  PipelineProject project;
  testing::WorkingDir inProject(project.dir.root());
  const std::vector<std::string> plain = pictures(project, project.names, {0, 1, {}});
  for (const std::uint64_t kept : {std::uint64_t{0}, std::uint64_t{20000}, kInFlightBytes, std::uint64_t{1} << 40}) {
    for (const PipelineShape& shape : kShapes) {
      PipelineShape bounded = shape;
      bounded.keptBytes = kept;
      for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(pictures(project, project.names, bounded), plain)
            << kept << " bytes kept, " << shape.loaders << " loaders, " << shape.inFlight;
      }
    }
  }
}

// A workbook's estimate: its bytes, and an archive's declared parts besides.
TEST(WorkbookPipeline, EstimatesWeighTheBytesAndWhatAnArchiveDeclares) {
  EXPECT_EQ(estimateOfRead(""), 0u);
  EXPECT_EQ(estimateOfRead("<Workbook/>"), 11u);
  testkit::ZipItem big = testkit::zipItem("xl/worksheets/sheet1.xml", "<worksheet/>");
  big.declaredSize = std::uint64_t{1} << 20;
  const std::string archive = testkit::zipArchive({testkit::zipItem("a", "12345"), big});
  EXPECT_EQ(estimateOfRead(archive), archive.size() + 5 + (std::uint64_t{1} << 20));
  // A damaged archive weighs its bytes alone.
  EXPECT_EQ(estimateOfRead(archive.substr(0, archive.size() - 1)), archive.size() - 1);
}

TEST(WorkbookPipeline, StopsWhereTheCallerSaysAndEndsItsThreads) {
  PipelineProject project;
  testing::WorkingDir inProject(project.dir.root());
  const std::vector<std::string> plain = pictures(project, project.names, {0, 1, {}});
  for (const PipelineShape& shape : kShapes) {
    for (const std::size_t stopAfter : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
      const std::vector<std::string> seen = pictures(project, project.names, shape, stopAfter);
      EXPECT_EQ(seen, std::vector<std::string>(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(stopAfter)));
    }
  }
}

TEST(WorkbookPipeline, NoWorkbooksNoCalls) {
  PipelineProject project;
  testing::WorkingDir inProject(project.dir.root());
  for (const PipelineShape& shape : {PipelineShape{0, 1, {}}, PipelineShape{2, 2, {}}}) {
    EXPECT_TRUE(pictures(project, {}, shape).empty());
  }
  // One workbook, more loaders than workbooks; the same workbook twice is loaded twice.
  const std::vector<std::string> twice{"book1.xml", "book1.xml"};
  EXPECT_EQ(pictures(project, twice, {4, 4, {}}), pictures(project, twice, {0, 1, {}}));
}

#ifndef _WIN32
// A workbook that is a pipe (a generator writing it as it is read) is reported as no regular
// file, in its turn, whether a writer holds it open or none ever comes: no loader waits on
// it, and the other workbooks load as ever, whatever the shape.
TEST(WorkbookPipeline, APipeIsReportedNotWaitedOn) {
  PipelineProject project;
  testing::WorkingDir inProject(project.dir.root());
  std::vector<std::string> expected = pictures(project, project.names, {0, 1, {}});
  const std::string bytes = project.dir.read("策划脚本/book5.xml").value_or("");
  expected[5] = "book5.xml 策划脚本/book5.xml read:read 策划脚本/book5.xml: " + std::string(kNotARegularFile) +
                " decoded:EOF\n";
  const std::string pipe = project.dir.at("策划脚本/book5.xml").string();
  std::filesystem::remove(pipe);
  for (const bool withWriter : {false, true}) {
    testing::PipeGuard guard(pipe, withWriter, bytes.substr(0, 4096));
    ASSERT_TRUE(guard.ready());
    for (const PipelineShape& shape : {PipelineShape{0, 1, {}}, PipelineShape{2, 3, {}}, defaultPipelineShape()}) {
      std::vector<std::string> seen;
      EXPECT_TRUE(guard.returnsAtOnce([&] { seen = pictures(project, project.names, shape); }))
          << shape.loaders << " loaders" << (withWriter ? ", with a writer" : "");
      EXPECT_EQ(seen, expected) << shape.loaders << " loaders" << (withWriter ? ", with a writer" : "");
    }
    EXPECT_EQ(guard.waiting(), withWriter ? bytes.substr(0, 4096) : "");
  }
}
#endif

}  // namespace
}  // namespace langexport
