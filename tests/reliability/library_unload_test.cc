// A host that loads the library with dlopen(), initialises it and unloads it
// without qvfm_deinit(), again and again: the library's unload destroys the
// manager, so nothing is left behind (LeakSanitizer in the asan preset; the
// heap's growth elsewhere), and a library loaded afresh has no manager.
#include <dlfcn.h>
#include <malloc.h>

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

namespace qv {
namespace {

constexpr char kDocument[] =
    R"(<Features><Feature name="Loaded" enabled="1" configurableInRelease="1"/></Features>)";

using InitBuffer = int (*)(const char*, std::size_t, const char*);
using IsEnabled = int (*)(const char*, std::size_t);
using IsInitialized = int (*)();

// One cycle: load, check that no manager survived the last unload,
// initialise, ask, unload.
void LoadUseAndUnload() {
  void* library = dlopen(QVFM_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const auto init =
      reinterpret_cast<InitBuffer>(dlsym(library, "qvfm_init_buffer"));
  const auto enabled =
      reinterpret_cast<IsEnabled>(dlsym(library, "qvfm_is_enabled"));
  const auto initialized =
      reinterpret_cast<IsInitialized>(dlsym(library, "qvfm_is_initialized"));
  ASSERT_TRUE(init != nullptr && enabled != nullptr && initialized != nullptr);
  EXPECT_EQ(initialized(), 0);
  ASSERT_EQ(init(kDocument, sizeof kDocument - 1, "linux"), 0);
  EXPECT_EQ(enabled("Loaded", 6), 1);
  ASSERT_EQ(dlclose(library), 0);
}

TEST(LibraryUnloadTest, UnloadReleasesTheManagerTheHostLeft) {
  LoadUseAndUnload();  // the loader's own first-time allocations
  const std::size_t before = mallinfo2().uordblks;
  for (int cycle = 0; cycle < 5; ++cycle) LoadUseAndUnload();
  const std::size_t after = mallinfo2().uordblks;
  // A manager over the built-in document is some 100 KiB; the loader keeps
  // a little from cycle to cycle. (Under AddressSanitizer the figures are
  // zero and LeakSanitizer checks at exit.)
  EXPECT_LT(after > before ? after - before : 0, std::size_t{64} << 10);
}

}  // namespace
}  // namespace qv
