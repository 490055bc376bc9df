/*
 * Tells whether a stream can show colour, and on Windows may change the console's mode to make it
 * so.
 */
#include "cli/terminal.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace qvfm_tool {

bool IsColorTerminal(std::FILE* stream) {
#if defined(_WIN32)
  const int descriptor = _fileno(stream);
  if (descriptor < 0 || _isatty(descriptor) == 0) return false;
  const HANDLE console = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) {
    return false;  // a character device that is no console, such as NUL
  }
  // The mode is written only when the flag is missing, and the OR keeps the console's other flags.
  // A console that refuses the flag yields false.
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) !=
             0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

}  // namespace qvfm_tool
