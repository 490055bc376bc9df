// Must not compile: a host of libstdc++'s old string ABI including the C++
// interface of a library built with the C++11 ABI. The test passes when the
// compiler's error names the C interface.
#include <qv/feature_manager.h>

int main() { return qv::IsFeatureManagerInitialized() ? 1 : 0; }
