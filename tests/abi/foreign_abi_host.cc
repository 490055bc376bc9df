// A host built against another standard library than libqvfm's (libstdc++
// with the old string ABI in the test suite; clang's libc++ in
// scripts/run-tests): it initialises through the C interface and asks
// through qv/feature.h, whose handle and query are the same in every
// standard library. A handle whose layout differed from the library's was
// overrun by the library's constructor.
//
// Usage: foreign_abi_host
#include <qv/feature.h>
#include <qv/feature_manager_c.h>

#include <cstdio>
#include <string>
#include <string_view>

#if defined(_GLIBCXX_USE_CXX11_ABI) && _GLIBCXX_USE_CXX11_ABI != 0 && \
    !defined(_LIBCPP_VERSION)
#error "build with -D_GLIBCXX_USE_CXX11_ABI=0 or clang++ -stdlib=libc++"
#endif

namespace {

int g_failures = 0;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "foreign_abi_host: %s\n", what);
    ++g_failures;
  }
}

constexpr char kDocument[] = R"(<Features>
  <Feature name="Cfg" enabled="publicbeta" configurableInRelease="1"/>
  <Feature name="Off" enabled="0" configurableInRelease="1"/>
</Features>)";

// Made before initialisation, as a static.
const qv::Feature kEarly("Cfg");

}  // namespace

int main() {
  if (qvfm_init_buffer(kDocument, sizeof kDocument - 1, "linux") !=
      QVFM_STATUS_SUCCESS) {
    std::fprintf(stderr, "foreign_abi_host: initialisation failed\n");
    return 1;
  }
  Check(kEarly.name() == "Cfg", "the handle's name");
  Check(kEarly.IsEnabled(), "the static handle's answer");
  Check(kEarly.GetStage() == qv::QVFeatureEnableStage::PublicBeta,
        "the static handle's stage");
  const std::string longName = "Cfg/" + std::string(100, 'x');
  const qv::Feature local(longName);
  const qv::Feature copy(local);
  Check(copy.name() == longName, "a copied handle's long name");
  Check(!copy.IsEnabled(), "an unknown long name");
  Check(qv::IsFeatureEnabled("Cfg"), "the query of an enabled feature");
  Check(!qv::IsFeatureEnabled(std::string_view("Off")),
        "the query of a disabled feature");
  qvfm_deinit();
  Check(!kEarly.IsEnabled(), "the handle without a manager");
  if (g_failures == 0) std::puts("foreign_abi_host: ok");
  return g_failures == 0 ? 0 : 1;
}
