/*
 * Keeps the Windows handling of arguments, stream modes and console encoding behind functions that
 * elsewhere pass argv through or do nothing. The console part spans the whole run: UseUtf8Console
 * stores the old code page in a file-level variable, and an exit handler reads it back.
 */
#include "cli/platform_io.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace qvfm_tool {

#if defined(_WIN32)

namespace {

std::string Utf8(const wchar_t* text) {
  // The length -1 makes the size include the terminating NUL: "abc" gives 4. A size of 0 is a
  // failure and 1 is an empty text, and both return "".
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return "";
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr,
                      nullptr);
  result.resize(static_cast<std::size_t>(size - 1));  // the terminating NUL
  return result;
}

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // A count other than argc means the two splits disagree, so the wide list cannot stand in for
  // argv.
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) LocalFree(wide);
    return {argv, argv + argc};  // keep what the runtime split
  }
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  // The pointers and the strings share one allocation, so a single call frees both, after the last
  // conversion.
  LocalFree(wide);
  return arguments;
}

void UseBinaryStandardInput() { _setmode(_fileno(stdin), _O_BINARY); }

void UseBinaryStandardOutput() {
  // Buffered text must leave under the old mode before the switch.
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

namespace {

UINT saved_console_code_page = 0;  // 0: nothing to restore

bool IsConsole(DWORD stream) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

void RestoreConsoleCodePage() {
  std::fflush(stdout);  // what was written goes out under UTF-8
  std::fflush(stderr);
  SetConsoleOutputCP(saved_console_code_page);
}

}  // namespace

void UseUtf8Console() {
  if (!IsConsole(STD_OUTPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)) return;
  const UINT code_page = GetConsoleOutputCP();
  if (code_page == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  // Set only once the switch has succeeded, and before the handler that reads it is registered.
  saved_console_code_page = code_page;
  std::atexit(RestoreConsoleCodePage);
}

#else

void UseUtf8Console() {}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

void UseBinaryStandardInput() {}

void UseBinaryStandardOutput() {}

#endif

}  // namespace qvfm_tool
