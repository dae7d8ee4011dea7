/*
 * Looks for the desktop capture module beside the program and then in the installed library
 * folder, and asks its entry for a viewer. When neither place loads, or the entry is missing, it
 * returns a NoToteDesktop whose problem text says why.
 */
#include "core/tote/ToteViewerModule.h"

#include <dlfcn.h>

#include <vector>

namespace korvane {

std::unique_ptr<ToteViewer> LoadToteViewer(const std::filesystem::path& programFolder) {
  const std::vector<std::filesystem::path> places = {
      programFolder / kToteViewerModule,
      programFolder / KORVANE_MODULES_FROM_PROGRAMS / kToteViewerModule};
  std::string problems;
  for (const auto& place : places) {
    // Loaded once for the process: the viewers made by it must outlive any unloading.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module) {
      // A load error is kept only for a file that exists, so a place that is simply absent adds
      // nothing to the final message.
      if (std::filesystem::exists(place)) problems += std::string("  ") + dlerror();
      continue;
    }
    const auto make = reinterpret_cast<MakeToteViewer>(dlsym(module, kToteViewerEntry));
    // A module that loads but lacks the entry ends the search, and the second place is not tried.
    if (!make) return std::make_unique<NoToteDesktop>(place.string() + " is not a tote capture.");
    // The caller owns the viewer that make() returns, as the entry's contract states.
    return std::unique_ptr<ToteViewer>(make());
  }
  return std::make_unique<NoToteDesktop>("The tote capture (" + std::string(kToteViewerModule) +
                                         ") is not installed beside " + programFolder.string() +
                                         ": the tote viewer cannot be read." + problems);
}

}  // namespace korvane
