// Creates the QApplication that widget tests need, before the first test runs.
// The tests run on the offscreen platform (set by CTest), so no display is used.

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TQtApplicationEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "pdvconf-tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) FApp = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { FApp.reset(); }

 private:
  std::unique_ptr<QApplication> FApp;
};

[[maybe_unused]] testing::Environment* const KQtEnvironment =
    testing::AddGlobalTestEnvironment(new TQtApplicationEnvironment);

}  // namespace
