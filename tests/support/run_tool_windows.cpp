#include "tests/support/run_tool.h"

#include "tests/support/project_dir.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>

namespace langexport::testing {
namespace {

// A run that takes this long is hung, not slow.
constexpr DWORD kTimeoutMs = 120000;

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::string reason(DWORD error) {
  wchar_t buffer[512];
  DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
  while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n')) --length;
  return utf8(std::filesystem::path(std::wstring(buffer, length))) + " (" + std::to_string(error) + ")";
}

// Quotes one argument so that the child's C runtime splits it back out unchanged.
void appendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!line.empty()) line += L' ';
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes only escape when a quote follows them.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

HANDLE inheritable(const wchar_t* path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return ::CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

void closeAll(std::initializer_list<HANDLE> handles) {
  for (HANDLE h : handles) {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
}

// A started child with its capture files; `failure` says why there is none.
struct StartedChild {
  PROCESS_INFORMATION process{};
  std::filesystem::path captureDir;
  std::string failure;
};

std::filesystem::path freshCaptureDir(std::string& failure) {
  static std::atomic<int> serial{0};
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("langexport-run-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(serial++));
  std::error_code error;
  std::filesystem::remove_all(dir, error);
  if (!std::filesystem::create_directory(dir, error)) failure = "create " + utf8(dir) + ": " + error.message();
  return dir;
}

// Starts `exe` with its streams in files "out" and "err" (one file when merged) of a fresh
// folder. Files rather than pipes: nothing to drain while waiting, they can be read while
// the child runs, and one handle for both streams keeps their order when merged.
StartedChild startChild(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                        const std::vector<std::string>& args, bool mergeStreams) {
  StartedChild child;
  child.captureDir = freshCaptureDir(child.failure);
  if (!child.failure.empty()) return child;
  const std::filesystem::path outPath = child.captureDir / "out";
  const std::filesystem::path errPath = child.captureDir / "err";
  HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = inheritable(outPath.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = mergeStreams ? out : inheritable(errPath.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
    child.failure = "capture files: " + reason(::GetLastError());
  } else {
    std::wstring commandLine;
    appendQuoted(commandLine, exe.wstring());
    for (const std::string& arg : args) appendQuoted(commandLine, utf8Path(arg).wstring());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          workDir.c_str(), &startup, &child.process)) {
      child.failure = "start " + utf8(exe) + ": " + reason(::GetLastError());
      child.process = PROCESS_INFORMATION{};
    }
  }
  closeAll({in, out, mergeStreams ? INVALID_HANDLE_VALUE : err});
  return child;
}

// The exit status once the child has ended within the time; nothing while it still runs.
std::optional<int> waitForChild(const PROCESS_INFORMATION& process, DWORD timeoutMilliseconds) {
  if (::WaitForSingleObject(process.hProcess, timeoutMilliseconds) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (!::GetExitCodeProcess(process.hProcess, &code)) return -1;
  return static_cast<int>(code);
}

// Ends the child if it still runs and lets go of its handles.
void killChild(const PROCESS_INFORMATION& process) {
  if (process.hProcess == nullptr) return;
  if (!waitForChild(process, 0)) {
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
  }
  closeAll({process.hThread, process.hProcess});
}

}  // namespace

ToolRun runTool(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                const std::vector<std::string>& args, bool mergeStreams) {
  ToolRun run;
  StartedChild child = startChild(exe, workDir, args, mergeStreams);
  run.failure = child.failure;
  if (child.process.hProcess != nullptr) {
    if (const std::optional<int> status = waitForChild(child.process, kTimeoutMs)) {
      run.exitStatus = *status;
    } else {
      run.failure = "the tool did not finish in time";
    }
    killChild(child.process);
  }
  if (run.failure.empty()) {
    run.out = slurp(child.captureDir / "out");
    if (!mergeStreams) run.err = slurp(child.captureDir / "err");
  }
  std::error_code error;
  std::filesystem::remove_all(child.captureDir, error);
  return run;
}

ToolRun runToolOnTerminal(const std::filesystem::path&, const std::filesystem::path&, const std::vector<std::string>&,
                          const std::vector<std::string>&) {
  ToolRun run;
  run.failure = "no terminal of its own for a child here";
  return run;
}

struct BackgroundTool::Child {
  StartedChild started;
};

// No limits here (canLimitTool says so): the child runs unheld.
BackgroundTool::BackgroundTool(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                               const std::vector<std::string>& args, const ToolLimits&)
    : child_(std::make_unique<Child>()) {
  child_->started = startChild(exe, workDir, args, false);
  failure_ = child_->started.failure;
}

BackgroundTool::~BackgroundTool() {
  killChild(child_->started.process);
  std::error_code ignored;
  if (!child_->started.captureDir.empty()) std::filesystem::remove_all(child_->started.captureDir, ignored);
}

std::string BackgroundTool::out() const { return slurp(child_->started.captureDir / "out"); }
std::string BackgroundTool::err() const { return slurp(child_->started.captureDir / "err"); }

// A console control event needs a console shared with the child, which a test run (and
// wine) does not give; the interrupt cases are skipped here instead.
bool BackgroundTool::interrupt() { return false; }

std::optional<int> BackgroundTool::waitForExit(int timeoutMilliseconds) {
  if (child_->started.process.hProcess == nullptr) return -1;
  return waitForChild(child_->started.process, static_cast<DWORD>(timeoutMilliseconds));
}

bool canInterruptBackgroundTool() { return false; }

void setToolEnvironment(const std::string& name, const std::string& value) {
  // Empty removes it, as _putenv_s does.
  ::_putenv_s(name.c_str(), value.c_str());
}

bool canLimitTool(std::string& why) {
  why = "a child's address space is not limited on this system";
  return false;
}

ToolRun runToolWithin(const std::filesystem::path&, const std::filesystem::path&, const std::vector<std::string>&,
                      const ToolLimits&) {
  ToolRun run;
  run.failure = "a child's address space is not limited on this system";
  return run;
}

}  // namespace langexport::testing
