// The programs' help and version are printed on a machine without a display (a terminal over
// ssh, a build server): no window system is opened for them.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace korvane::testing {
namespace {

struct PrintCase {
  const char* name;
  const char* program;
  const char* argument;
  const char* printed;  // a piece of what standard output must hold
};

class HelpWithoutDisplayTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(HelpWithoutDisplayTest, PrintsAndEndsWell) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(KORVANE_BIN_DIR "/") + QString::fromLatin1(GetParam().program),
                {QString::fromLatin1(GetParam().argument)});
  ASSERT_TRUE(process.waitForFinished(20000));
  const std::string out = process.readAllStandardOutput().toStdString();
  const std::string err = process.readAllStandardError().toStdString();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(process.exitCode(), 0) << err;
  EXPECT_NE(out.find(GetParam().printed), std::string::npos) << out << err;
}

INSTANTIATE_TEST_SUITE_P(
    Programs, HelpWithoutDisplayTest,
    ::testing::Values(PrintCase{"ProgramHelp", "korvane", "--help", "--home <DIR>"},
                      PrintCase{"ProgramShortHelp", "korvane", "-h", "--today <M/D/YYYY>"},
                      PrintCase{"ProgramVersion", "korvane", "--version", "Korvane 1.1"},
                      PrintCase{"ViewerHelp", "korvane-toteview", "--help", "--kind <KIND>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::testing
