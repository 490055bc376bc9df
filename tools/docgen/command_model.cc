/*
 * Copies a CLI11 application into plain structs by walking it recursively: each command reads its
 * visible options through ReadOption and then its subcommands in the same way. The value name of
 * an option is its type name cut at the first colon, and the fixed choices are split out of that
 * name. The result holds copies, so it does not depend on the application afterwards.
 */
#include "docgen/command_model.h"

namespace qvfm_tool::docgen {

namespace {

// CLI11 appends validator descriptions after a colon.
std::string BareTypeName(const CLI::Option& option) {
  std::string name = option.get_type_name();
  // Without a colon, find gives npos and the whole name is kept.
  return name.substr(0, name.find(':'));
}

// A value name written as "a|b|c" lists the choices; "NAME=true|false"
// describes a shape, not choices.
std::vector<std::string> Choices(const std::string& valueName) {
  std::vector<std::string> values;
  if (valueName.find('|') == std::string::npos ||
      valueName.find('=') != std::string::npos) {
    return values;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = valueName.find('|', start);
    // For "a|b" this takes "a" at 0, then "b" at 2; with no bar left, the oversized length is
    // clamped to the end of the string.
    values.push_back(valueName.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return values;
}

OptionModel ReadOption(const CLI::App& app, const CLI::Option& option) {
  OptionModel model;
  model.shortNames = option.get_snames();
  model.longNames = option.get_lnames();
  if (option.get_positional()) model.positionalName = option.get_name();
  model.description = option.get_description();
  // A flag expects no items, so it keeps the empty defaults of the value fields.
  model.takesValue = option.get_items_expected_max() > 0;
  if (model.takesValue) {
    model.valueName = BareTypeName(option);
    model.values = Choices(model.valueName);
    model.file = model.valueName == "FILE" || model.positionalName == "FILE";
    model.repeatable = option.get_items_expected_max() > 1;
    model.defaultValue = option.get_default_str();
  }
  model.required = option.get_required();
  // Compares addresses, so the option must be the app's own object, not a copy.
  model.endsParsing =
      &option == app.get_help_ptr() || &option == app.get_version_ptr();
  return model;
}

}  // namespace

CommandModel ReadCommandModel(const CLI::App& app) {
  CommandModel model;
  model.name = app.get_name();
  model.description = app.get_description();
  model.footer = app.get_footer();
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_group().empty()) continue;  // hidden
    (option->get_positional() ? model.positionals : model.options)
        .push_back(ReadOption(app, *option));
  }
  // The filter that accepts everything is needed: without one, CLI11 returns only the subcommands
  // that were parsed.
  for (const CLI::App* command :
       app.get_subcommands([](const CLI::App*) { return true; })) {
    model.commands.push_back(ReadCommandModel(*command));
  }
  return model;
}

std::vector<std::string> Spellings(const OptionModel& option) {
  std::vector<std::string> spellings;
  for (const std::string& name : option.shortNames)
    spellings.push_back("-" + name);
  for (const std::string& name : option.longNames)
    spellings.push_back("--" + name);
  return spellings;
}

}  // namespace qvfm_tool::docgen
