# The test run of a build configured without nlohmann_json, whose parser the
# tests read the program's JSON files with: it fails, saying what to install.
message(NOTICE
  "nlohmann_json was not found when this build was configured, so no test was built.\n"
  "Install the package nlohmann-json3-dev (sudo apt-get install nlohmann-json3-dev),\n"
  "then configure and build again: cmake -S . -B build && cmake --build build")
message(FATAL_ERROR "no tests: nlohmann-json3-dev is missing")
