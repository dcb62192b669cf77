// Test entry for the programs that use no Qt at all (the match rules): plain GoogleTest.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
