/*
 * Runs the command line over the standard streams and returns its result as the exit code.
 */
#include <iostream>

#include "cli/CliApp.h"

int main(int argc, char** argv) {
  return korvane::runCli(argc, argv, std::cout, std::cerr, std::cin);
}
