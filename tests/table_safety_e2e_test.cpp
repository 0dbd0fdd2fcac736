// The built tool tried the way trusted file tools are: killed at any moment, interrupted,
// out of room, run twice at once, a closed output, read-only tables and folders. Whatever
// happens, every table is whole, old or new. POSIX only: signals, resource limits and users.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/project_dir.h"
#include "tests/support/run_tool.h"
#include "tests/support/workbook_xml.h"

namespace langexport {
namespace {

using testing::dataSheet;
using testing::mappingXml;
using testing::ProjectDir;
using testing::workbookXml;
using testing::XmlCell;

namespace fs = std::filesystem;

const std::string kMap = "策划脚本/clientConfig/language.xml";
const std::string kList = "工具库文件/LuaConfig.txt";
const std::string kTableDir = "工具库文件/client_csv_config/";

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How a child run is started beside the plain one.
struct ChildOptions {
  std::vector<std::string> args;
  rlim_t fileSizeLimit = RLIM_INFINITY;  // writes past it fail with EFBIG (SIGXFSZ ignored)
  uid_t user = 0;                        // switch to this user (and group) when not 0
};

// One run of the tool in the background, its two streams in files beside the project.
struct Child {
  pid_t pid = -1;
  fs::path out;
  fs::path err;
};

Child start(const fs::path& exe, const ProjectDir& dir, const std::string& name, const ChildOptions& options = {}) {
  Child child;
  child.out = dir.root().parent_path() / (dir.root().filename().string() + "." + name + ".out");
  child.err = dir.root().parent_path() / (dir.root().filename().string() + "." + name + ".err");
  std::vector<std::string> texts = {exe.string()};
  texts.insert(texts.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const std::string workDir = dir.root().string();
  const std::string outPath = child.out.string();
  const std::string errPath = child.err.string();
  child.pid = ::fork();
  if (child.pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
    if (::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
    if (options.fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    if (options.user != 0 && (::setgid(options.user) != 0 || ::setuid(options.user) != 0)) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return child;
}

// Waits for the child: its exit status, 128 + the signal that ended it, or -1 after a minute
// (the child is then killed).
int finish(Child& child) {
  int status = 0;
  for (int waited = 0; waited < 60000; waited += 5) {
    const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) {
      child.pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(child.pid, SIGKILL);
  ::waitpid(child.pid, &status, 0);
  child.pid = -1;
  return -1;
}

std::string outOf(const Child& child) { return slurp(child.out); }
std::string errOf(const Child& child) { return slurp(child.err); }

bool waitFor(const std::function<bool()>& condition, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 2) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

// A project of a few large workbooks: each feeds tables of its own and one table that all of
// them share, so that a run lasts long enough to be interrupted anywhere and some tables are
// fed by several worksheets. Every table stands there with old text before a run.
struct BigProject : ::testing::Test {
  static constexpr int kBooks = 3;
  static constexpr int kOwnTables = 3;
  static constexpr int kRows = 12000;

  ProjectDir dir;
  std::map<std::string, std::string> oldTables;  // by table file, relative to the project
  std::map<std::string, std::string> newTables;

  BigProject() {
    testing::makeProjectTrees(dir);
    std::vector<testing::MappingRow> mapping;
    std::string list;
    std::string shared = "Key,Value\n";
    for (int book = 0; book < kBooks; ++book) {
      const std::string sheet = "表" + std::to_string(book);
      std::vector<std::string> headers{"id"};
      std::vector<std::vector<XmlCell>> data(kRows);
      for (int row = 0; row < kRows; ++row) data[row].push_back({"key_" + std::to_string(book) + "_" + std::to_string(row)});
      for (int column = 0; column <= kOwnTables; ++column) {
        const std::string header = "文本" + std::to_string(column);
        const bool sharedTable = column == kOwnTables;
        const std::string name = sharedTable ? "shared" : "t_" + std::to_string(book) + "_" + std::to_string(column);
        headers.push_back(header);
        mapping.push_back({sheet, "id", header, name});
        std::string table = sharedTable ? std::string() : "Key,Value\n";
        for (int row = 0; row < kRows; ++row) {
          const std::string text = "第" + std::to_string(row) + "行 " + name + " 的说明文字，长一点";
          data[row].push_back({text});
          table += "key_" + std::to_string(book) + "_" + std::to_string(row) + "," + text + "\n";
        }
        if (sharedTable) {
          shared += table;
        } else {
          newTables[kTableDir + name + ".csv"] = table;
        }
      }
      dir.write("策划脚本/book" + std::to_string(book) + ".xml", workbookXml({dataSheet(sheet, headers, data)}));
      list += "book" + std::to_string(book) + ".xml:" + sheet + "\n";
    }
    newTables[kTableDir + "shared.csv"] = shared;
    dir.write(kMap, mappingXml(mapping));
    dir.write(kList, list);
    for (const auto& [path, text] : newTables) oldTables[path] = "Key,Value\nold," + path + "\n";
    writeOldTables();
  }

  void writeOldTables() {
    for (const auto& [path, text] : oldTables) dir.write(path, text);
  }

  // Each table as it stands: "old", "new", or what else it holds.
  std::map<std::string, std::string> tableStates() const {
    std::map<std::string, std::string> states;
    for (const auto& [path, text] : newTables) {
      const std::optional<std::string> now = dir.read(path);
      states[path] = !now ? "missing" : *now == text ? "new" : *now == oldTables.at(path) ? "old" : "cut: " + std::to_string(now->size()) + " bytes";
    }
    return states;
  }

  void expectAll(const std::string& state) const {
    for (const auto& [path, now] : tableStates()) EXPECT_EQ(now, state) << path;
  }

  // Files in the table folder that are not tables: new files or the lock left behind.
  std::vector<std::string> strayFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir.at(kTableDir))) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".csv")) found.push_back(name);
    }
    return found;
  }
};

TEST_F(BigProject, KilledAtAnyMomentEachTableIsOldOrNew) {
  // How long a whole run takes here, so that the kills spread over one.
  const auto begun = std::chrono::steady_clock::now();
  Child reference = start(LANGEXPORT_EXE, dir, "reference");
  ASSERT_EQ(finish(reference), 0) << outOf(reference);
  const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
  expectAll("new");

  std::map<std::string, int> outcomes;
  constexpr int kKills = 30;
  for (int kill = 0; kill < kKills; ++kill) {
    writeOldTables();
    Child child = start(LANGEXPORT_EXE, dir, "killed");
    std::this_thread::sleep_for(runTime * kill / kKills);
    ::kill(child.pid, SIGKILL);
    finish(child);
    for (const auto& [path, state] : tableStates()) {
      EXPECT_TRUE(state == "old" || state == "new") << "kill " << kill << ": " << path << " " << state;
      ++outcomes[state];
    }
  }
  // The next run clears what the killed ones left (their lock file too), and writes every table.
  writeOldTables();
  Child after = start(LANGEXPORT_EXE, dir, "after");
  EXPECT_EQ(finish(after), 0) << outOf(after);
  expectAll("new");
  EXPECT_EQ(strayFiles(), std::vector<std::string>{});
  std::cout << "tables left old: " << outcomes["old"] << ", new: " << outcomes["new"] << "\n";
}

TEST_F(BigProject, AnInterruptedRunLeavesEveryTableOld) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    writeOldTables();
    Child child = start(LANGEXPORT_EXE, dir, "interrupted");
    // The first trace line: the run is writing its tables.
    ASSERT_TRUE(waitFor([&] { return errOf(child).find(" t_0_0\n") != std::string::npos; }, 30000)) << errOf(child);
    ::kill(child.pid, signal);
    EXPECT_EQ(finish(child), 128 + signal) << outOf(child);
    expectAll("old");
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
  }
}

