// The misspelt twin of handles.cc: "ExampleHots" is no feature of
// features.xml, so this file must not compile. CI builds the host_misspelt
// target and expects the compiler to name kExampleHots.
#include <qv/feature.h>

#include "host_features.h"

int main() { return host_features::kExampleHots.IsEnabled() ? 0 : 1; }
