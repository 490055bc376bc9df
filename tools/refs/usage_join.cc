/*
 * Joins the names that recorded runs queried with the names defined and referenced in code. The
 * constructor gathers the queried names of all files into one set, which the report then consults
 * for each defined name.
 */
#include "refs/usage_join.h"

#include <cstdint>

namespace qvfm_tool::refs {

UsageJoin::UsageJoin(const std::vector<UsageFile>& files) : files_(files) {
  for (const UsageFile& file : files) {
    for (const QueriedFeature& feature : file.queried) {
      exercised_.insert(feature.name);
    }
    exercised_.insert(file.unknown.begin(), file.unknown.end());
  }
}

UsageReport UsageJoin::Report(const std::set<std::string>& defined,
                              const std::set<std::string>& referenced) const {
  UsageReport report;
  for (const UsageFile& file : files_) {
    report.files.push_back(file.label);
    // Saturating: the counts are the files' word.
    report.unknownDropped =
        file.unknownDropped > UINT64_MAX - report.unknownDropped
            ? UINT64_MAX
            : report.unknownDropped + file.unknownDropped;
  }
  // The set yields sorted, distinct names; a queried name that is not defined gets no row.
  for (const std::string& name : defined) {
    const bool inCode = referenced.count(name) != 0;
    const bool atRunTime = Exercised(name);
    report.features.push_back({name, inCode, atRunTime});
    // The conditional picks a counter itself, not a copy, so each name raises exactly one and the
    // four add up to the size of `defined`.
    ++(inCode ? (atRunTime ? report.both : report.referencedOnly)
              : (atRunTime ? report.exercisedOnly : report.neither));
  }
  return report;
}

}  // namespace qvfm_tool::refs