TEST_F(BigProject, AFailedWriteReplacesNoTable) {
  // Every table's new text is longer than the limit; only the first few lines fit.
  Child child = start(LANGEXPORT_EXE, dir, "limited", ChildOptions{{}, 64 * 1024});
  EXPECT_EQ(finish(child), 1);
  const std::string out = outOf(child);
  for (const auto& [path, text] : newTables) {
    EXPECT_NE(out.find("error: write " + path + ": File too large\n"), std::string::npos) << path << "\n" << out;
  }
  EXPECT_TRUE(out.ends_with("error: no table was replaced, since not every table could be written whole\n")) << out;
  expectAll("old");
  EXPECT_EQ(strayFiles(), std::vector<std::string>{});
}

TEST_F(BigProject, TwoRunsAtOnceWriteEachTableWhole) {
  Child first = start(LANGEXPORT_EXE, dir, "first");
  Child second = start(LANGEXPORT_EXE, dir, "second");
  EXPECT_EQ(finish(first), 0) << outOf(first);
  EXPECT_EQ(finish(second), 0) << outOf(second);
  expectAll("new");
  EXPECT_EQ(strayFiles(), std::vector<std::string>{});
}

TEST_F(BigProject, AClosedOutputStopsOnlyThePrinting) {
  std::string command = "'";
  command.append(LANGEXPORT_EXE).append("' 2>&1 | head -2 >/dev/null; exit ${PIPESTATUS[0]}");
  Child child = start("/bin/bash", dir, "piped", ChildOptions{{"-c", command}});
  EXPECT_EQ(finish(child), 0) << errOf(child);
  expectAll("new");
}

