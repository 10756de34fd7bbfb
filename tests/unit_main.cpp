// The unit tests' entry point. The console layer writes in the character set
// that the user's locale names, and the unit tests compare its bytes with
// UTF-8 texts; so they run in the C locale, in which the texts go out in
// UTF-8, whatever locale the caller has. The console reads the locale at its
// first text, after this.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("LC_ALL", "C", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
