// The version resource and the manifest of qvfm.dll and qvfm.exe: the
// version is the project's, and the manifest asks for long paths and UTF-8
// as the ANSI code page.
//
// Usage: resources_test FILE MANIFEST_ID [FILE MANIFEST_ID]...
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qv/version.h"

namespace {

// Counts failures over all files. The checks go on after one, so a single run reports as much as
// it can, and main() turns the count into the exit status.
int failures = 0;

void Fail(const std::string& file, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", file.c_str(), what.c_str());
  ++failures;
}

void CheckVersion(const std::string& file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
  if (size == 0) return Fail(file, "no version resource");
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(file.c_str(), 0, size, data.data())) {
    return Fail(file, "cannot read the version resource");
  }
  // VerQueryValueA returns pointers into `data`, so `fixed` and `text` are valid only as long as
  // that buffer.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed),
                      &length) ||
      length < sizeof *fixed) {
    return Fail(file, "no fixed version information");
  }
  // MAKELONG takes the low word first. Version 1.2.3 gives 0x00010002 here and 0x00030000 below,
  // where the fourth number, in the low word, must be 0.
  const DWORD want_high = MAKELONG(QVFM_VERSION_MINOR, QVFM_VERSION_MAJOR);
  const DWORD want_low = MAKELONG(0, QVFM_VERSION_PATCH);
  if (fixed->dwFileVersionMS != want_high ||
      fixed->dwFileVersionLS != want_low) {
    Fail(file, "file version is not " QVFM_VERSION_STRING);
  }
  char* text = nullptr;
  // The text is read only if the query succeeded. The strings must be in this one language block;
  // a version in another counts as missing.
  if (!VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\ProductVersion",
                      reinterpret_cast<void**>(&text), &length) ||
      std::string(text) != QVFM_VERSION_STRING) {
    Fail(file, "ProductVersion is not " QVFM_VERSION_STRING);
  }
}

void CheckManifest(const std::string& file, int id) {
  // Loading as data runs no code of the file and resolves no imports, so a DLL and an executable
  // are handled alike.
  HMODULE module =
      LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return Fail(file, "cannot be loaded as data");
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id),
                                 MAKEINTRESOURCEA(24));  // RT_MANIFEST
  if (resource == nullptr) {
    Fail(file, "no manifest resource " + std::to_string(id));
  } else {
    const char* bytes =
        static_cast<const char*>(LockResource(LoadResource(module, resource)));
    // Resource data has no terminating zero, so the size must be given.
    const std::string manifest(bytes, SizeofResource(module, resource));
    for (const char* setting :
         {"<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/"
          "WindowsSettings\">true</longPathAware>",
          "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/"
          "WindowsSettings\">UTF-8</activeCodePage>"}) {
      // An exact text search: other quotes, spacing or a namespace prefix would fail it even with
      // the same meaning.
      if (manifest.find(setting) == std::string::npos) {
        Fail(file, std::string("the manifest lacks ") + setting);
      }
    }
  }
  FreeLibrary(module);
}

}  // namespace

int main(int argc, char** argv) {
  // The program name plus pairs makes argc odd: 3 for one file, 5 for two. An even count means a
  // file without its ID.
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: resources_test FILE MANIFEST_ID...\n");
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    CheckVersion(argv[i]);
    CheckManifest(argv[i], std::atoi(argv[i + 1]));
  }
  if (failures == 0) std::printf("version resources and manifests: fine\n");
  return failures == 0 ? 0 : 1;
}
