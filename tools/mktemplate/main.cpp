/*
 * Writes the template database to the single path given, exiting 2 on wrong usage and 1 on
 * failure.
 */
#include <cstdio>
#include <exception>

#include "core/db/Schema.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvane-mktemplate OUTPUT.mdb\n");
    return 2;
  }
  try {
    korvane::writeTemplateDatabase(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvane-mktemplate: %s\n", e.what());
    return 1;
  }
  return 0;
}
