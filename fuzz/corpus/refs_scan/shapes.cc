qvfm_is_enabled("A", 1); IsOnT<int>("Beta"); Ns::Check(ctx, "W");
qv::Feature const kA("Alpha"); qv::Feature kX("X"), kG("Gamma");
auto f = std::make_unique<qv::Feature>("X");
bool b = IsFeatureEnabled(std::string("X")) && IsFeatureEnabled(("Z"));
IsFeatureEnabled(FEATURE_PREFIX FEATURE_NAME); IsFeatureEnabled(PREFIX "/x");
bool IsFeatureEnabled(std::string_view) const;
IsFeatureEnabled(prefix + na\
me);
namespace { constexpr char kLocal[] = "L"; }
void f() { const std::string name = "N"; for (const auto& i : v) label = "Label"; }
