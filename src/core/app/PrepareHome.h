#pragma once

#include <filesystem>
#include <vector>

namespace korvane {

class AppPaths;

// Makes the home's folders and puts back any shipped file that is missing (templates,
// settings, pictures, help), copying from the install folder, and replaces help pages that
// differ from the install's; the database template is written from the schema when the
// install has none. Returns the files it restored or replaced.
std::vector<std::filesystem::path> prepareHome(const AppPaths& paths,
                                               const std::filesystem::path& installDir);

}  // namespace korvane
