#include "tests/support/run_tool.h"

#include "tests/support/project_dir.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <initializer_list>
#include <iterator>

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

}  // namespace

ToolRun runTool(const std::filesystem::path& exe, const std::filesystem::path& workDir,
                const std::vector<std::string>& args, bool mergeStreams) {
  ToolRun run;
  static std::atomic<int> serial{0};
  const std::filesystem::path captureDir =
      std::filesystem::temp_directory_path() /
      ("langexport-run-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(serial++));
  std::error_code error;
  std::filesystem::remove_all(captureDir, error);
  if (!std::filesystem::create_directory(captureDir, error)) {
    run.failure = "create " + utf8(captureDir) + ": " + error.message();
    return run;
  }
  const std::filesystem::path outPath = captureDir / "out";
  const std::filesystem::path errPath = captureDir / "err";

  // Files rather than pipes: nothing to drain while waiting, and one handle for both
  // streams keeps their order when merged.
  HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = inheritable(outPath.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = mergeStreams ? out : inheritable(errPath.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
    run.failure = "capture files: " + reason(::GetLastError());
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
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          workDir.c_str(), &startup, &process)) {
      run.failure = "start " + utf8(exe) + ": " + reason(::GetLastError());
    } else {
      if (::WaitForSingleObject(process.hProcess, kTimeoutMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 1);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        run.failure = "the tool did not finish in time";
      } else {
        DWORD code = 0;
        if (::GetExitCodeProcess(process.hProcess, &code)) run.exitStatus = static_cast<int>(code);
      }
      closeAll({process.hThread, process.hProcess});
    }
  }
  closeAll({in, out, mergeStreams ? INVALID_HANDLE_VALUE : err});
  if (run.failure.empty()) {
    run.out = slurp(outPath);
    if (!mergeStreams) run.err = slurp(errPath);
  }
  std::filesystem::remove_all(captureDir, error);
  return run;
}

ToolRun runToolOnTerminal(const std::filesystem::path&, const std::filesystem::path&, const std::vector<std::string>&,
                          const std::vector<std::string>&) {
  ToolRun run;
  run.failure = "no terminal of its own for a child here";
  return run;
}

}  // namespace langexport::testing