TEST_F(BigProject, AnUnchangedTableIsNotWrittenAgain) {
  Child first = start(LANGEXPORT_EXE, dir, "first");
  ASSERT_EQ(finish(first), 0);
  std::map<std::string, struct stat> before;
  for (const auto& [path, text] : newTables) ASSERT_EQ(::stat(dir.at(path).c_str(), &before[path]), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a rewrite would show in the time stamp
  Child second = start(LANGEXPORT_EXE, dir, "second");
  ASSERT_EQ(finish(second), 0);
  for (const auto& [path, text] : newTables) {
    struct stat now {};
    ASSERT_EQ(::stat(dir.at(path).c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, before[path].st_ino) << path;
    EXPECT_EQ(now.st_mtim.tv_sec, before[path].st_mtim.tv_sec) << path;
    EXPECT_EQ(now.st_mtim.tv_nsec, before[path].st_mtim.tv_nsec) << path;
  }
}

TEST_F(BigProject, AnUnreadableWorkbookKeepsTheTablesItFeeds) {
  fs::remove(dir.at("策划脚本/book1.xml"));
  fs::remove(dir.at(kTableDir + "t_1_1.csv"));  // no old text: written from what could be read
  Child child = start(LANGEXPORT_EXE, dir, "unreadable");
  EXPECT_EQ(finish(child), 1);
  EXPECT_EQ(outOf(child),
            "error: open 策划脚本/book1.xml: No such file or directory\n"
            "note: the tables that 策划脚本/book1.xml feeds keep their old text: "
            "工具库文件/client_csv_config/t_1_0.csv, 工具库文件/client_csv_config/t_1_2.csv, "
            "工具库文件/client_csv_config/shared.csv\n");
  const std::map<std::string, std::string> states = tableStates();
  for (const char* kept : {"t_1_0", "t_1_2", "shared"}) EXPECT_EQ(states.at(kTableDir + kept + ".csv"), "old") << kept;
  EXPECT_EQ(states.at(kTableDir + "t_1_1.csv"), "missing");  // no worksheet fed it, so no mapping met it
  EXPECT_EQ(states.at(kTableDir + "t_0_0.csv"), "new");
  EXPECT_EQ(states.at(kTableDir + "t_2_2.csv"), "new");
}

// As an unprivileged user (CI runs as root, for whom nothing is read-only): a read-only
// table, and a folder where no new file can be made, are reported and keep their bytes; the
// other tables are written.
TEST_F(BigProject, ReadOnlyTablesAndFoldersKeepTheirBytes) {
  uid_t user = 0;
  fs::path exe = LANGEXPORT_EXE;
  if (::geteuid() == 0) {
    user = 65534;  // nobody
    // The tool and the project where that user can reach them.
    exe = dir.root() / "langexport";
    fs::copy_file(LANGEXPORT_EXE, exe);
    fs::permissions(exe, fs::perms(0755));
    for (fs::path at = dir.root(); at != at.parent_path() && at != fs::temp_directory_path(); at = at.parent_path()) {
      fs::permissions(at, fs::perms::others_exec, fs::perm_options::add);
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir.root())) {
      fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0777) : fs::perms(0666));
    }
    fs::permissions(dir.root(), fs::perms(0777));
    fs::permissions(exe, fs::perms(0755));
  }
  dir.makeDir(kTableDir + "locked");
  const std::string lockedTable = kTableDir + "locked/t.csv";
  dir.write(lockedTable, "Key,Value\nold,locked\n");
  fs::permissions(dir.at(lockedTable), fs::perms(0666));
  fs::permissions(dir.at(kTableDir + "locked"), fs::perms(0555));
  fs::permissions(dir.at(kTableDir + "t_0_1.csv"), fs::perms(0444));
  // Book 0's first table also goes to the locked folder.
  std::string mapping = slurp(dir.at(kMap));
  dir.write(kMap, mapping.replace(mapping.find(">t_0_0<"), 7, ">locked/t<"));

  Child child = start(exe, dir, "unprivileged", ChildOptions{{}, RLIM_INFINITY, user});
  EXPECT_EQ(finish(child), 1) << errOf(child);
  EXPECT_EQ(outOf(child),
            "文件打开失败 open 工具库文件/client_csv_config/locked/t.csv: Permission denied\n"
            "文件打开失败 open 工具库文件/client_csv_config/t_0_1.csv: Permission denied\n");
  EXPECT_EQ(dir.read(lockedTable), "Key,Value\nold,locked\n");
  const std::map<std::string, std::string> states = tableStates();
  EXPECT_EQ(states.at(kTableDir + "t_0_1.csv"), "old");
  EXPECT_EQ(states.at(kTableDir + "t_0_2.csv"), "new");
  EXPECT_EQ(states.at(kTableDir + "shared.csv"), "new");
  fs::permissions(dir.at(kTableDir + "locked"), fs::perms(0755));  // for the folder's removal
}

}  // namespace
}  // namespace langexport
#endif
