// A single query initialises a global, so the feature name sits on the first line.
bool b = IsFeatureEnabled("Bom/LineOne");
