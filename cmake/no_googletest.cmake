# The test run of a build configured without GoogleTest: it fails, saying
# what to install, rather than pass with no test run.
message(NOTICE
  "GoogleTest was not found when this build was configured, so no test was built.\n"
  "Install the package libgtest-dev (sudo apt-get install libgtest-dev), then\n"
  "configure and build again: cmake -S . -B build && cmake --build build")
message(FATAL_ERROR "no tests: libgtest-dev is missing")
