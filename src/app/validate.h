#pragma once
// --validate: loads every scene of the scene lists and reports every error.

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace tr {

class ComponentRegistry;

// Returns the number of errors; each is one line on `errors`, the summary goes to `out`.
int ValidateSceneLists(const std::vector<std::filesystem::path>& lists, const ComponentRegistry& registry,
                       std::ostream& out, std::ostream& errors);

}  // namespace tr
