bool b = IsFeatureEnabled(prefix + na\
me) || IsFeatureEnabled(R"ab\
cd");
