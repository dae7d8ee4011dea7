// korvane-mkicon: draws the program's badge into PNG files for the desktop's icon theme, so
// that the menu shows the same picture as the program.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/LogoPicture.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvane-mkicon SIZE=FILE.png...\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t equals = arg.find('=');
    const int side = equals == std::string::npos ? 0 : std::atoi(arg.substr(0, equals).c_str());
    if (side <= 0) {
      std::fprintf(stderr, "korvane-mkicon: '%s' is not SIZE=FILE.png\n", arg.c_str());
      return 2;
    }
    const std::string file = arg.substr(equals + 1);
    if (!korvane::LogoPicture::badgeImage(side).save(QString::fromStdString(file), "PNG")) {
      std::fprintf(stderr, "korvane-mkicon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
