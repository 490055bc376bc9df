// Spells a feature name once as a macro and queries it with its byte length, 9, which must change
// with the name.
#define BOM_NAME "Scope/Bom"
bool Bom() { return qvfm_is_enabled(BOM_NAME, 9); }
