// A C++ host built with another standard library ABI than libqvfm's
// (clang's libc++, or libstdc++ with the old string ABI) that uses the
// library through its C header only: std::string, std::map and std::vector
// never cross the library boundary, so their ABI does not matter. The thin
// wrapper below is all such a host needs.
//
// Usage: libcxx-host
#include <qv/feature_manager_c.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#if defined(_LIBCPP_VERSION)
// The macros tested here come from the standard library's own headers, so this block has to stay
// below the includes.
#define HOST_LIBRARY "libc++"
#elif defined(_GLIBCXX_USE_CXX11_ABI) && _GLIBCXX_USE_CXX11_ABI == 0
#define HOST_LIBRARY "libstdc++ with the old string ABI"
#else
#error \
    "build with clang++ -stdlib=libc++ or -D_GLIBCXX_USE_CXX11_ABI=0: this host proves the C layer frees hosts from libqvfm's standard library"
#endif

namespace {

// A string_view need not end in a NUL, so the length goes along with the pointer.
bool Enabled(std::string_view name) {
  return qvfm_is_enabled(name.data(), name.size()) != 0;
}

// Tries 16 characters first and asks again only if the returned length, which leaves out the NUL,
// is larger. For a 100-byte value the first call returns 100, the string grows to 100 and the
// second call fits. The capacity passed is size() + 1 because the string owns one more byte for
// its terminator, where the library's NUL lands. The last resize cuts a shorter value to its
// length.
std::string Attribute(std::string_view name, const char* fallback) {
  std::string text(16, '\0');
  size_t length = qvfm_get_attribute(name.data(), name.size(), fallback,
                                     text.data(), text.size() + 1);
  if (length > text.size()) {  // too long for the first try: once more
    text.resize(length);
    length = qvfm_get_attribute(name.data(), name.size(), fallback, text.data(),
                                text.size() + 1);
  }
  text.resize(length);
  return text;
}

int Push(const std::map<std::string, bool>& overrides, int state) {
  std::vector<qvfm_feature_override> entries;
  // Binding by reference matters: each entry points into the map's own strings, and a copy made
  // per iteration would leave those pointers dangling. The map outlives the call below.
  for (const auto& [name, enabled] : overrides) {
    entries.push_back({name.data(), name.size(), enabled ? 1 : 0});
  }
  return qvfm_set_override_features(entries.data(), entries.size(), state);
}

std::vector<std::pair<std::string, std::string>> Properties(
    std::string_view name) {
  std::vector<std::pair<std::string, std::string>> out;
  // The lambda captures nothing, so it converts to the plain function pointer a C interface takes;
  // the vector travels through the context pointer instead. Key and value are copied into this
  // host's own strings by length.
  qvfm_get_properties(
      name.data(), name.size(),
      [](void* context, const char* key, size_t key_length, const char* value,
         size_t value_length) {
        static_cast<std::vector<std::pair<std::string, std::string>>*>(context)
            ->emplace_back(std::string(key, key_length),
                           std::string(value, value_length));
      },
      &out);
  return out;
}

int g_failures = 0;
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "libcxx-host: wrong answer: %s\n", what);
    ++g_failures;
  }
}

}  // namespace

// Queries come before and after the push on purpose: LibcxxHost is answered first and must stay on
// although the push turns it off, while Remote is first asked afterwards and takes the pushed
// value.
int main() {
  const std::string document = R"(<Features>
    <Feature name="LibcxxHost" enabled="internal" configurableInRelease="1">
      <Properties><Property name="Library" value="any"/></Properties>
    </Feature>
  </Features>)";
  if (qvfm_init_buffer(document.data(), document.size(), "linux") !=
      QVFM_STATUS_SUCCESS) {
    std::fputs("libcxx-host: cannot initialise features\n", stderr);
    return 1;
  }
  std::printf("qvfm %s, host standard library %s\n", qvfm_version(),
              HOST_LIBRARY);
  Check(Enabled("LibcxxHost"), "LibcxxHost enabled");
  // The C call takes the byte length, 10 for "LibcxxHost". A feature at the internal stage still
  // counts as enabled, as the check before this one expects.
  Check(qvfm_get_stage("LibcxxHost", 10) == QVFM_STAGE_INTERNAL, "stage");
  const auto properties = Properties("LibcxxHost");
  Check(properties.size() == 1 && properties[0].second == "any", "properties");

  Check(Push({{"LibcxxHost", false}, {"Remote", true}}, QVFM_SYNC_SYNCED) ==
            QVFM_STATUS_SUCCESS,
        "push");
  Check(Enabled("LibcxxHost"), "stable answer");
  Check(Enabled("Remote"), "pushed feature");
  // At 100 bytes the value exceeds the 16 that Attribute tries first, so its second call is
  // exercised. The override only points at longText, which must stay alive during the push.
  const std::string longText(100, 'v');
  const qvfm_attribute_override attribute = {"Text", 4, longText.data(),
                                             longText.size()};
  qvfm_set_override_attributes(&attribute, 1, QVFM_SYNC_SYNCED);
  Check(Attribute("Text", "") == longText, "long attribute");
  Check(Attribute("Missing", "fallback") == "fallback", "attribute default");

  qvfm_deinit();
  if (g_failures == 0) std::puts("libcxx-host: all answers as expected");
  return g_failures == 0 ? 0 : 1;
}
